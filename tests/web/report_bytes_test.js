// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's report reads a record's bytes as the desktop reads the file:
// the same files give the page's module and `kalvo --report` the same
// report, byte for byte. Among them tests/fixtures/record/hostile.tsv, a
// table of lines the recorder never writes (a raw NUL, ESC or DEL, seconds
// written " 5", "+5", "1e2", "0x10"…, lines cut short), counted as damaged
// on both sides as the desktop's unit test counts them, none of them
// stopping the report; two records whose lines differ only in bytes that
// are no UTF-8, which a decoder would have made one; names drawn alike but
// typed apart, one child on both sides; and 300 copies of one record, whose
// line counts once.
// Usage: node tests/web/report_bytes_test.js SITE_DIR KALVO
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');

const root = path.join(__dirname, '..', '..');
const site = path.resolve(process.argv[2] || path.join(root, 'build-web', 'site'));
const kalvo = path.resolve(process.argv[3] || path.join(root, 'build-web', 'native', 'kalvo'));
const failures = [];
const fail = (message) => failures.push(message) && console.error('FAIL: ' + message);
const today = '2027-01-01';

const header = '# kalvo answers, format 1\ndate\ttime\tchild\tactivity\titem\texercise\texpected\ttyped\tresult\tseconds\n';
const line = (child) => Buffer.concat([Buffer.from('2026-12-20\t16:02:11\t'), child, Buffer.from('\taddition-practice\tup-to-9\t4+4=\t8\t8\tright\t3.0\n')]);
const record = (...lines) => Buffer.concat([Buffer.from(header), ...lines]);

async function main() {
  const factory = require(path.join(site, 'kalvo_report.js'));
  const wasmBinary = fs.readFileSync(path.join(site, 'kalvo_report.wasm'));
  globalThis.KalvoReport = (options) => factory({ ...options, wasmBinary });
  const source = fs.readFileSync(path.join(site, 'report_module.js'), 'utf8');
  const page = await import('data:text/javascript,' + encodeURIComponent(source));

  const hostile = fs.readFileSync(path.join(root, 'tests', 'fixtures', 'record', 'hostile.tsv'));
  const rows = hostile.toString('latin1').split('\n').slice(2);
  const good = rows.filter((r) => r.startsWith('2026-12-01')).length;
  const damaged = rows.filter((r) => r.startsWith('2026-12-02')).length;
  const sets = [
    ['the hostile lines', [hostile], new RegExp(`1 file read, ${good} answers; ${damaged} damaged lines skipped`)],
    ['names apart only in bytes that are no UTF-8', [record(line(Buffer.from([0x64, 0xfe]))), record(line(Buffer.from([0x64, 0xff])))], /2 files read, 2 answers[\n<]/],
    [
      'names drawn alike, typed apart',
      [record(...['\u05D3\u05BC\u05B8\u05E0\u05B8\u05D4', '\u05D3\u05B8\u05BC\u05E0\u05B8\u05D4', '\uFB33\u05B8\u05E0\u05B8\u05D4', '\u05D3\u05E0\u05D4', '\u05D3\u05E0\u05D4\u200F', '\u05D3\u200D\u05E0\u05D4'].map((n) => line(Buffer.from(n))))],
      // Two children, neither with a mark (the text report would show one as \u200F).
      { test: (o) => !/u200[DF]|\u200F|\u200D/.test(o) && o.includes('\u05D3\u05E0\u05D4') && /1 file read, 6 answers/.test(o) },
    ],
    ['300 copies of one record', Array(300).fill(record(line(Buffer.from('dana')))), /300 files read, 1 answer; 299 lines/],
  ];
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kalvo-bytes-'));
  for (const [tag, files, summary] of sets) {
    const names = files.map((bytes, i) => {
      const name = path.join(dir, `${i}.tsv`);
      fs.writeFileSync(name, bytes);
      return name;
    });
    const desktop = execFileSync(kalvo, ['--report', '--lang', 'en', ...names], { env: { ...process.env, KALVO_TODAY: today } });
    for (const format of ['text', 'html']) {
      const { output } = await page.report(
        files.map((bytes, i) => ({ name: `${i}.tsv`, bytes: new Uint8Array(bytes) })),
        { format, lang: 'en', today },
      );
      if (format === 'text' && output !== desktop.toString('utf8')) fail(`${tag}: the page's report differs from the desktop's:\n${output}\n---\n${desktop}`);
      if (!summary.test(output)) fail(`${tag}, ${format}: no ${summary} in\n${output}`);
      if (/[\u0000-\u0008\u000b-\u001f\u007f]/.test(output)) fail(`${tag}, ${format}: a raw control character in the report`);
      if (format === 'html' && !output.endsWith('</html>\n')) fail(`${tag}: the page's report ends early`);
    }
    names.forEach((n) => fs.unlinkSync(n));
  }
  fs.rmdirSync(dir);

  if (failures.length) {
    console.error(`report bytes test: ${failures.length} failure(s)`);
    process.exit(1);
  }
  console.log(`report bytes test: ${sets.length} sets of records, ${damaged} damaged lines, reported as the desktop reports them`);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
