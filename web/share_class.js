// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The teacher's look at the class folder: the folder and each device's
// folder in it (PROPFIND, one level at a time, as every WebDAV server
// allows), and of their files only those whose ETag changed since her last
// look are fetched. The files are kept on her device (IndexedDB), so that a
// server out of reach still shows the class as she last saw it.
import { openDatabase } from './database.js';
import { Dav, Fault, faultOf, entriesOf } from './share_dav.js';

const kDb = 'kalvo-share',
  kFiles = 'files'; // { key: folder + "\n" + path, folder, path, etag, text }
const kParallel = 6; // as many requests at once as a browser opens to one server

const open = () => openDatabase(kDb, 1, (db) => db.createObjectStore(kFiles, { keyPath: 'key' }));

async function keptFiles(folder) {
  const db = await open();
  return new Promise((resolve, reject) => {
    const tx = db.transaction(kFiles, 'readonly');
    const range = IDBKeyRange.bound(folder + '\n', folder + '\n\uffff');
    const req = tx.objectStore(kFiles).getAll(range);
    tx.oncomplete = () => resolve(req.result);
    tx.onabort = () => reject(tx.error);
  });
}

async function keep(put, remove) {
  const db = await open();
  return new Promise((resolve, reject) => {
    const tx = db.transaction(kFiles, 'readwrite');
    for (const f of put) tx.objectStore(kFiles).put(f);
    for (const key of remove) tx.objectStore(kFiles).delete(key);
    tx.oncomplete = () => resolve();
    tx.onabort = () => reject(tx.error);
  });
}

// ETags compared weakly, as If-None-Match does: Apache tags a file written
// within the last second W/"…", and the same file later "…".
const sameTag = (a, b) => a.replace(/^W\//, '') === b.replace(/^W\//, '');

// Runs `work` over `items`, a few at a time.
async function inParallel(items, work) {
  let next = 0;
  await Promise.all(
    Array.from({ length: Math.min(kParallel, items.length) }, async () => {
      while (next < items.length) await work(items[next++]);
    }),
  );
}

// s: the settings. Returns { files: [{ name, text }], warning, fault, status, stats }.
export async function lookAtClass(s) {
  const dav = new Dav(s);
  const stats = { requests: 0, listed: 0, fetched: 0 };
  const kept = new Map((await keptFiles(s.folder).catch(() => [])).map((f) => [f.path, f]));
  const fromKept = (fault, status) => ({
    files: [...kept.values()].map((f) => ({ name: f.path, text: f.text })),
    fault,
    status,
    stats,
  });
  const list = async (url) => {
    const r = await dav.propfind(url);
    ++stats.requests;
    let fault = faultOf('PROPFIND', r);
    const entries = fault === Fault.none ? entriesOf(r.text, url) : null;
    if (fault === Fault.none && entries === null) fault = Fault.notDav;
    return { entries, fault, status: r.status };
  };
  const top = await list(s.folder);
  if (top.fault !== Fault.none) return fromKept(top.fault, top.status);
  const listed = []; // { path, url, etag }
  const add = (prefix, url, entries) => {
    for (const e of entries)
      if (!e.folder && e.name.endsWith('.tsv'))
        listed.push({ path: prefix + e.name, url: url + encodeURIComponent(e.name), etag: e.etag });
  };
  add('', s.folder, top.entries);
  let fault = Fault.none,
    status = 0;
  await inParallel(
    top.entries.filter((e) => e.folder),
    async (e) => {
      const url = s.folder + encodeURIComponent(e.name) + '/';
      const r = await list(url);
      if (r.fault !== Fault.none) {
        fault = r.fault;
        status = r.status;
        // What was kept of the folder stays.
        for (const [path, f] of kept) if (path.startsWith(e.name + '/')) listed.push({ path, url: null, etag: f.etag });
        return;
      }
      add(e.name + '/', url, r.entries);
    },
  );
  stats.listed = listed.length;
  const put = [],
    files = [];
  await inParallel(listed, async (l) => {
    const old = kept.get(l.path);
    if (old && (l.url === null || (l.etag && sameTag(old.etag, l.etag)))) {
      files.push({ name: l.path, text: old.text }); // unchanged: not fetched
      return;
    }
    const r = await dav.get(l.url, old ? old.etag : '');
    ++stats.requests;
    const f = faultOf('GET', r);
    if (f !== Fault.none || r.status === 304) {
      if (f !== Fault.none) {
        fault = f;
        status = r.status;
      }
      if (old) files.push({ name: l.path, text: old.text });
      // Unchanged under a new tag (a server's weak one while just written):
      // the listing's is the one to compare the next listing with.
      if (f === Fault.none && l.etag && l.etag !== old.etag) put.push({ ...old, etag: l.etag });
      return;
    }
    ++stats.fetched;
    put.push({ key: s.folder + '\n' + l.path, folder: s.folder, path: l.path, etag: l.etag || r.etag, text: r.text });
    files.push({ name: l.path, text: r.text });
  });
  // A file gone from the server is gone from the class.
  const now = new Set(listed.map((l) => l.path));
  const gone = [...kept.keys()].filter((p) => !now.has(p)).map((p) => s.folder + '\n' + p);
  await keep(put, gone).catch(() => {});
  files.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  return { files, fault, status, stats, bytes: dav.received };
}
