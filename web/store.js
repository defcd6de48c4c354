// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the page keeps the record of answers: the browser's IndexedDB, one
// entry an answer's line, so that an answer costs one small write however
// long the record has grown. Nothing leaves the device. The program hands
// over its lines synchronously; they wait here in order and are written in
// that order. When storage fails or is full they keep waiting: the page
// says that answers are not being kept, play goes on, and the next answer
// (and, while it fails, a timer) tries again; the first write that works
// takes the waiting lines with it and the notice goes. While they wait they
// are kept in localStorage too (a quota of its own), so that a tab closed
// or reloaded meanwhile loses none: the next page to write takes them over,
// each once (a mark written with it says it moved). Where localStorage
// fails as well, the page asks before it is closed while answers wait.
// Records of the earlier page, kept in localStorage, move over once, whole,
// and leave localStorage only after their move is written.
import { openDatabase } from './database.js';
import { joinRuns } from './line_runs.js';
import { localStore } from './settings.js';

const kDb = 'kalvo';
const kLines = 'lines'; // { child, text }: one or more whole lines of a child's, in the order kept
const kChildren = 'children'; // { child, header }: the header of each child's record
const kMoved = 'moved'; // localStorage key -> how much of its text has moved; a waiting answer's id -> 1; line_runs.js's mark
const kOldPrefix = 'kalvo.record.';
const kWaitingPrefix = 'kalvo.waiting.'; // + a page's own id -> JSON of its waiting answers
const page = kWaitingPrefix + Date.now().toString(36) + '-' + Math.random().toString(36).slice(2, 10);
let answers = 0; // this page's, to name each
const kRetryMs = 10000;
const kBatch = 4096; // entries read at a time, at most
const kBatchChars = 1 << 17; // characters read at a time, about
const waiting = []; // { id, child, header, line, spilled }, oldest first
let unkept = false; // answers wait that localStorage could not take either
const headed = new Set(); // children whose header this page has written
let writing = false;
let failure = null; // why the last write failed, until one works
let retry = null;
let persisted = null; // what the browser said to keeping the storage for good
const watchers = [];

const open = () =>
  openDatabase(kDb, 1, (db) => {
    db.createObjectStore(kLines, { autoIncrement: true });
    db.createObjectStore(kChildren, { keyPath: 'child' });
    db.createObjectStore(kMoved);
  });

// One transaction over `stores`; `fill` issues its requests. Resolves when
// it is written, rejects when it is not (a transaction is all or nothing).
async function transact(stores, fill) {
  const db = await open();
  return new Promise((resolve, reject) => {
    const tx = db.transaction(stores, 'readwrite');
    tx.oncomplete = () => resolve();
    tx.onabort = () => reject(tx.error || new Error('the write was abandoned'));
    fill(tx);
  });
}

function tell() {
  for (const w of watchers) w({ failure, persisted });
}
function setFailure(e) {
  const changed = (failure === null) !== (e === null);
  failure = e;
  if (changed) tell();
}

const oldStorage = localStore;
function oldKeys(s) {
  const keys = [];
  for (let i = 0; i < s.length; ++i) if (s.key(i).startsWith(kOldPrefix)) keys.push(s.key(i));
  return keys.sort();
}
// A record's header is its first two lines.
function splitHeader(text) {
  const second = text.startsWith('#') ? text.indexOf('\n', text.indexOf('\n') + 1) : -1;
  return second < 0 ? ['', text] : [text.slice(0, second + 1), text.slice(second + 1)];
}

// The waiting answers into localStorage, under this page's own key, so that
// a closed tab cannot lose them; none waiting, the key goes.
function spill() {
  const s = oldStorage();
  try {
    if (s == null) throw new Error('no localStorage');
    if (waiting.length === 0) s.removeItem(page);
    else s.setItem(page, JSON.stringify(waiting.map(({ id, child, header, line }) => ({ id, child, header, line }))));
    for (const a of waiting) a.spilled = true;
    unkept = false;
  } catch (e) {
    unkept = waiting.length > 0 && waiting.some((a) => !a.spilled);
  }
}

// The answers that other pages, closed or reloaded, left waiting there:
// [{ key, answers }].
function leftWaiting() {
  const s = oldStorage();
  const left = [];
  try {
    for (let i = 0; s != null && i < s.length; ++i) {
      const key = s.key(i);
      if (!key.startsWith(kWaitingPrefix) || key === page) continue;
      const list = JSON.parse(s.getItem(key) || '[]');
      if (Array.isArray(list)) left.push({ key, answers: list.map((a) => ({ ...a, spilled: true })) });
    }
  } catch (e) {
    console.warn('kalvo: answers left waiting cannot be read: ' + e.message);
  }
  return left;
}

// Each old record in one transaction: its header and all its lines, with
// how much has moved. A page closed before the old entry is removed finds
// that mark at its next start and moves nothing twice.
async function moveOld() {
  const s = oldStorage();
  if (s == null) return;
  for (const key of oldKeys(s)) {
    const text = s.getItem(key) || '';
    const child = key.slice(kOldPrefix.length);
    await transact([kLines, kChildren, kMoved], (tx) => {
      const mark = tx.objectStore(kMoved).get(key);
      mark.onsuccess = () => {
        const done = mark.result || 0;
        if (text.length <= done) return;
        const [header, lines] = splitHeader(text);
        if (done === 0 && header) tx.objectStore(kChildren).put({ child, header });
        const rest = done === 0 ? lines : text.slice(done);
        if (rest) tx.objectStore(kLines).add({ child, text: rest });
        tx.objectStore(kMoved).put(text.length, key);
      };
    });
    s.removeItem(key);
  }
}
// Lines wait for the move, so that the old ones stay first.
const moved = (typeof indexedDB === 'undefined' ? Promise.reject(new Error('no IndexedDB')) : moveOld()).then(
  () => true,
  (e) => {
    console.warn('kalvo: the earlier record stays where it was: ' + (e && e.message));
    return false;
  },
);

async function flush() {
  if (writing) return;
  const left = leftWaiting();
  if (waiting.length === 0 && left.length === 0) return;
  writing = true;
  const batch = waiting.slice();
  try {
    await moved;
    await transact([kLines, kChildren, kMoved], (tx) => {
      const lines = tx.objectStore(kLines),
        children = tx.objectStore(kChildren),
        marks = tx.objectStore(kMoved);
      const named = new Set();
      // A request's callback comes in the order of the requests: the lines
      // stay in order.
      const keep = (a) => {
        if (!headed.has(a.child) && !named.has(a.child)) children.put({ child: a.child, header: a.header });
        named.add(a.child);
        lines.add({ child: a.child, text: a.line });
        if (a.spilled) marks.put(1, a.id);
      };
      for (const a of left.flatMap((l) => l.answers).concat(batch)) {
        if (!a.spilled) {
          keep(a);
          continue;
        }
        // One that moved already (by another page, or before a tab closed).
        const mark = marks.get(a.id);
        mark.onsuccess = () => mark.result || keep(a);
      }
    });
    for (const a of batch) headed.add(a.child);
    waiting.splice(0, batch.length);
    const s = oldStorage();
    try {
      for (const l of left) s.removeItem(l.key);
    } catch (e) {
      // Left there: moved, marked, and so never kept twice.
    }
    spill();
    clearTimeout(retry);
    retry = null;
    setFailure(null);
  } catch (e) {
    if (failure === null) console.warn('kalvo: answers are not being kept: ' + (e && (e.message || e.name)));
    spill();
    setFailure(e || new Error('the record cannot be written'));
    if (retry === null)
      retry = setTimeout(() => {
        retry = null;
        flush();
      }, kRetryMs);
  } finally {
    writing = false;
  }
  if (waiting.length > 0 && failure === null) flush();
}

// The program's call, at each answer: returns at once.
export function append(child, header, line) {
  waiting.push({ id: `${page}.${++answers}`, child, header, line, spilled: false });
  // While writes fail, each answer goes to localStorage at once.
  if (failure !== null) spill();
  flush();
}

// What other pages left waiting goes in as soon as the page starts.
moved.then(() => flush());

// The lines kept since the page last started are joined, a child's run of
// them an entry (line_runs.js); resolves when that is done (or cannot be).
export const joined = moved.then((allMoved) =>
  allMoved
    ? joinRuns(open, { lines: kLines, marks: kMoved }).catch((e) =>
        console.warn("kalvo: the record's lines stay an entry each: " + (e && e.message)),
      )
    : undefined,
);

// Answers that nothing keeps: the browser asks before the page goes.
window.addEventListener('beforeunload', (e) => {
  if (!unkept) return;
  e.preventDefault();
  e.returnValue = '';
});

// Old records that could not move, read where they are: [{ child, header, lines }].
function unmoved() {
  const s = oldStorage();
  return (s ? oldKeys(s) : []).map((key) => {
    const [header, lines] = splitHeader(s.getItem(key) || '');
    return { child: key.slice(kOldPrefix.length), header, lines };
  });
}

// The answers still waiting, here or left by another page, not yet kept
// (`marks`: the ids of those kept): [{ child, header, line }].
function stillWaiting(marks) {
  return leftWaiting()
    .flatMap((l) => l.answers)
    .concat(waiting)
    .filter((a) => !marks.has(a.id));
}

// Every child's record as the desktop keeps it, read in batches in the
// order the lines were kept, so that no record is ever held whole:
// visit.start(headers) first, with each child's header (Map child ->
// header), then visit.lines([{ child, text }]) batch after batch, each
// text one or more whole lines of that child's, a child's lines in their
// order (those still waiting, here or left by another page, last). The
// children's lines come mixed, as they were answered. Old records that
// could not move are read where they are, first. The calls come while the
// store is read, so they do their work at once; one that throws ends the
// reading with its error.
export async function readRecords(visit) {
  const allMoved = await moved;
  let db = null;
  try {
    db = await open();
  } catch (e) {
    if (allMoved) throw e;
  }
  const old = allMoved ? [] : unmoved();
  const begin = (stored, marks) => {
    const headers = new Map(old.map((r) => [r.child, r.header]));
    for (const c of stored) headers.set(c.child, c.header);
    const left = stillWaiting(marks);
    for (const a of left) if (!headers.has(a.child)) headers.set(a.child, a.header);
    visit.start(headers);
    const first = old.filter((r) => r.lines).map((r) => ({ child: r.child, text: r.lines }));
    if (first.length) visit.lines(first);
    return left.map((a) => ({ child: a.child, text: a.line }));
  };
  if (db === null) {
    const last = begin([], new Set());
    if (last.length) visit.lines(last);
    return;
  }
  return new Promise((resolve, reject) => {
    const tx = db.transaction([kLines, kChildren, kMoved], 'readonly');
    const lines = tx.objectStore(kLines);
    const children = tx.objectStore(kChildren).getAll();
    const marks = tx.objectStore(kMoved).getAllKeys();
    let failed = null,
      last = [];
    const guarded = (fn) => () => {
      if (failed) return;
      try {
        fn();
      } catch (e) {
        failed = e;
        tx.abort();
      }
    };
    // Taken once the store's view is settled: a write that came before it
    // is in the store, one after it still waits.
    marks.onsuccess = guarded(() => {
      last = begin(children.result, new Set(marks.result));
    });
    // The next batch is asked for before this one is handed on, so that
    // the browser reads it meanwhile.
    // An entry may hold a run of many lines (line_runs.js): a batch takes
    // as many entries as hold about kBatchChars, by the last batch's.
    const batch = (after, count) => {
      const range = after === undefined ? null : IDBKeyRange.lowerBound(after, true);
      const keys = lines.getAllKeys(range, count);
      const values = lines.getAll(range, count);
      values.onsuccess = guarded(() => {
        const more = values.result.length === count;
        if (more) {
          const chars = values.result.reduce((n, l) => n + l.text.length, 0);
          const next = Math.floor((kBatchChars * values.result.length) / Math.max(chars, 1));
          batch(keys.result[keys.result.length - 1], Math.max(1, Math.min(kBatch, next)));
        }
        if (values.result.length) visit.lines(values.result);
        if (!more && last.length) visit.lines(last);
      });
    };
    batch(undefined, 16); // a few entries first: they may be runs
    tx.oncomplete = () => resolve();
    tx.onabort = () => reject(failed || tx.error || new Error('the record could not be read'));
  });
}

// Every child's record whole, [{ child, header, lines, text }] sorted by
// name: text is the header and the lines. For the export, which is a file
// of it anyway.
export async function records() {
  let headers = new Map();
  const texts = new Map();
  await readRecords({
    start: (h) => {
      headers = h;
    },
    lines: (batch) => {
      for (const l of batch) texts.set(l.child, (texts.get(l.child) || '') + l.text);
    },
  });
  return [...texts.keys()].sort().map((child) => {
    const header = headers.get(child) || '',
      lines = texts.get(child);
    return { child, header, lines, text: header + lines };
  });
}

// The children this device has records of (those still waiting too),
// sorted: the store's list of them, no line read.
export async function children() {
  const names = new Set();
  const allMoved = await moved;
  if (!allMoved) for (const r of unmoved()) names.add(r.child);
  let marks = new Set();
  try {
    const db = await open();
    await new Promise((resolve, reject) => {
      const tx = db.transaction([kChildren, kMoved], 'readonly');
      const kept = tx.objectStore(kChildren).getAllKeys();
      const marked = tx.objectStore(kMoved).getAllKeys();
      tx.oncomplete = () => {
        for (const c of kept.result) names.add(c);
        marks = new Set(marked.result);
        resolve();
      };
      tx.onabort = () => reject(tx.error);
    });
  } catch (e) {
    if (allMoved) throw e;
  }
  for (const a of stillWaiting(marks)) names.add(a.child);
  return [...names].sort();
}

// The browser may drop a site's storage when it runs short of space or
// the site goes unused for days; asked, it keeps it for good.
if (navigator.storage && navigator.storage.persist)
  navigator.storage
    .persisted()
    .then((p) => p || navigator.storage.persist())
    .then(
      (p) => {
        persisted = p;
        tell();
      },
      () => {},
    );

// fn({ failure, persisted }) now and at each change; failure is null while answers are kept.
export function watch(fn) {
  watchers.push(fn);
  fn({ failure, persisted });
}
