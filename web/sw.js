// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

'use strict';
// The page's service worker. At the first visit it keeps every file of this
// build in one cache, named by the hash the build made of their content, and
// from then on serves them from there: the page opens and plays with the
// network off. Each file is checked against the build's list before it is
// kept, so a server caught half-way through an update gives no set at all
// rather than a mix. A new build is a new worker with a new cache; the old
// set is dropped only once the new one is complete.
const kCache = 'kalvo-@KALVO_SITE_HASH@';
const kFiles = JSON.parse('@KALVO_SITE_FILES@');
const kNames = Object.keys(kFiles);

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// Past the browser's HTTP cache, which may still hold an older build's file.
// What is kept is the body and its headers alone: a server that redirected
// the file must not make the kept copy a redirect. The body is the file
// itself even when the server sent its compressed copy (fetch undoes the
// encoding), so the headers that told of the copy stay behind: the kept
// file is served as it is, not decoded once more nor cut at the copy's length.
async function fetchChecked(name) {
  const response = await fetch(name, { cache: 'no-cache' });
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  const body = await response.arrayBuffer();
  if (hex(await crypto.subtle.digest('SHA-256', body)) !== kFiles[name])
    throw new Error(`${name} is not the file of this build`);
  const headers = new Headers(response.headers);
  for (const h of ['Content-Encoding', 'Content-Length']) headers.delete(h);
  return new Response(body, { headers });
}

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const responses = await Promise.all(kNames.map(fetchChecked));
      const cache = await caches.open(kCache);
      try {
        await Promise.all(kNames.map((name, i) => cache.put(name, responses[i])));
      } catch (e) {
        await caches.delete(kCache);
        throw e;
      }
    })(),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys())
        if (name.startsWith('kalvo-') && name !== kCache) await caches.delete(name);
      await self.clients.claim();
    })(),
  );
});

// A page lets a newer build take over just before it loads itself again,
// which it then does from the new set, whole.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') event.waitUntil(self.skipWaiting());
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  const name = url.pathname.slice(url.pathname.lastIndexOf('/') + 1);
  // The page's query string is its command line: any query opens the same file.
  if (
    event.request.method !== 'GET' ||
    !Object.prototype.hasOwnProperty.call(kFiles, name) ||
    new URL(name, self.registration.scope).pathname !== url.pathname
  )
    return;
  event.respondWith(
    (async () => {
      const kept = await (await caches.open(kCache)).match(name);
      return kept || fetch(event.request);
    })(),
  );
});
