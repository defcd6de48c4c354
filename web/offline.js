// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Offline and on the home screen: the service worker (sw.js) keeps the
// page's files. Browsers run one only in a secure context: https, or
// localhost. A newer build that the worker has kept while this page runs
// waits; it takes over only where the page may load itself again (at
// "start again", or before the child's first key or touch), so that a page
// never runs on the files of two builds.
let registration = null;
let played = false;
for (const type of ['keydown', 'pointerdown'])
  window.addEventListener(
    type,
    () => {
      played = true;
    },
    { capture: true, once: true },
  );

// Loads the page again, on the newer build where one waits.
export function restart() {
  const waiting = registration && registration.waiting;
  if (!waiting) return location.reload();
  navigator.serviceWorker.addEventListener('controllerchange', () => location.reload());
  waiting.postMessage('take-over');
}

if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.register('sw.js').then(
    (r) => {
      registration = r;
      // Kept at an earlier visit: taken up once this page has all its files
      // (a browser lets a new worker take over only when the old one is
      // idle), if the child has not begun.
      const once = () => {
        if (document.body.dataset.state === 'loading') return setTimeout(once, 100);
        if (r.waiting && !played) restart();
      };
      if (r.waiting) once();
    },
    (e) => console.warn('kalvo: the page is not kept for offline use: ' + e.message),
  );
}
