// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

'use strict';
// The page's own words, in Hebrew, or in English where the browser's
// language is not Hebrew. The program's screens are not the page's: they
// stay as they are. An element with data-word="NAME" shows the word NAME.
const kalvoWords = (() => {
  const words = {
    he: {
      title: 'KALVO · חשבון לכיתות א׳–ב׳',
      loading: 'טוען…',
      fromDisk: 'הדף נפתח ישירות מהדיסק, ומשם הדפדפן אינו טוען את התוכנה. יש להציב את התיקייה בשרת אינטרנט, או להפעיל שרת במחשב הזה:',
      fromDiskOpen: 'ואז לפתוח בדפדפן את',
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
    },
    en: {
      title: 'KALVO · arithmetic for grades 1–2',
      loading: 'Loading…',
      fromDisk: 'This page was opened straight from the disk, and a browser will not load the program from there. Put its folder on a web server, or serve it on this computer:',
      fromDiskOpen: 'then open',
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
    },
  };
  const lang = /^(he|iw)\b/i.test(navigator.language || '') ? 'he' : 'en';
  const say = (name, arg) => words[lang][name].replace('$1', arg);

  const root = document.documentElement;
  root.lang = lang;
  root.dir = lang === 'he' ? 'rtl' : 'ltr';
  document.title = say('title');
  for (const e of document.querySelectorAll('[data-word]')) e.textContent = say(e.dataset.word);
  // The home screen's name comes from the manifest of the page's language.
  const manifest = document.querySelector('link[rel="manifest"]');
  if (manifest) manifest.href = `kalvo-${lang}.webmanifest`;
  return { lang, say };
})();
