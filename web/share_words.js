// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The share's words in the corner, in the page's language (words.js).
// Addresses, options and names sit in left-to-right isolates.
import { lang } from './words.js';

const L = (text) => `\u2066${text}\u2069`;
const words = {
  he: {
    title: 'תיקיית הכיתה בשרת',
    help:
      'התשובות של כל המכשירים בכיתה נאספות בתיקייה אחת בשרת הקבצים של בית הספר, והדוח של המורה קורא משם את כל הכיתה. ' +
      'כתובת התיקייה, שם משתמש וסיסמה מקבלים ממי שמנהל את השרת. הסיסמה נשמרת רק במכשיר הזה ולא מוצגת שוב; כדי להחליף אותה מקלידים חדשה.',
    address: 'כתובת התיקייה',
    user: 'שם משתמש',
    password: 'סיסמה',
    passwordKept: 'שמורה במכשיר',
    device: 'שם המכשיר',
    readClass: 'להכליל בדוח את כל הכיתה מהתיקייה (במכשיר של המורה)',
    save: 'שמירה',
    stop: 'הפסקת השליחה',
    saved: 'נשמר.',
    off: 'התשובות לא נשלחות לשום מקום.',
    deviceMade: 'למכשיר ניתן שם משלו (בשדה "שם המכשיר"), וכך תיקרא התיקייה שלו בשרת. אפשר לשנות אותו כאן.',
    taken: 'התיקייה קיבלה לאחרונה את התשובות של המכשיר ב־$1. מחכות לשליחה: $2.',
    never: 'התיקייה עוד לא קיבלה תשובות מהמכשיר הזה. מחכות לשליחה: $1.',
    sending: 'שולח…',
    unreachable: 'אין חיבור לשרת. התשובות מחכות במכשיר ויישלחו כשהחיבור יחזור.',
    timeout: 'השרת לא ענה בזמן. ננסה שוב בעוד כמה דקות; התשובות מחכות במכשיר.',
    unauthorized: 'השרת לא קיבל את שם המשתמש או את הסיסמה (401). לא יישלח דבר עד שההגדרות ישתנו; התשובות מחכות במכשיר.',
    forbidden: 'השרת לא מרשה למשתמש הזה לעשות את זה (403). התשובות מחכות במכשיר.',
    full: 'לא נשאר מקום בשרת (507). התשובות מחכות במכשיר, וננסה שוב מאוחר יותר.',
    tooLarge: 'השרת לא מקבל קובץ גדול כל כך (413). התשובות מחכות במכשיר.',
    noFolder: 'התיקייה לא קיימת בשרת, ואי אפשר ליצור אותה. כדאי לבדוק את הכתובת.',
    notDav: 'התשובה לא הגיעה משרת הקבצים. ייתכן שצריך קודם להתחבר לרשת בדף הכניסה שלה.',
    server: 'השרת ענה $1. ננסה שוב מאוחר יותר; התשובות מחכות במכשיר.',
    notAnAddress: `זו לא כתובת של תיקייה (למשל ${L('https://school.example/kalvo/2b/')}).`,
    httpsOnly: `הכתובת צריכה להתחיל ב־${L('https://')} (כתובת ${L('http://')} רק ב־${L('localhost')}).`,
    noUserInAddress: 'את שם המשתמש והסיסמה כותבים בשדות שלהם, לא בכתובת.',
    notKept: 'ההגדרות לא נשמרו: הדפדפן לא שומר הגדרות לדף הזה (אולי זה חלון גלישה פרטית?).',
    badDevice: `שם המכשיר: אותיות, ספרות, ${L('-')} ו־${L('_')}, עד 40 תווים.`,
    classRead: 'מהתיקייה בשרת: $1 קבצים.',
    classOld: 'אי אפשר היה לקרוא את התיקייה ($1); הדוח מראה את הכיתה כפי שהייתה בפעם הקודמת.',
  },
  en: {
    title: "The class folder on the school's server",
    help:
      "The answers of every device of the class meet in one folder on the school's WebDAV server, and the teacher's report reads the whole class from there. " +
      "The folder's address, a user name and a password come from whoever runs the server. The password is kept only on this device and never shown again; to change it, type a new one.",
    address: 'Folder address',
    user: 'User name',
    password: 'Password',
    passwordKept: 'kept on this device',
    device: "This device's name",
    readClass: "Include the whole class from the folder in the report (on the teacher's device)",
    save: 'Save',
    stop: 'Stop sending',
    saved: 'Saved.',
    off: 'Answers are not sent anywhere.',
    deviceMade:
      'This device was given a name of its own (in "This device\'s name"), and so is its folder on the server called. You may change it here.',
    taken: "The folder last took this device's answers at $1. Waiting to be sent: $2.",
    never: 'The folder has not yet taken answers from this device. Waiting to be sent: $1.',
    sending: 'Sending…',
    unreachable: 'The server cannot be reached. The answers wait on this device and go when it is back.',
    timeout: 'The server did not answer in time. It is tried again in a few minutes; the answers wait on this device.',
    unauthorized:
      'The server refused the user name or the password (401). Nothing is sent until the settings change; the answers wait on this device.',
    forbidden: 'The server does not let this user do that (403). The answers wait on this device.',
    full: 'The server has no room left (507). The answers wait on this device and are tried again later.',
    tooLarge: 'The server takes no file that large (413). The answers wait on this device.',
    noFolder: 'The folder is not on the server, and cannot be made there. Check the address.',
    notDav: "The answer is not a WebDAV server's. The network may want you to log in on its page first.",
    server: 'The server answered $1. It is tried again later; the answers wait on this device.',
    notAnAddress: `Not the address of a folder (such as ${L('https://school.example/kalvo/2b/')}).`,
    httpsOnly: `The address must start with ${L('https://')} (${L('http://')} only on ${L('localhost')}).`,
    noUserInAddress: 'The user name and password go in their own fields, not in the address.',
    notKept: 'The settings are not kept: this browser keeps no settings for the page (a private window?).',
    badDevice: `The device's name: letters, digits, ${L('-')} and ${L('_')}, up to 40 characters.`,
    classRead: "From the server's folder: $1 files.",
    classOld: 'The folder could not be read ($1); the report shows the class as it was at the last look.',
  },
};

export function say(name, ...args) {
  return words[lang][name].replace(/\$(\d)/g, (_, n) => String(args[Number(n) - 1]));
}
