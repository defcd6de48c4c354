// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's own words, in Hebrew, or in English where the browser's
// language is not Hebrew. The program's screens are not the page's: they
// stay as they are. An element with data-word="NAME" shows the word NAME.
// (The words of a page opened from the disk are from_disk.js's.)
const words = {
  he: {
    title: 'KALVO · חשבון לכיתות א׳–ב׳',
    loading: 'טוען…',
    keysNote: 'Esc בתפריט הראשי מסיים · F11 מסך מלא · המקש או הלחיצה הראשונים מפעילים את הקול',
    tapNote: 'Esc בתפריט הראשי מסיים · הנגיעה הראשונה מפעילה את הקול',
    ended: 'KALVO הסתיימה.',
    stopped: 'KALVO נעצרה (קוד $1).',
    error: 'KALVO נעצרה בגלל שגיאה.',
    again: 'להתחיל מחדש',
    keys: 'מקשים',
    turn: 'סובבו את המכשיר, והמסך יהיה גדול יותר.',
    turnClose: 'סגירה',
    source: 'קוד מקור',
    whoPlays: 'מי משחק?',
    notKept: 'התשובות לא נשמרות כרגע: האחסון של הדפדפן מלא או לא זמין. אפשר להמשיך לשחק.',
    corner: 'התקדמות',
    holdHint: 'למבוגרים: יש ללחוץ על הכפתור ולהחזיק שתי שניות.',
    gateQuestion: 'שאלה למבוגרים: כמה זה $1?',
    gateWrong: 'לא נכון. הנה שאלה אחרת.',
    ok: 'אישור',
    close: 'סגירה',
    recordSwitch: 'לרשום את התשובות',
    persisted: 'הדפדפן שומר את הרשומות דרך קבע.',
    notPersisted: 'כשחסר לדפדפן מקום הוא עלול למחוק את הרשומות, ולכן כדאי לייצא אותן מדי פעם.',
    notKeptCorner:
      'התשובות לא נשמרות כרגע ($1). המשחק ממשיך, והן יישמרו כשהאחסון יחזור לעבוד; בינתיים אפשר לייצא אותן.',
    storageFull: 'האחסון מלא',
    reportTitle: 'דוח',
    child: 'ילד או ילדה:',
    allChildren: 'כל הילדים',
    from: 'מתאריך:',
    to: 'עד תאריך:',
    days: 'או בימים האחרונים:',
    show: 'הצגה',
    badDays: 'מספר הימים צריך להיות מספר שלם וחיובי.',
    reportError: 'אי אפשר להציג את הדוח: $1',
    exportTitle: 'ייצוא',
    exportAll: 'כל הילדים בקובץ אחד',
    exportOne: 'רק הילד או הילדה שנבחרו',
    pickChild: 'יש לבחור קודם ילד או ילדה ברשימה שלמעלה.',
    noAnswers: 'עדיין אין תשובות לייצוא.',
    gatherTitle: 'איסוף רשומות ממכשירים אחרים',
    gatherPick: 'בחירת קבצים',
    gatherDrop: 'או לגרור את הקבצים לכאן',
    gathered: 'נאספו $1 קבצים, והדוח מציג אותם יחד עם הרשומות של המכשיר הזה.',
    gatherClear: 'ניקוי הקבצים שנאספו',
    unreadable: 'אי אפשר לקרוא את הקובץ $1.',
    classTitle: 'רשימת הכיתה',
    classHelp: 'שם אחד בכל שורה. כשיש רשימה, כל ילד וילדה בוחרים את השם שלהם לפני שהמשחק מתחיל.',
    classLoad: 'טעינה מקובץ',
    classSave: 'שמירת הרשימה',
    classKept: 'במכשיר הזה שמורה רשימה של $1 שמות.',
    classServer: 'אין רשימה במכשיר הזה; בשרת יש רשימה (class.txt) של $1 שמות.',
    classNone: 'אין רשימת כיתה, והתשובות נרשמות על שם הילד או הילדה האחרונים.',
    classSaved: 'הרשימה נשמרה: $1 שמות. הבחירה תופיע בפתיחה הבאה.',
    classServerRefused: 'אין רשימה במכשיר הזה, וברשימה שבשרת (\u2066class.txt\u2069) אי אפשר להשתמש: $1.',
    classNotSaved: 'הרשימה לא נשמרה: $1.',
    classUnusableServer:
      'אי אפשר להשתמש ברשימת הכיתה שבשרת (\u2066class.txt\u2069): $1. מבוגר יכול לתקן אותה, או לשמור רשימה בפינת המבוגרים (הכפתור „התקדמות”).',
    classUnusableOwn:
      'אי אפשר להשתמש ברשימת הכיתה של המכשיר הזה: $1. מבוגר יכול לשמור רשימה אחרת בפינת המבוגרים (הכפתור „התקדמות”).',
    classAtLine: 'בשורה $1: $2',
    classTooLong: 'הרשימה ארוכה מ־\u20661 MiB\u2069',
    classNotUtf8: 'הטקסט אינו בקידוד \u2066UTF-8\u2069',
    classControl: 'יש בשם תו בקרה (למשל טאב באמצע השם)',
    classBadName: 'השם ארוך מדי',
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
    reportError: 'The report cannot be shown: $1',
    exportTitle: 'Export',
    exportAll: 'All children in one file',
    exportOne: 'The chosen child only',
    pickChild: 'Choose a child in the list above first.',
    noAnswers: 'No answers to export yet.',
    gatherTitle: 'Gather the records of other devices',
    gatherPick: 'Choose files',
    gatherDrop: 'or drop the files here',
    gathered: "$1 files gathered; the report shows them with this device's records.",
    gatherClear: 'Clear the gathered files',
    unreadable: 'The file $1 cannot be read.',
    classTitle: 'Class list',
    classHelp: 'One name a line. With a list, each child picks their own name before the program starts.',
    classLoad: 'Load from a file',
    classSave: 'Save the list',
    classKept: 'This device keeps a list of $1 names.',
    classServer: "This device has no list of its own; the server's class.txt has $1 names.",
    classNone: 'There is no class list: answers are recorded under the last child named.',
    classSaved: 'List saved: $1 names. The children choose from it at the next start.',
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
    classBadName: 'the name is too long',
  },
};
export const lang = /^(he|iw)\b/i.test(navigator.language || '') ? 'he' : 'en';
// The word NAME, with $1 and $2 standing for the texts given.
export function say(name, ...texts) {
  return words[lang][name].replace(/\$([12])/g, (_, i) => String(texts[i - 1]));
}

const root = document.documentElement;
root.lang = lang;
root.dir = lang === 'he' ? 'rtl' : 'ltr';
document.title = say('title');
for (const e of document.querySelectorAll('[data-word]')) e.textContent = say(e.dataset.word);
// The home screen's name comes from the manifest of the page's language.
const manifest = document.querySelector('link[rel="manifest"]');
if (manifest) manifest.href = `kalvo-${lang}.webmanifest`;
