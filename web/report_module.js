// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's side of the report's module (kalvo_report.js and .wasm, the
// same code as `kalvo --report`), loaded the first time a report is asked:
//   KalvoReportModule.report(files, options) -> Promise of {output, warnings}
// files: [{name, text}], one a record file or a child's kept record;
// options: {format: "html"|"csv"|"text", lang: "he"|"en", from, to: "YYYY-MM-DD"
// or null, days: N or null, child: NAME or null, today: "YYYY-MM-DD"}.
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
      // Said in the page's words where it has them.
      script.onerror = () => reject(new Error(typeof kalvoWords !== "undefined" ? kalvoWords.say("reportLoad")
                                              : "kalvo_report.js did not load"));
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

  function optionLines(options) {
    let lines = "";
    for (const [key, value] of Object.entries(options || {}))
      if (value !== null && value !== undefined) lines += `${key}=${String(value).replace(/\n/g, " ")}\n`;
    return lines;
  }

  function run(m, files, options) {
    const lines = optionLines(Object.assign({}, options, { files: files.length }));
    const session = withString(m, lines, (at) => m._kalvo_report_start(at));
    const buffer = m._malloc(3 * piece + 1);
    if (buffer === 0 || session === 0) throw new Error("out of memory");
    try {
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
      const output = m.UTF8ToString(at, m._kalvo_report_size(session));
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
