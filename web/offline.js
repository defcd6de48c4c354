// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

'use strict';
// Offline and on the home screen: the service worker (sw.js) keeps the
// page's files. Browsers run one only in a secure context: https, or
// localhost. Once this page has all its files, a newer build that has been
// kept meanwhile may take over; this page fetches nothing more, and the
// next load is the new build whole.
const kalvoOffline = (() => {
  let loaded = false;
  let registration = null;
  const takeOver = () => {
    if (loaded && registration && registration.waiting) registration.waiting.postMessage('take-over');
  };
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').then((r) => {
      registration = r;
      r.addEventListener('updatefound', () => {
        const worker = r.installing;
        if (worker) worker.addEventListener('statechange', takeOver);
      });
      takeOver();
    }, (e) => console.warn('kalvo: the page is not kept for offline use: ' + e.message));
  }
  return {
    loaded() {
      loaded = true;
      takeOver();
    },
  };
})();
