// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The files the corner gathered from other devices, kept on this device
// (IndexedDB, a database of their own beside the record's) until the
// teacher clears them, so that the next time the corner opens they are
// there still. A file is kept by its content: gathered again, under any
// name, it adds nothing.
import { openDatabase } from './database.js';

const kDb = 'kalvo-gathered';
const kFiles = 'files'; // { key, name, bytes, at }: a file's own bytes, as the desktop reads it
const open = () => openDatabase(kDb, 1, (db) => db.createObjectStore(kFiles, { keyPath: 'key' }));

// Two 32-bit FNV-1a digests of the bytes (and their length): the same
// content, the same key. Taken a piece at a time, as the bytes come.
export class ContentKey {
  constructor() {
    this.a = 0x811c9dc5;
    this.b = 0x01000193;
    this.size = 0;
  }
  add(bytes) {
    let a = this.a,
      b = this.b;
    for (let i = 0, at = this.size; i < bytes.length; ++i, ++at) {
      a = Math.imul(a ^ bytes[i], 0x01000193) >>> 0;
      b = Math.imul(b ^ bytes[i] ^ (at & 0xff), 0x01000193) >>> 0;
    }
    this.a = a;
    this.b = b;
    this.size += bytes.length;
  }
  key() {
    return `${this.size}:${this.a.toString(16)}:${this.b.toString(16)}`;
  }
}

function contentKey(bytes) {
  const k = new ContentKey();
  k.add(bytes);
  return k.key();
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

// The files kept, in the order they were gathered: [{ name, bytes, key }],
// key their content's (ContentKey).
export async function gatheredFiles() {
  const all = await transact('readonly', (store) => store.getAll());
  return all.sort((x, y) => x.at - y.at).map((f) => ({ name: f.name, bytes: new Uint8Array(f.bytes), key: f.key }));
}

export function clearGathered() {
  return transact('readwrite', (store) => store.clear());
}
