// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The files the corner gathered from other devices, kept on this device
// (IndexedDB, a database of their own beside the record's) until the
// teacher clears them, so that the next time the corner opens they are
// there still. A file is kept by its content: gathered again, under any
// name, it adds nothing.
const kDb = 'kalvo-gathered';
const kFiles = 'files'; // { key, name, bytes, at }: a file's own bytes, as the desktop reads it
let opening = null;

function open() {
  if (opening) return opening;
  opening = new Promise((resolve, reject) => {
    const req = indexedDB.open(kDb, 1);
    req.onupgradeneeded = () => req.result.createObjectStore(kFiles, { keyPath: 'key' });
    req.onsuccess = () => {
      const db = req.result;
      db.onclose = db.onversionchange = () => {
        db.close();
        opening = null;
      };
      resolve(db);
    };
    req.onerror = () => reject(req.error);
    req.onblocked = () => reject(new Error('the gathered files are held open by another page'));
  });
  opening.catch(() => {
    opening = null;
  });
  return opening;
}

// Two 32-bit FNV-1a digests of the bytes (and their length): the same
// content, the same key.
function contentKey(bytes) {
  let a = 0x811c9dc5,
    b = 0x01000193;
  for (let i = 0; i < bytes.length; ++i) {
    a = Math.imul(a ^ bytes[i], 0x01000193) >>> 0;
    b = Math.imul(b ^ bytes[i] ^ (i & 0xff), 0x01000193) >>> 0;
  }
  return `${bytes.length}:${a.toString(16)}:${b.toString(16)}`;
}

async function transact(mode, fill) {
  const db = await open();
  return new Promise((resolve, reject) => {
    const tx = db.transaction([kFiles], mode);
    const result = fill(tx.objectStore(kFiles));
    tx.oncomplete = () => resolve(result && 'result' in result ? result.result : undefined);
    tx.onabort = () => reject(tx.error || new Error('the gathered files were not kept'));
  });
}

// Keeps each of `files` ([{ name, bytes }]) not kept already; resolves with
// the names of those it had already.
export async function keepGathered(files) {
  const kept = new Set(await transact('readonly', (store) => store.getAllKeys()));
  const fresh = [],
    again = [];
  for (const f of files) {
    const key = contentKey(f.bytes);
    if (kept.has(key)) {
      again.push(f.name);
      continue;
    }
    kept.add(key);
    fresh.push({ key, name: f.name, bytes: f.bytes, at: Date.now() + fresh.length });
  }
  if (fresh.length) await transact('readwrite', (store) => fresh.forEach((f) => store.put(f)));
  return again;
}

// The files kept, in the order they were gathered: [{ name, bytes }].
export async function gatheredFiles() {
  const all = await transact('readonly', (store) => store.getAll());
  return all.sort((x, y) => x.at - y.at).map((f) => ({ name: f.name, bytes: new Uint8Array(f.bytes) }));
}

export function clearGathered() {
  return transact('readwrite', (store) => store.clear());
}
