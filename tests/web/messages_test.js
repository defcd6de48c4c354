// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

'use strict';
// Lays out each Hebrew text the grown-ups read right to left, as a terminal
// that knows the direction of a line and the page show it: every message and
// report word of the catalogue (po/he.po, --help line by line) and every
// Hebrew word of the page (web/words.js, web/from_disk.js), its values filled in with a path
// and a number. The characters' boxes give the
// order a reader sees: each left-to-right isolate's text, and any option or
// path outside one, must be seen in the order written.
// That every option, path and command stands in an isolate at all,
// tests/unit/hebrew_text_test.cpp checks.
//   node tests/web/messages_test.js
const fs = require('fs');
const path = require('path');
const { launchChromium } = require('./page_kit');
const { fail, run } = require('./kit');

const tree = path.resolve(__dirname, '..', '..');
const kHebrew = /[\u05d0-\u05ea]/;

// A string of the catalogue or the page, its escapes read.
const unescape = (body) => JSON.parse('"' + body.replace(/\\'/g, "'").replace(/(^|[^\\])"/g, '$1\\"') + '"');

function catalogue() {
  const out = [];
  let id = '';
  for (const line of fs.readFileSync(path.join(tree, 'po', 'he.po'), 'utf8').split('\n')) {
    const m = /^(msgid|msgstr(?:\[\d\])?) "(.*)"$/.exec(line);
    if (!m) continue;
    if (m[1] === 'msgid') id = m[2];
    else if (m[2] !== '') out.push({ where: `he.po (${id.slice(0, 60)})`, text: unescape(m[2]) });
  }
  return out;
}

// The page's Hebrew: its table's words, from "he: {" to "en: {", and the
// words of the page opened from the disk.
function pageWords() {
  const js = fs.readFileSync(path.join(tree, 'web', 'words.js'), 'utf8');
  const from = js.indexOf('he: {');
  if (from < 0) throw new Error('web/words.js has no Hebrew table');
  const strings = (where, text) =>
    [...text.matchAll(/'((?:[^'\\\n]|\\.)*)'/g)]
      .filter((m) => kHebrew.test(m[1]))
      .map((m) => ({ where, text: unescape(m[1]) }));
  return strings('words.js', js.slice(from, js.indexOf('en: {', from)))
    .concat(strings('from_disk.js', fs.readFileSync(path.join(tree, 'web', 'from_disk.js'), 'utf8')));
}

// Values as the program fills them in: in an isolate a path, elsewhere a
// word (a reason, or a name the program isolates itself), and numbers.
function filled(text) {
  return text.replace(/\u2066[^\u2069]*\u2069/g, (iso) => iso.replace(/%s/g, '/tmp/a-b/class-1.tsv'))
    .replace(/%s/g, 'ערך').replace(/%(l|ll|z)?[du]/g, '12').replace(/%%/g, '%').replace(/\$1/g, 'dana-1.tsv');
}

// What must read as written in a line: each left-to-right isolate's text,
// and each option or path outside them (which an isolate missed), as
// [from, to) of the line's characters.
function runsOf(line) {
  const runs = [];
  const inside = new Array(line.length).fill(false);
  const open = [];
  for (let i = 0; i < line.length; i++) {
    if (line[i] === '\u2066' || line[i] === '\u2067' || line[i] === '\u2068') open.push({ at: i, ltr: line[i] === '\u2066' });
    else if (line[i] === '\u2069' && open.length) {
      const o = open.pop();
      if (!o.ltr) continue;
      for (let k = o.at; k <= i; k++) inside[k] = true;
      if (!kHebrew.test(line.slice(o.at + 1, i))) runs.push([o.at + 1, i]);
    }
  }
  for (const m of line.matchAll(/[^\s\u05d0-\u05ea\u05be\u05f3\u2066-\u2069(),;:]+/g)) {
    const text = m[0].replace(/\.$/, '');
    if (inside[m.index] || !/^[-/]|\/[A-Za-z]/.test(text)) continue;
    runs.push([m.index, m.index + text.length]);
  }
  return runs;
}

// In the page: the characters of each run in the order they are seen.
function measure(runs) {
  return [...document.querySelectorAll('p')].map((p, n) => {
    const node = p.firstChild;
    const box = (i) => {
      const r = document.createRange();
      r.setStart(node, i);
      r.setEnd(node, i + 1);
      const b = r.getBoundingClientRect();
      return b.left + b.width / 2;
    };
    return runs[n].map(([from, to]) => {
      const chars = [];
      for (let k = from; k < to; k++) if (!'\u2066\u2067\u2068\u2069'.includes(node.data[k])) chars.push({ c: node.data[k], x: box(k) });
      return { written: chars.map((c) => c.c).join(''),
               seen: chars.slice().sort((a, b) => a.x - b.x).map((c) => c.c).join('') };
    });
  });
}

async function main() {
  const texts = catalogue().concat(pageWords()).filter((t) => kHebrew.test(t.text));
  const lines = [];
  for (const t of texts)
    for (const line of filled(t.text).split('\n')) if (line.trim() !== '') lines.push({ where: t.where, line });
  const escape = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  const html = '<!DOCTYPE html><meta charset="utf-8"><style>p { font: 16px "DejaVu Sans"; white-space: pre; ' +
    'margin: 2px; }</style><body dir="rtl">' +
    lines.map((l) => `<p dir="rtl">${escape(l.line)}</p>`).join('') + '</body>';
  const chromium = await launchChromium(['--headless']);
  let spans = 0;
  try {
    const page = await chromium.context.newPage();
    await page.setContent(html);
    const seen = await page.evaluate(measure, lines.map((l) => runsOf(l.line)));
    seen.forEach((found, index) => {
      for (const s of found) {
        spans++;
        if (s.seen !== s.written)
          fail(`${lines[index].where}: ${JSON.stringify(s.written)} reads ${JSON.stringify(s.seen)} in: ${lines[index].line}`);
      }
    });
  } finally {
    await chromium.close();
  }
  console.log(`messages: ${texts.length} Hebrew texts in ${lines.length} lines, ${spans} options, paths and commands`);
  if (spans < 100) fail(`only ${spans} options, paths and commands were found`);
}

run('messages', main);
