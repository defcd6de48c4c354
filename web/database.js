// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's IndexedDB databases, each opened once and kept open. One the
// browser closes (its storage cleared) or another page wants to upgrade is
// let go, and the next call opens it again: a page open for days keeps
// working.
const opened = new Map(); // name -> Promise<IDBDatabase>

// The database `name` at `version`; upgrade(db) makes its stores when it is new.
export function openDatabase(name, version, upgrade) {
  if (opened.has(name)) return opened.get(name);
  const opening = new Promise((resolve, reject) => {
    const req = indexedDB.open(name, version);
    req.onupgradeneeded = () => upgrade(req.result);
    req.onsuccess = () => {
      const db = req.result;
      db.onclose = () => forget(name, opening);
      db.onversionchange = () => {
        db.close();
        forget(name, opening);
      };
      resolve(db);
    };
    req.onerror = () => reject(req.error);
    req.onblocked = () => reject(new Error(`the page's storage (${name}) is held open by another page`));
  });
  opened.set(name, opening);
  opening.catch(() => forget(name, opening)); // a later call tries again
  return opening;
}

function forget(name, opening) {
  if (opened.get(name) === opening) opened.delete(name);
}
