// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's side of the report's module (kalvo_report.js and .wasm, the
// same code as `kalvo --report`), loaded the first time a report is asked:
//   KalvoReportModule.report(files, options) -> Promise of {output, warnings}
// (output: text, or a Uint8Array of the workbook's bytes for "xlsx")
// files: [{name, text}], one a record file or a child's kept record;
// options: {format: "html"|"csv"|"text"|"xlsx", lang: "he"|"en", from, to: "YYYY-MM-DD"
// or null, days: N or null, child: NAME or null, today: "YYYY-MM-DD",
// classList: [NAME] or null, the overview's rows in their order}.
// The texts go to the module's heap a piece at a time, so no size of
// record is too big for it; one report is made at a time.
"use strict";
const KalvoReportModule = (() => {
  const piece = 1 << 20;  // UTF-16 units a piece: at most 3 MiB of UTF-8
  let loading = null;
  let queue = Promise.resolve();

  function load() {
    if (loading) return loading;
    loading = new Promise((resolve, reject) => {
      if (typeof KalvoReport === "function") return KalvoReport().then(resolve, reject);
      const script = document.createElement("script");
      script.src = "kalvo_report.js";
      script.onload = () => KalvoReport().then(resolve, reject);
      script.onerror = () => reject(new Error("kalvo_report.js did not load"));
      document.head.appendChild(script);
    });
    loading.catch(() => { loading = null; });  // a later report tries again
    return loading;
  }

  // Calls fn(pointer) with `text` as a NUL-terminated UTF-8 string on the heap.
  function withString(m, text, fn) {
    const size = m.lengthBytesUTF8(text) + 1;
    const at = m._malloc(size);
    if (at === 0) throw new Error("out of memory");
    try {
      m.stringToUTF8(text, at, size);
      return fn(at);
    } finally {
      m._free(at);
    }
  }

  // Starts the module's report with the options as its arguments: each text
  // a NUL-terminated string on the heap, or 0 where it is not given.
  function start(m, options, files) {
    const o = options || {};
    const given = (v) => (v === null || v === undefined ? null : String(v));
    const texts = [o.format, o.lang, o.from, o.to, o.child, o.today].map(given);
    const at = texts.map((t) => (t === null ? 0 : m._malloc(m.lengthBytesUTF8(t) + 1)));
    try {
      texts.forEach((t, i) => {
        if (t === null) return;
        if (at[i] === 0) throw new Error("out of memory");
        m.stringToUTF8(t, at[i], m.lengthBytesUTF8(t) + 1);
      });
      const [format, lang, from, to, child, today] = at;
      return m._kalvo_report_start(format, lang, from, to, Number(o.days) || 0, child, today, files);
    } finally {
      at.forEach((p) => p && m._free(p));
    }
  }

  function run(m, files, options) {
    const o = options || {};
    const session = start(m, options, files.length);
    const buffer = m._malloc(3 * piece + 1);
    if (buffer === 0 || session === 0) throw new Error("out of memory");
    try {
      // A period that cannot be: the module says why, in the page's language.
      const error = m.UTF8ToString(m._kalvo_report_error(session));
      if (error) throw new Error(error);
      for (const name of o.classList || [])
        withString(m, String(name), (at) => m._kalvo_report_class_name(session, at));
      for (const file of files) {
        withString(m, String(file.name), (at) => m._kalvo_report_file(session, at));
        const text = String(file.text);
        for (let from = 0; from < text.length;) {
          let to = Math.min(from + piece, text.length);
          // A piece never ends between the two halves of one character.
          const last = text.charCodeAt(to - 1);
          if (to < text.length && last >= 0xd800 && last <= 0xdbff) --to;
          const size = m.stringToUTF8(text.slice(from, to), buffer, 3 * piece + 1);
          m._kalvo_report_chunk(session, buffer, size);
          from = to;
        }
      }
      const at = m._kalvo_report_finish(session);
      const failed = m.UTF8ToString(m._kalvo_report_error(session));
      if (failed) throw new Error(failed);
      const size = m._kalvo_report_size(session);
      // A workbook is bytes; every other report is text.
      const output = o.format === "xlsx" ? m.HEAPU8.slice(at, at + size) : m.UTF8ToString(at, size);
      const warnings = [];
      for (let i = 0, n = m._kalvo_report_warnings(session); i < n; ++i)
        warnings.push(m.UTF8ToString(m._kalvo_report_warning(session, i)));
      return { output, warnings };
    } finally {
      m._free(buffer);
      m._kalvo_report_end(session);
    }
  }

  function report(files, options) {
    const done = queue.then(() => load()).then((m) => run(m, files, options));
    queue = done.catch(() => {});
    return done;
  }

  return { report };
})();
