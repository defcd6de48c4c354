// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

'use strict';
// A browser loads neither the program nor the page's modules from a page
// opened from the disk: this classic script, which it does load, says how
// to serve the page's folder instead, in the page's language. It has its
// own words, since words.js is one of those modules.
(() => {
  if (location.protocol !== 'file:') return;
  const he = /^(he|iw)\b/i.test(navigator.language || '');
  const words = he
    ? {
        title: 'KALVO · חשבון לכיתות א׳–ב׳',
        fromDisk:
          'הדף נפתח ישירות מהדיסק, ומשם הדפדפן אינו טוען את התוכנה. יש להציב את התיקייה בשרת אינטרנט, או להפעיל שרת במחשב הזה:',
        open: 'ולאחר מכן לפתוח בדפדפן את הכתובת',
      }
    : {
        title: 'KALVO · arithmetic for grades 1–2',
        fromDisk:
          'This page was opened straight from the disk, and a browser will not load the program from there. Put its folder on a web server, or serve it on this computer:',
        open: 'then open',
      };
  // The command serves the folder the page is in, wherever it was unpacked,
  // quoted where a shell needs it.
  function servedFolder() {
    let folder = decodeURIComponent(location.pathname);
    folder = folder.slice(0, folder.lastIndexOf('/')) || '/';
    const windows = /^\/[A-Za-z]:/.test(folder);
    if (windows) folder = folder.slice(1).replace(/\//g, '\\');
    if (/^[\w/\\.:~+-]+$/.test(folder)) return folder;
    return windows ? `"${folder}"` : `'${folder.replace(/'/g, "'\\''")}'`;
  }
  const page = decodeURIComponent(location.pathname.slice(location.pathname.lastIndexOf('/') + 1));
  const kServe = `python3 -m http.server -d ${servedFolder()}`;
  const kServed = `http://localhost:8000/${encodeURIComponent(page || 'kalvo.html')}`;

  document.documentElement.lang = he ? 'he' : 'en';
  document.documentElement.dir = he ? 'rtl' : 'ltr';
  document.title = document.querySelector('[data-word="title"]').textContent = words.title;
  document.getElementById('status').textContent = words.fromDisk;
  const code = (t) => Object.assign(document.createElement('code'), { dir: 'ltr', textContent: t });
  const br = () => document.createElement('br');
  document
    .getElementById('message-text')
    .replaceChildren(words.fromDisk, br(), code(kServe), br(), words.open + ' ', code(kServed));
  document.getElementById('again').hidden = true;
  document.body.classList.add('message');
})();
