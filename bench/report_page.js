// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page's report module under node: the time to report N answers (kept
// as the page keeps them, a record per child) through report_module.js, as
// the corner asks for it, as a page, as text and as a workbook. A figure to
// read, never a pass or fail.
//   node bench/report_page.js build-web/site [ANSWERS...]   (default 100000 1000000)
"use strict";
const fs = require("fs");
const site = require("path").resolve(process.argv[2] || "build-web/site");
const factory = require(site + "/kalvo_report.js");
const wasmBinary = fs.readFileSync(site + "/kalvo_report.wasm");
// Under node the module's file is handed over; the page fetches it.
globalThis.KalvoReport = (options) => factory({ ...options, wasmBinary });
// The page's module, which imports nothing, as an ES module of its text.
const pageModule = import("data:text/javascript," +
                          encodeURIComponent(fs.readFileSync(site + "/report_module.js", "utf8")));

const header = "# kalvo answers, format 1\n" +
  "date\ttime\tchild\tactivity\titem\texercise\texpected\ttyped\tresult\tseconds\n";
const activities = ["addition-practice", "subtraction-practice", "missing-number", "quick-game"];

function records(answers, children) {
  const lines = Array.from({ length: children }, () => [header]);
  for (let n = 0; n < answers; ++n) {
    const a = n % 9, b = (n * 7) % 9, day = n % 120;
    const date = `2026-${String(1 + Math.floor(day / 28) % 12).padStart(2, "0")}-${String(1 + day % 28).padStart(2, "0")}`;
    const right = n % 3 !== 0;
    lines[n % children].push(`${date}\t10:${String(n % 60).padStart(2, "0")}:00\tילד ${n % children}\t` +
      `${activities[n % 4]}\tup-to-${[9, 16, 24][n % 3]}\t${a}+${b}=\t${a + b}\t` +
      `${right ? a + b : n % 5 ? a + b + 1 : ""}\t${right ? "right" : "wrong"}\t2.5\n`);
  }
  return lines.map((l, i) => ({ name: `child ${i}`, text: l.join("") }));
}

(async () => {
  const { report } = await pageModule;
  const counts = process.argv.length > 3 ? process.argv.slice(3).map(Number) : [100000, 1000000];
  for (const answers of counts) {
    const files = records(answers, 30);
    const chars = files.reduce((sum, f) => sum + f.text.length, 0);
    for (const format of ["html", "text", "xlsx"]) {
      const start = process.hrtime.bigint();
      const r = await report(files, { format, lang: "he", from: null, to: null,
                                                         days: null, child: null, today: "2026-12-31" });
      const ms = Number(process.hrtime.bigint() - start) / 1e6;
      console.log(`${answers} answers (${(chars / 1e6).toFixed(1)} M characters), ${format}: ` +
                  `${ms.toFixed(0)} ms, ${r.output.length} ${format === "xlsx" ? "bytes" : "characters"} out, ` +
                  `${r.warnings.length} warnings`);
    }
  }
})().catch((e) => { console.error(e); process.exit(1); });
