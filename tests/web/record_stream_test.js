// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The corner reads this device's records from the page's store in batches
// and hands them to the report a piece at a time. A record of three
// children whose lines are mixed as they were answered, longer than
// several batches and pieces, with a Hebrew name cut by a piece's end,
// its lines joined into a child's run an entry at the page's next start,
// gives the corner the report the desktop gives of each child's file; and
// one child's file gathered back here counts once, as the same file.
//   node tests/web/record_stream_test.js SITE_DIR KALVO
'use strict';
const { chromium } = require('playwright-core');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { fail, serve, openCorner, keepLines, finish } = require('./kit');

const [siteDir, kalvo] = process.argv.slice(2);
const kHeader =
  '# kalvo answers, format 1\ndate\ttime\tchild\tactivity\titem\texercise\texpected\ttyped\tresult\tseconds\n';
const kPiece = 1 << 20; // report_module.js's
const kWindow = 4096, kRunLines = 512; // line_runs.js's
const kChildren = ['נועה', 'Yossi', 'דנה'];
const kHebrew = 'נועה';

// 16,000 answers, a run of five of each child's in turn; `longer` of the
// first take their seconds a digit longer, which moves every later byte.
function answers(longer) {
  const lines = [];
  for (let n = 0; n < 16000; ++n) {
    const a = n % 9,
      b = (n * 7) % 9,
      right = n % 4 !== 0;
    const day = String(1 + (n % 20)).padStart(2, '0');
    lines.push({
      child: kChildren[Math.floor(n / 5) % 3],
      text:
        `2026-12-${day}\t1${n % 10}:${String(n % 60).padStart(2, '0')}:${String((n * 13) % 60).padStart(2, '0')}\t` +
        `${kChildren[Math.floor(n / 5) % 3]}\taddition-practice\tup-to-9\t${a}+${b}=\t${a + b}\t` +
        `${right ? a + b : a + b + 1}\t${right ? 'right' : 'wrong'}\t${n < longer ? '12.5' : '2.5'}\n`,
    });
  }
  return lines;
}

// The store's entries once joined, in their order: each whole window's
// lines a child's run of at most 512 an entry, at the key of its first
// line; the rest a line an entry, as they came. [[line]].
function keptEntries(lines) {
  const entries = [];
  let at = 0;
  for (; at + kWindow <= lines.length; at += kWindow) {
    const runs = new Map(), parts = [];
    lines.slice(at, at + kWindow).forEach((l, i) => {
      const run = runs.get(l.child);
      if (run && run.lines.length < kRunLines) return run.lines.push(l);
      runs.set(l.child, { first: i, lines: [l] });
      parts.push(runs.get(l.child));
    });
    entries.push(...parts.sort((a, b) => a.first - b.first).map((p) => p.lines));
  }
  return entries.concat(lines.slice(at).map((l) => [l]));
}

// The record whose first piece ends within a byte of the Hebrew name, as
// the corner hands over its one header and the lines in the order kept.
function cutRecord() {
  for (let longer = 0; longer < 2000; ++longer) {
    const lines = answers(longer);
    let at = Buffer.byteLength(kHeader);
    for (const l of keptEntries(lines).flat()) {
      const size = Buffer.byteLength(l.text);
      if (at + size > kPiece) {
        const name = at + Buffer.byteLength(l.text.slice(0, l.text.indexOf(kHebrew)));
        if (l.child === kHebrew && name < kPiece && kPiece < name + Buffer.byteLength(kHebrew) && (kPiece - name) % 2)
          return lines;
        break;
      }
      at += size;
    }
  }
  throw new Error('no record cuts the name');
}

async function main() {
  const lines = cutRecord();
  const { server, origin } = await serve(siteDir);
  const browser = await chromium.launch({ executablePath: process.env.KALVO_CHROMIUM || '/usr/bin/chromium',
                                          args: ['--no-sandbox'] });
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kalvo-stream-'));
  try {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, locale: 'en-US' });
    const page = await context.newPage();
    page.on('pageerror', (e) => fail(`page error: ${e.message}`));
    await page.goto(`${origin}/kalvo.html`);
    await page.waitForFunction(() => document.getElementById('corner-open') !== null);
    // Kept as the page keeps them: a line an entry, each child's header once.
    await keepLines(page, lines, kChildren, kHeader);
    await page.reload();
    await page.evaluate(async () => (await import('./store.js')).joined);
    const entries = await page.evaluate(() => new Promise((resolve, reject) => {
      const q = indexedDB.open('kalvo');
      q.onsuccess = () => {
        const count = q.result.transaction('lines').objectStore('lines').count();
        count.onsuccess = () => resolve(count.result);
        count.onerror = () => reject(count.error);
      };
    }));
    if (entries !== keptEntries(lines).length)
      fail(`the store keeps ${entries} entries once joined`);

    // The desktop's report of each child's own file, named as the desktop
    // names it, on the page's day.
    const [names, today] = await page.evaluate(async (children) => {
      const { fileName } = await import('./report_module.js');
      return [await Promise.all(children.map(fileName)), (await import('./corner_report.js')).today()];
    }, kChildren);
    const files = kChildren.map((child, i) => {
      const file = path.join(dir, names[i]);
      fs.writeFileSync(file, kHeader + lines.filter((l) => l.child === child).map((l) => l.text).join(''));
      return file;
    });
    const desktop = execFileSync(kalvo, ['--report', '--lang', 'en', ...files],
                                 { env: { ...process.env, KALVO_TODAY: today } }).toString('utf8');
    if (!/^3 files read, 16000 answers/m.test(desktop)) fail(`the desktop's report says\n${desktop}`);

    await openCorner(page);
    await page.frameLocator('#report-frame').locator('table.overview').waitFor({ timeout: 20000 });
    const corner = () => page.evaluate(async () => (await (await import('./corner_report.js')).makeReport('text')).output);
    const read = await corner();
    if (read !== desktop) fail(`the corner's report differs from the desktop's:\n${read}\n---\n${desktop}`);
    const choice = await page.$$eval('#report-child option', (o) => o.slice(1).map((e) => e.value));
    if (JSON.stringify(choice) !== JSON.stringify([...kChildren].sort()))
      fail(`the choice of child offers ${JSON.stringify(choice)}`);

    // The Hebrew child's file gathered back: the same file, counted once.
    await page.setInputFiles('#gather-files', [files[0]]);
    await page.waitForFunction(() => document.getElementById('gathered').textContent !== '');
    const again = await corner();
    if (again !== desktop) fail(`with the same file gathered the report differs:\n${again}\n---\n${desktop}`);
    // One line more is another file, read and counted.
    fs.appendFileSync(files[0], lines[0].text.replace('\t1', '\t0'));
    await page.setInputFiles('#gather-files', [files[0]]);
    await page.waitForFunction(() => /\b2\b/.test(document.getElementById('gathered').textContent));
    const more = await corner();
    const shared = lines.filter((l) => l.child === kHebrew).length;
    if (!new RegExp(`^4 files read, 16001 answers; ${shared} lines that two files share counted once`, 'm').test(more))
      fail(`with a changed file gathered the report says\n${more}`);
    await context.close();
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
  console.log('record stream test: 16000 answers of three children, read in batches and pieces as the desktop reads them');
}

main().then(() => finish('record stream test'), (e) => {
  fail(e.stack || String(e));
  finish('record stream test');
});
