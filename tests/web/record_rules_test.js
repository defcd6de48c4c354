// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page follows the record's rules through the desktop's own code, in
// the report's module: a child's record gets the desktop's file name (the
// names of tests/fixtures/record/file_names.txt, which the desktop's unit
// test checks too), and a class list gives the desktop's names, or its
// refusal at the same line, whether it comes as a file's bytes or as text.
// Usage: node tests/web/record_rules_test.js SITE_DIR
'use strict';
const fs = require('fs');
const path = require('path');

const root = path.join(__dirname, '..', '..');
const site = path.resolve(process.argv[2] || path.join(root, 'build-web', 'site'));
const failures = [];
const fail = (message) => failures.push(message) && console.error('FAIL: ' + message);
const same = (tag, got, want) => {
  if (JSON.stringify(got) !== JSON.stringify(want)) fail(`${tag}: ${JSON.stringify(got)}, not ${JSON.stringify(want)}`);
};

// A name as the record writes a field: \t, \\ and \xHH stand for bytes.
function nameOf(field) {
  const bytes = [];
  for (let i = 0; i < field.length; ++i) {
    if (field[i] === '\\' && field[i + 1] === 'x') {
      bytes.push(parseInt(field.substr(i + 2, 2), 16));
      i += 3;
    } else if (field[i] === '\\') {
      bytes.push(field[++i] === 't' ? 9 : field.charCodeAt(i));
    } else {
      const ch = String.fromCodePoint(field.codePointAt(i));
      bytes.push(...Buffer.from(ch));
      i += ch.length - 1;
    }
  }
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(Uint8Array.from(bytes));
  } catch (e) {
    return null; // not UTF-8: no page can hold such a name
  }
}

async function main() {
  // The page's module as the page loads it; under node the wasm is handed over.
  const factory = require(path.join(site, 'kalvo_report.js'));
  const wasmBinary = fs.readFileSync(path.join(site, 'kalvo_report.wasm'));
  globalThis.KalvoReport = (options) => factory({ ...options, wasmBinary });
  const source = fs.readFileSync(path.join(site, 'report_module.js'), 'utf8');
  const page = await import('data:text/javascript,' + encodeURIComponent(source));

  const lines = fs
    .readFileSync(path.join(root, 'tests', 'fixtures', 'record', 'file_names.txt'), 'utf8')
    .split('\n')
    .filter((l) => l !== '');
  for (const line of lines) {
    const [field, file] = line.split('\t');
    const name = nameOf(field);
    if (name !== null) same(`the file name of ${JSON.stringify(name)}`, await page.fileName(name), file);
  }
  if (lines.length < 20) fail(`only ${lines.length} file names`);

  same('a good name', await page.childNameFault('דנה'), '');
  same('a name too long', await page.childNameFault('ד'.repeat(41)),
       "a child's name is at most 40 letters (points and accents not counted)");
  // Counted in letters, as the desktop counts them: the points count for nothing.
  const pointed = 'אֲלֶכְּסַנְדְּרָה-מַרְגָּרִיטָה רוֹזֶנְבְּלוּם-קַלְמָנוֹבִיץ׳ דנהה'; // 40 letters
  same('a name of 40 letters with their points', await page.childNameFault(pointed), '');
  same('no name', await page.childNameFault(''), "a child's name cannot be empty");

  // The desktop's cases (tests/unit/class_list_test.cpp), as text and as bytes.
  const bytes = (...parts) => Buffer.concat(parts.map((p) => (typeof p === 'string' ? Buffer.from(p) : Buffer.from(p))));
  const lists = [
    ['as a teacher writes it', '\uFEFFדנה\r\n\n   \n  Yossi Cohen \t\nדנה\nנועה', ['דנה', 'Yossi Cohen', 'נועה'], '', 0],
    ['as a spreadsheet saves it', bytes([0xef, 0xbb, 0xbf], 'Dana\r\nYossi\r\n\r\n'), ['Dana', 'Yossi'], '', 0],
    ['not UTF-8', bytes('dana\n', [0xff, 0xfe], '\n'), [], 'not_utf8', 2],
    ['cut short', bytes([0xd7, 0x93, 0xd7]), [], 'not_utf8', 1],
    ['a name too long', 'dana\n' + 'x'.repeat(41), [], 'bad_name', 2],
    ['a name of 40 letters', 'ד'.repeat(40), ['ד'.repeat(40)], '', 0],
    ['a tab inside a name', 'Dana\t2b\n', [], 'control_character', 1],
    ['a control character', 'Dana\nYo\u0085ssi\n', [], 'control_character', 2],
    ['longer than 1 MiB', 'a'.repeat(2 << 20), [], 'too_long', 0],
    ['no name', '\n \n', [], '', 0],
    [
      'with names drawn alike',
      '\u05D3\u05E0\u05D4\n\u05D3\u05E0\u05D4\u200F\n\u05D3\u200D\u05E0\u05D4\n\u05D3\u05BC\u05B8\u05E0\u05B8\u05D4\n\uFB33\u05B8\u05E0\u05B8\u05D4\n',
      ['\u05D3\u05E0\u05D4', '\u05D3\u05B8\u05BC\u05E0\u05B8\u05D4'],
      '',
      0,
    ],
  ];
  for (const [tag, text, names, fault, line] of lists)
    same(`the class list ${tag}`, await page.readClassList(typeof text === 'string' ? text : new Uint8Array(text)), {
      names,
      fault,
      line,
    });

  if (failures.length) {
    console.error(`record rules test: ${failures.length} failure(s)`);
    process.exit(1);
  }
  console.log(`record rules test: ${lines.length} file names and ${lists.length} class lists, as the desktop reads them`);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
