// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's side of the report's module (kalvo_report.js and .wasm, the
// same code as `kalvo --report`), loaded the first time it is needed: for
// the corner's report, and for the record's rules the page follows as the
// desktop does (record_entry.cpp), so that no rule is written twice.
//   report(records, options) -> Promise of {output, warnings}
// records: [{name, bytes}] for a record file (its bytes, as a Uint8Array,
// not its text: the desktop reads bytes, and a decoder would merge lines
// that differ in bytes that are no UTF-8), or [{name, text}] for a child's
// kept record; or, for records read as they come, {files, read}: `files`
// how many of them hold lines (lines two files share count once), and
// read(to) a function (it may be async) that hands them over: to.file(name)
// begins the next record, to.text(text, key) and to.bytes(bytes, key) give
// its next bytes (key: a ContentKey the bytes are added to, or none), and
// to.fileName(child) is the file name the desktop gives a child's record;
// options: {format: "html"|"csv"|"text"|"xlsx", lang: "he"|"en", from, to:
// "YYYY-MM-DD" or null, days: N or null, child: NAME or null, today:
// "YYYY-MM-DD", classList: [NAME] or null, the overview's rows in order,
// className: the class's name for the header, or null}; the output is text,
// or a Uint8Array of the workbook's bytes for "xlsx".
// The bytes go to the module's heap a piece at a time, encoded straight
// into it, so no size of record is too big for it and no record is copied
// whole; one report is made at a time.
const piece = 1 << 20; // bytes a piece
const kPart = 1 << 14; // characters of a text encoded at a time: a small string to copy
let loading = null;
let queue = Promise.resolve();

function load() {
  if (loading) return loading;
  loading = new Promise((resolve, reject) => {
    if (typeof globalThis.KalvoReport === 'function') return globalThis.KalvoReport().then(resolve, reject);
    const script = document.createElement('script');
    script.src = 'kalvo_report.js';
    script.onload = () => globalThis.KalvoReport().then(resolve, reject);
    // The corner says it in its own words.
    script.onerror = () => reject(Object.assign(new Error('kalvo_report.js did not load'), { notLoaded: true }));
    document.head.appendChild(script);
  });
  loading.catch(() => {
    loading = null; // a later call tries again
  });
  return loading;
}

// Calls fn(pointer) with `text` as a NUL-terminated UTF-8 string on the heap.
function withString(m, text, fn) {
  const size = m.lengthBytesUTF8(text) + 1;
  const at = m._malloc(size);
  if (at === 0) throw new Error('out of memory');
  try {
    m.stringToUTF8(text, at, size);
    return fn(at);
  } finally {
    m._free(at);
  }
}

// Calls fn(pointer, size) with `bytes` (a Uint8Array, or a string as UTF-8) on the heap.
function withBytes(m, bytes, fn) {
  const data = typeof bytes === 'string' ? new TextEncoder().encode(bytes) : bytes;
  const at = m._malloc(data.length + 1);
  if (at === 0) throw new Error('out of memory');
  try {
    m.HEAPU8.set(data, at);
    return fn(at, data.length);
  } finally {
    m._free(at);
  }
}

// Starts the module's report with the options as its arguments: each text
// a NUL-terminated string on the heap, or 0 where it is not given.
function start(m, o, files) {
  const given = (v) => (v === null || v === undefined ? null : String(v));
  const texts = [o.format, o.lang, o.from, o.to, o.child, o.today].map(given);
  const at = texts.map((t) => (t === null ? 0 : m._malloc(m.lengthBytesUTF8(t) + 1)));
  try {
    texts.forEach((t, i) => {
      if (t === null) return;
      if (at[i] === 0) throw new Error('out of memory');
      m.stringToUTF8(t, at[i], m.lengthBytesUTF8(t) + 1);
    });
    const [format, lang, from, to, child, today] = at;
    return m._kalvo_report_start(format, lang, from, to, Number(o.days) || 0, child, today, files);
  } finally {
    at.forEach((p) => p && m._free(p));
  }
}

// What a reader of records hands them over to: a buffer on the module's
// heap, filled and handed on a piece at a time.
function feeder(m, session) {
  const buffer = m._malloc(piece);
  if (buffer === 0) throw new Error('out of memory');
  const encoder = new TextEncoder();
  let used = 0;
  const flush = () => {
    if (used > 0) m._kalvo_report_chunk(session, buffer, used);
    used = 0;
  };
  // The heap's view is taken anew each time: memory may have grown.
  const room = () => m.HEAPU8.subarray(buffer + used, buffer + piece);
  return {
    file(name) {
      flush();
      withString(m, String(name), (at) => m._kalvo_report_file(session, at));
    },
    // A long text goes a part at a time, so that what is left of a part
    // after a piece is full is never a long copy.
    text(text, key) {
      for (let from = 0; from < text.length;) {
        let end = Math.min(text.length, from + kPart);
        if (end < text.length && (text.charCodeAt(end - 1) & 0xfc00) === 0xd800) --end; // a pair stays whole
        let part = from === 0 && end === text.length ? text : text.substring(from, end);
        for (;;) {
          if (piece - used < 4) flush(); // room for a character's bytes at least
          const { read, written } = encoder.encodeInto(part, room());
          if (key) key.add(m.HEAPU8.subarray(buffer + used, buffer + used + written));
          used += written;
          if (read === part.length) break;
          part = part.substring(read);
        }
        from = end;
      }
    },
    bytes(bytes, key) {
      if (key) key.add(bytes);
      for (let from = 0; from < bytes.length;) {
        if (used === piece) flush();
        const size = Math.min(piece - used, bytes.length - from);
        m.HEAPU8.set(bytes.subarray(from, from + size), buffer + used);
        used += size;
        from += size;
      }
    },
    fileName: (child) => fileNameIn(m, child),
    flush,
    free: () => m._free(buffer),
  };
}

// Records given whole, as a reader of them.
function readerOf(files) {
  return {
    files: files.length,
    read: (to) => {
      for (const file of files) {
        to.file(file.name);
        if (file.bytes instanceof Uint8Array) to.bytes(file.bytes);
        else to.text(String(file.text));
      }
    },
  };
}

async function run(m, records, options) {
  const o = options || {};
  const reader = Array.isArray(records) ? readerOf(records) : records;
  const session = start(m, o, reader.files);
  if (session === 0) throw new Error('out of memory');
  let to = null;
  try {
    // A period that cannot be: the module says why, in the page's language.
    const error = m.UTF8ToString(m._kalvo_report_error(session));
    if (error) throw new Error(error);
    if (o.className) withString(m, String(o.className), (at) => m._kalvo_report_class_title(session, at));
    for (const name of o.classList || []) withString(m, String(name), (at) => m._kalvo_report_class_name(session, at));
    to = feeder(m, session);
    await reader.read(to);
    to.flush();
    const at = m._kalvo_report_finish(session);
    const failed = m.UTF8ToString(m._kalvo_report_error(session));
    if (failed) throw new Error(failed);
    const size = m._kalvo_report_size(session);
    // A workbook is bytes; every other report is text, decoded as bytes, so
    // that no byte of it (a NUL) ends it early.
    const output =
      o.format === 'xlsx' ? m.HEAPU8.slice(at, at + size) : new TextDecoder().decode(m.HEAPU8.subarray(at, at + size));
    const warnings = [];
    for (let i = 0, n = m._kalvo_report_warnings(session); i < n; ++i)
      warnings.push(m.UTF8ToString(m._kalvo_report_warning(session, i)));
    return { output, warnings };
  } finally {
    if (to) to.free();
    m._kalvo_report_end(session);
  }
}

// Starts loading the module, for a call that is likely to come.
export function prepare() {
  load().catch(() => {});
}

export function report(files, options) {
  const done = queue.then(() => load()).then((m) => run(m, files, options));
  queue = done.catch(() => {});
  return done;
}

// The file name the desktop gives the record of the child `name`: "NAME.tsv".
export async function fileName(name) {
  return fileNameIn(await load(), name);
}
function fileNameIn(m, name) {
  return withBytes(m, name, (at, size) => m.UTF8ToString(m._kalvo_record_file_name(at, size)));
}

// Why `name` is no child's name (in English, for the console), or '' when it is one.
export async function childNameFault(name) {
  const m = await load();
  return withBytes(m, name, (at, size) => m.UTF8ToString(m._kalvo_record_name_fault(at, size)));
}

// A class list's text (a string, or the bytes of a file) read as the
// desktop reads class.txt: { names, fault, line }, where fault is '' for a
// list taken, else why it is refused ('too_long', 'not_utf8',
// 'control_character' or 'bad_name'), at `line` (0: the whole text).
export async function readClassList(text) {
  const m = await load();
  const list = withBytes(m, text, (at, size) => m._kalvo_class_list_read(at, size));
  if (list === 0) throw new Error('out of memory');
  try {
    const names = [];
    for (let i = 0, n = m._kalvo_class_list_names(list); i < n; ++i)
      names.push(m.UTF8ToString(m._kalvo_class_list_name(list, i)));
    return { names, fault: m.UTF8ToString(m._kalvo_class_list_fault(list)), line: m._kalvo_class_list_line(list) };
  } finally {
    m._kalvo_class_list_end(list);
  }
}
