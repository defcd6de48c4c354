// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The record's store keeps an answer's line an entry, so that an answer
// costs one small write. Read back, each entry costs the browser as much as
// its bytes do again (a year of a class is a million entries: seconds on a
// tablet), so once a window of entries is whole, each child's lines in it
// are joined into one entry (or a few), at the key of its first line: the
// lines of every child stay in their order, and the record reads a few
// entries a window.
// A window a transaction, all or nothing; the key of the last line joined
// is kept in the store of marks, so no line is looked at twice.
const kWindow = 4096; // entries a window
// Lines an entry at most: a few tens of kB, which the page's script reads
// back as small strings, let go as soon as they are read.
const kRunLines = 512;
const kMark = 'kalvo.lines.joined';
const kPauseMs = 50;

// Joins the next whole window after the mark: whether there was one.
function joinWindow(db, names) {
  return new Promise((resolve, reject) => {
    const tx = db.transaction([names.lines, names.marks], 'readwrite');
    const lines = tx.objectStore(names.lines),
      marks = tx.objectStore(names.marks);
    let joined = false;
    const mark = marks.get(kMark);
    mark.onsuccess = () => {
      const range = mark.result === undefined ? null : IDBKeyRange.lowerBound(mark.result, true);
      const keys = lines.getAllKeys(range, kWindow);
      const values = lines.getAll(range, kWindow);
      values.onsuccess = () => {
        // The latest lines wait until a window is whole.
        if (values.result.length < kWindow) return;
        const runs = new Map(); // child -> [{ key, texts }], by the key of each part's first line
        values.result.forEach((v, i) => {
          const run = runs.get(v.child) || runs.set(v.child, []).get(v.child);
          const part = run[run.length - 1];
          if (part && part.texts.length < kRunLines) part.texts.push(v.text);
          else run.push({ key: keys.result[i], texts: [v.text] });
        });
        const last = keys.result[kWindow - 1];
        lines.delete(IDBKeyRange.bound(keys.result[0], last));
        for (const [child, run] of runs)
          for (const part of run) lines.put({ child, text: part.texts.join('') }, part.key);
        marks.put(last, kMark);
        joined = true;
      };
    };
    tx.oncomplete = () => resolve(joined);
    tx.onabort = () => reject(tx.error || new Error('the lines were not joined'));
  });
}

// Joins every whole window; `names`: { lines, marks }, the stores. Between
// two windows the page's own work comes first: a long record that was never
// joined (a year's, kept before this) is joined while play goes on, a
// window at a time.
export async function joinRuns(open, names) {
  while (await joinWindow(await open(), names)) await new Promise((resolve) => setTimeout(resolve, kPauseMs));
}
