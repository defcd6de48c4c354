// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

'use strict';
// Reads the guides as a browser shows them. Each guide's Markdown is
// rendered to HTML as GitHub renders it (cmark-gfm) and laid out in
// Chromium; the characters' boxes on the line (Range.getBoundingClientRect)
// give the order a reader sees, and the page's picture shows which way each
// bracket and < > is drawn (right-to-left text mirrors them). Two things
// must hold:
//  - every code span and left-to-right isolate reads as it is written;
//  - every Hebrew text in "double quotes", which the guides keep for the
//    program's own words, reads as the screen shows it: it is found, in the
//    order it is seen, among the screen texts of src/ (kept in the order
//    they are drawn, left to right) with any numbers in their places, or
//    among the words of the page in web/.
//   node tests/web/guide_test.js [OUT_DIR [GUIDES_DIR]]
// OUT_DIR (default build-web/guide-test) receives each guide's HTML and a
// picture of it, to look at; GUIDES_DIR (default docs) holds the guides.
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { launchChromium } = require('./page_kit');
const { fail, run } = require('./kit');
const { readPng } = require('./png');

const tree = path.resolve(__dirname, '..', '..');
const outDir = path.resolve(process.argv[2] || path.join(tree, 'build-web', 'guide-test'));
const guidesDir = path.resolve(process.argv[3] || path.join(tree, 'docs'));
const kHebrew = /[\u05d0-\u05ea]/;

function filesUnder(dir, pattern) {
  const out = [];
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) out.push(...filesUnder(p, pattern));
    else if (pattern.test(e.name)) out.push(p);
  }
  return out.sort();
}

// What is compared: dots (the menus' leaders, a sentence's end) count as
// spaces, every number as '#', and white space is one space.
function shape(text) {
  return text.replace(/\./g, ' ').replace(/[0-9]+/g, '#').replace(/\s+/g, ' ').trim();
}

// The screen texts, in drawing order. A line the program puts together from
// pieces and numbers (3 is smaller than 7, so...) is matched by runs of up
// to three pieces that stand one after another in its source.
function screenTexts() {
  const runs = [];
  for (const file of filesUnder(path.join(tree, 'src'), /\.(cpp|h)$/)) {
    const pieces = [...fs.readFileSync(file, 'utf8').matchAll(/"((?:[^"\\]|\\.)*)"_cp/g)].map((m) => m[1]);
    for (let i = 0; i < pieces.length; i++) {
      for (let n = 1; n <= 3 && i + n <= pieces.length; n++)
        runs.push(shape('#' + pieces.slice(i, i + n).join('#') + '#'));
      // A text of two lines, quoted as one: its first line is read first,
      // so it stands to the right.
      if (i + 1 < pieces.length) runs.push(shape(pieces[i + 1] + ' ' + pieces[i]));
    }
  }
  return runs;
}

const pageWords = filesUnder(path.join(tree, 'web'), /\.(js|html)$/).map((f) => fs.readFileSync(f, 'utf8')).join('\n');

// Runs in the page: the characters of the code spans, isolates and quotes
// of the laid-out guide, each as its index among all the page's characters
// and the middle of its box on the line.
function measure() {
  const blocks = 'p, li, td, th, h1, h2, h3, h4';
  const all = [];
  const first = new Map();
  const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let n; (n = walk.nextNode());) {
    first.set(n, all.length);
    for (let i = 0; i < n.data.length; i++) all.push({ node: n, i });
  }
  function box(k) {
    const r = document.createRange();
    r.setStart(all[k].node, all[k].i);
    r.setEnd(all[k].node, all[k].i + 1);
    return r.getBoundingClientRect();
  }
  function charsOf(el) {
    const out = [];
    const inner = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
    for (let n; (n = inner.nextNode());) for (let i = 0; i < n.data.length; i++) out.push(first.get(n) + i);
    return out;
  }
  const line = (ks) => ks.map((k) => ({ k, c: all[k].node.data[all[k].i], x: box(k).left + box(k).width / 2 }));
  const spans = [...document.querySelectorAll('code, bdi[dir="ltr"]')].map((el) => ({ text: el.textContent, chars: line(charsOf(el)) }));
  const quotes = [];
  for (const block of document.querySelectorAll(blocks)) {
    if (block.querySelector(blocks)) continue;
    const ks = charsOf(block).filter((k) => !all[k].node.parentElement.closest('code'));
    const marks = ks.filter((k) => all[k].node.data[all[k].i] === '"');
    if (marks.length % 2) quotes.push({ text: block.textContent, unpaired: true });
    for (let q = 0; q + 1 < marks.length; q += 2) {
      const inner = ks.filter((k) => k > marks[q] && k < marks[q + 1]);
      quotes.push({ text: inner.map((k) => all[k].node.data[all[k].i]).join(''), chars: line(inner) });
    }
  }
  return { spans, quotes };
}

// Where the signs are drawn, in page coordinates, once the page wraps its
// lines again (a sign is mirrored or not by its paragraph, not its line).
function signBoxes(kMirrored) {
  const out = {};
  let k = 0;
  const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let n; (n = walk.nextNode());)
    for (let i = 0; i < n.data.length; i++, k++) {
      if (!kMirrored.includes(n.data[i])) continue;
      const r = document.createRange();
      r.setStart(n, i);
      r.setEnd(n, i + 1);
      const b = r.getBoundingClientRect();
      out[k] = { x: b.left + window.scrollX, y: b.top + window.scrollY, w: b.width, h: b.height };
    }
  return out;
}

// Whether the glyph in a box of the picture opens to the right, as < ( [ {
// do: the ink of its middle rows lies left of the ink of its top and bottom.
function opensRight(shot, b) {
  const ink = [];
  for (let y = Math.floor(b.y); y < Math.ceil(b.y + b.h) && y < shot.height; y++)
    for (let x = Math.floor(b.x); x < Math.ceil(b.x + b.w) && x < shot.width; x++) {
      const v = shot.rgb[y * shot.width + x];
      if (((v >> 16) & 255) + ((v >> 8) & 255) + (v & 255) < 3 * 150) ink.push({ x, y });
    }
  if (!ink.length) return null;
  const top = Math.min(...ink.map((p) => p.y)), bottom = Math.max(...ink.map((p) => p.y));
  const third = (bottom - top + 1) / 3;
  const mean = (ps) => ps.reduce((s, p) => s + p.x, 0) / ps.length;
  const middle = ink.filter((p) => p.y >= top + third && p.y < bottom + 1 - third);
  const edges = ink.filter((p) => p.y < top + third || p.y >= bottom + 1 - third);
  if (!middle.length || !edges.length) return null;
  return mean(middle) < mean(edges);
}

const kMirrored = '()<>[]{}';
const kOpening = { '(': '(', ')': '(', '<': '<', '>': '<', '[': '[', ']': '[', '{': '{', '}': '{' };
const kClosing = { '(': ')', ')': ')', '<': '>', '>': '>', '[': ']', ']': ']', '{': '}', '}': '}' };

// The characters of a run in the order they are seen, each sign as drawn;
// null when a sign's glyph cannot be told.
function seen(chars, glyphs) {
  let clear = true;
  const out = chars.slice().sort((a, b) => a.x - b.x).map(({ k, c }) => {
    if (!kOpening[c]) return c;
    if (glyphs[k] === undefined || glyphs[k] === null) clear = false;
    return glyphs[k] ? kOpening[c] : kClosing[c];
  });
  return clear ? out.join('') : null;
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const screen = screenTexts();
  const chromium = await launchChromium(['--headless']);
  const page = await chromium.context.newPage();
  const checked = { spans: 0, quotes: 0 };
  try {
    for (const name of ['guide.he.md', 'guide.en.md']) {
      const md = path.join(guidesDir, name);
      const body = execFileSync('cmark-gfm', ['--unsafe', '-e', 'table', '-e', 'autolink', '-e', 'tagfilter', md],
                                { encoding: 'utf8' });
      const html = `<!DOCTYPE html><meta charset="utf-8"><style>body { font: 16px "DejaVu Sans"; margin: 1em; }
        code { font-family: "DejaVu Sans Mono"; }</style><body>${body}</body>`;
      const base = path.join(outDir, name.replace(/\.md$/, ''));
      fs.writeFileSync(base + '.html', html);
      await page.setViewportSize({ width: 900, height: 700 });
      await page.setContent(html);
      const picture = await page.screenshot({ path: base + '.png', fullPage: true });
      const shot = readPng(picture);
      const glyphs = {};
      for (const [k, b] of Object.entries(await page.evaluate(signBoxes, kMirrored))) glyphs[k] = opensRight(shot, b);
      // One line a block: the order of a line is the order of what it holds.
      await page.addStyleTag({ content: 'p, li, td, th, h1, h2, h3, h4 { white-space: nowrap; }' });
      const measured = await page.evaluate(measure);
      const spans = measured.spans.map((s) => ({ text: s.text, seen: seen(s.chars, glyphs) }));
      const quotes = measured.quotes.map((q) => (q.unpaired ? q : { text: q.text, seen: seen(q.chars, glyphs) }));
      for (const s of spans) {
        if (kHebrew.test(s.text)) {
          fail(`${name}: Hebrew inside a left-to-right span: ${s.text}`);
          continue;
        }
        const want = s.text.replace(/\s+/g, ' ').trim();
        const got = s.seen === null ? null : s.seen.replace(/\s+/g, ' ').trim();
        if (got !== want) fail(`${name}: ${JSON.stringify(want)} reads ${got === null ? 'unclearly' : JSON.stringify(got)}`);
      }
      for (const q of quotes) {
        if (q.unpaired) {
          fail(`${name}: a quotation mark without its pair in: ${q.text.slice(0, 80)}`);
          continue;
        }
        if (!kHebrew.test(q.text)) continue;
        const logical = q.text.replace(/\s+/g, ' ').trim();
        if (pageWords.includes(logical)) continue;
        const seenShape = q.seen === null ? null : shape(q.seen);
        if (seenShape === null || !screen.some((s) => s.includes(seenShape)))
          fail(`${name}: "${logical}" is seen as "${q.seen}", which no screen shows`);
      }
      checked.spans += spans.length;
      checked.quotes += quotes.length;
    }
  } finally {
    await chromium.close();
  }
  console.log(`guide: ${checked.spans} code spans and isolates, ${checked.quotes} quotes; pictures in ${outDir}`);
}

run('guide', main);
