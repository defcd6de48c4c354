// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's own words, in Hebrew, or in English where the browser's
// language is not Hebrew. The program's screens are not the page's: they
// stay as they are. An element with data-word="NAME" shows the word NAME.
// (The words of a page opened from the disk are from_disk.js's.)
const words = {
  he: {
    title: 'KALVO · חשבון לכיתות א׳–ב׳',
    loading: 'בטעינה…',
    keysNote: '\u2066Esc\u2069 בתפריט הראשי: סיום · \u2066F11\u2069: מסך מלא · הקול מתחיל במקש או בלחיצה הראשונים',
    tapNote: '\u2066Esc\u2069 בתפריט הראשי: סיום · הקול מתחיל בנגיעה הראשונה',
    ended: 'KALVO הסתיימה.',
    stopped: 'KALVO נעצרה (קוד $1).',
    error: 'KALVO נעצרה בגלל שגיאה.',
    again: 'התחלה מחדש',
    keys: 'מקשים',
    turn: 'בסיבוב המכשיר המסך יהיה גדול יותר.',
    turnClose: 'סגירה',
    source: 'קוד מקור',
    whoPlays: 'מי משחק?',
    // The record's name for a child the page was never told.
    noName: 'בלי שם',
    notKept: 'התשובות לא נשמרות כרגע: האחסון של הדפדפן מלא או לא זמין. אפשר להמשיך לשחק.',
    corner: 'התקדמות',
    holdHint: 'למבוגרים: יש ללחוץ על הכפתור ולהחזיק שתי שניות.',
    gateQuestion: 'שאלה למבוגרים: כמה זה $1?',
    gateWrong: 'לא נכון. הנה שאלה אחרת.',
    ok: 'אישור',
    close: 'סגירה',
    recordSwitch: 'רישום התשובות',
    persisted: 'הדפדפן שומר את רישום התשובות לצמיתות.',
    notPersisted: 'כשחסר לדפדפן מקום, הוא עלול למחוק את רישום התשובות, ולכן כדאי לייצא אותו מדי פעם.',
    notKeptCorner:
      'התשובות לא נשמרות כרגע ($1). המשחק ממשיך, והתשובות יישמרו כשהאחסון יחזור לעבוד; בינתיים אפשר לייצא את רישום התשובות.',
    storageFull: 'האחסון מלא',
    reportTitle: 'דוח התקדמות',
    child: 'תלמיד/ה:',
    allChildren: 'כל התלמידים',
    from: 'מתאריך:',
    to: 'עד תאריך:',
    days: 'או מספר הימים האחרונים:',
    show: 'הצגה',
    badDays: 'מספר הימים צריך להיות מספר שלם וחיובי.',
    badPeriod: 'תאריך ההתחלה מאוחר מתאריך הסיום.',
    reportError: 'אי אפשר להציג את הדוח: $1',
    className: 'שם הכיתה (בכותרת הדוח):',
    print: 'הדפסת הדוח',
    printOverview: 'רק המבט על הכיתה',
    saveReport: 'שמירת הדוח כקובץ',
    workbook: 'גיליון אלקטרוני',
    gatherNotKept: 'הקבצים שנאספו לא נשמרו במכשיר: $1',
    reportLoad: 'הקובץ \u2066kalvo_report.js\u2069 לא נטען',
    exportTitle: 'ייצוא',
    exportAll: 'כל התלמידים בקובץ אחד',
    exportOne: 'רק התלמיד/ה שנבחר/ה',
    pickChild: 'יש לבחור קודם תלמיד/ה ברשימה שלמעלה.',
    noAnswers: 'עדיין אין תשובות לייצוא.',
    gatherTitle: 'איסוף רישום התשובות ממכשירים אחרים',
    gatherPick: 'בחירת קבצים',
    gatherDrop: 'או גרירת הקבצים לכאן',
    gathered: [
      'נאסף קובץ אחד. הוא נשמר במכשיר עד שמנקים אותו, והדוח מציג אותו יחד עם רישום התשובות של המכשיר הזה.',
      'נאספו $1 קבצים. הם נשמרים במכשיר עד שמנקים אותם, והדוח מציג אותם יחד עם רישום התשובות של המכשיר הזה.',
    ],
    gatheredAgain: 'הקובץ \u2068$1\u2069 כבר נאסף, והוא נספר פעם אחת.',
    gatherClear: 'ניקוי הקבצים שנאספו',
    unreadable: 'אי אפשר לקרוא את הקובץ \u2068$1\u2069.',
    classTitle: 'רשימת הכיתה',
    classHelp: 'שם אחד בכל שורה. כשיש רשימה, כל תלמיד/ה בוחר/ת את השם שלו/ה לפני שהמשחק מתחיל.',
    classLoad: 'טעינה מקובץ',
    classSave: 'שמירת הרשימה',
    classKept: ['במכשיר הזה שמורה רשימה של שם אחד.', 'במכשיר הזה שמורה רשימה של $1 שמות.'],
    classServer: [
      'אין רשימה במכשיר הזה; בשרת יש רשימה (\u2066class.txt\u2069) של שם אחד.',
      'אין רשימה במכשיר הזה; בשרת יש רשימה (\u2066class.txt\u2069) של $1 שמות.',
    ],
    classNone: 'אין רשימת כיתה, והתשובות נרשמות על שם התלמיד/ה האחרון/ה.',
    classSaved: ['הרשימה נשמרה: שם אחד. הבחירה תופיע בפתיחה הבאה.', 'הרשימה נשמרה: $1 שמות. הבחירה תופיע בפתיחה הבאה.'],
    classServerRefused: 'אין רשימה במכשיר הזה, ואי אפשר להשתמש ברשימה שבשרת (\u2066class.txt\u2069): $1.',
    classNotSaved: 'הרשימה לא נשמרה: $1.',
    classUnusableServer:
      'אי אפשר להשתמש ברשימת הכיתה שבשרת (\u2066class.txt\u2069): $1. מבוגר יכול לתקן אותה, או לשמור רשימה בפינת המבוגרים (הכפתור „התקדמות”).',
    classUnusableOwn:
      'אי אפשר להשתמש ברשימת הכיתה של המכשיר הזה: $1. מבוגר יכול לשמור רשימה אחרת בפינת המבוגרים (הכפתור „התקדמות”).',
    classAtLine: 'בשורה $1: $2',
    classTooLong: 'הרשימה ארוכה מ־\u20661 MiB\u2069',
    classNotUtf8: 'הטקסט אינו בקידוד \u2066UTF-8\u2069',
    classControl: 'יש בשם תו בקרה (למשל טאב באמצע השם)',
    classBadName: 'השם ארוך מ־40 אותיות (הניקוד לא נספר)',
  },
  en: {
    title: 'KALVO · arithmetic for grades 1–2',
    loading: 'Loading…',
    keysNote: 'Escape at the main menu ends · F11 full screen · the first key or click turns the sound on',
    tapNote: 'Esc at the main menu ends · the first tap turns the sound on',
    ended: 'KALVO has ended.',
    stopped: 'KALVO stopped (code $1).',
    error: 'KALVO stopped with an error.',
    again: 'Start again',
    keys: 'Keys',
    turn: 'Turn the device round: the screen will be larger.',
    turnClose: 'Close',
    source: 'Source',
    noName: 'child',
    whoPlays: 'Who is playing?',
    notKept: "Answers are not being kept: the browser's storage is full or unavailable. Play goes on.",
    corner: 'Progress',
    holdHint: 'For grown-ups: press and hold the button for two seconds.',
    gateQuestion: 'A question for grown-ups: what is $1?',
    gateWrong: 'Not right. Here is another one.',
    ok: 'OK',
    close: 'Close',
    recordSwitch: 'Record the answers',
    persisted: 'The browser keeps the records for good.',
    notPersisted: 'The browser may delete the records when it runs short of space: export them now and then.',
    notKeptCorner:
      'Answers are not being kept ($1). Play goes on, and they are kept once storage works again; you can export them meanwhile.',
    storageFull: 'the storage is full',
    reportTitle: 'Report',
    child: 'Child:',
    allChildren: 'All children',
    from: 'From:',
    to: 'To:',
    days: 'Or the last days:',
    show: 'Show',
    badDays: 'The number of days must be a whole number above zero.',
    badPeriod: 'The first day is after the last.',
    reportError: 'The report cannot be shown: $1',
    className: "The class's name (in the report's header):",
    print: 'Print the report',
    printOverview: 'The overview only',
    saveReport: 'Save the report as a file',
    workbook: 'Spreadsheet (xlsx)',
    gatherNotKept: 'The gathered files are not kept on this device: $1',
    reportLoad: 'kalvo_report.js did not load',
    exportTitle: 'Export',
    exportAll: 'All children in one file',
    exportOne: 'The chosen child only',
    pickChild: 'Choose a child in the list above first.',
    noAnswers: 'No answers to export yet.',
    gatherTitle: 'Gather the records of other devices',
    gatherPick: 'Choose files',
    gatherDrop: 'or drop the files here',
    gathered: [
      "1 file gathered, kept on this device until cleared; the report shows it with this device's records.",
      "$1 files gathered, kept on this device until cleared; the report shows them with this device's records.",
    ],
    gatheredAgain: 'The file $1 was gathered already; it counts once.',
    gatherClear: 'Clear the gathered files',
    unreadable: 'The file $1 cannot be read.',
    classTitle: 'Class list',
    classHelp: 'One name a line. With a list, each child picks their own name before the program starts.',
    classLoad: 'Load from a file',
    classSave: 'Save the list',
    classKept: ['This device keeps a list of 1 name.', 'This device keeps a list of $1 names.'],
    classServer: [
      "This device has no list of its own; the server's class.txt has 1 name.",
      "This device has no list of its own; the server's class.txt has $1 names.",
    ],
    classNone: 'There is no class list: answers are recorded under the last child named.',
    classSaved: [
      'List saved: 1 name. The children choose from it at the next start.',
      'List saved: $1 names. The children choose from it at the next start.',
    ],
    classServerRefused: "This device has no list of its own, and the server's class.txt cannot be used: $1.",
    classNotSaved: 'The list was not saved: $1.',
    classUnusableServer:
      'The class list on the server (class.txt) cannot be used: $1. A grown-up can correct it, or keep a list in the grown-ups\' corner (the "Progress" button).',
    classUnusableOwn:
      'This device\'s class list cannot be used: $1. A grown-up can keep another list in the grown-ups\' corner (the "Progress" button).',
    classAtLine: 'line $1: $2',
    classTooLong: 'the list is longer than 1 MiB',
    classNotUtf8: 'the text is not UTF-8',
    classControl: 'a name holds a control character (a tab inside it, say)',
    classBadName: 'the name is longer than 40 letters (points and accents not counted)',
  },
};
export const lang = /^(he|iw)\b/i.test(navigator.language || '') ? 'he' : 'en';
// The word NAME, with $1 and $2 standing for the texts given. A word that
// counts has a form for one and one for any other number, its first text.
export function say(name, ...texts) {
  const word = words[lang][name];
  const text = Array.isArray(word) ? word[texts[0] === 1 ? 0 : 1] : word;
  return text.replace(/\$([12])/g, (_, i) => String(texts[i - 1]));
}

const root = document.documentElement;
root.lang = lang;
root.dir = lang === 'he' ? 'rtl' : 'ltr';
document.title = say('title');
for (const e of document.querySelectorAll('[data-word]')) e.textContent = say(e.dataset.word);
// The home screen's name comes from the manifest of the page's language.
const manifest = document.querySelector('link[rel="manifest"]');
if (manifest) manifest.href = `kalvo-${lang}.webmanifest`;
