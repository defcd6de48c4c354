// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The corner on a tablet with no desktop at hand: the report printed (only
// the report: the overview of a class of 35 on one A4 page, the overview
// alone if asked), saved as a page, and the overview as a workbook that
// Python's zipfile reads (its sheet right to left, the column names first
// with the filter on, numbers as numbers, names as text); the files
// gathered kept across visits, a file gathered again counted once; every
// file named after the device; and the time the page takes to make the
// workbook of 100,000 answers (a figure, never a pass or fail).
//   node tests/web/corner_outputs_test.js SITE_DIR OUT_DIR
const { chromium } = require('playwright-core');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { fail, serve, openCorner, finish } = require('./kit');

const [siteDir, outDir] = process.argv.slice(2);
const kHeader =
  '# kalvo answers, format 1\ndate\ttime\tchild\tactivity\titem\texercise\texpected\ttyped\tresult\tseconds\n';
const kActivities = ['addition-practice', 'subtraction-practice', 'missing-number', 'multiplication-practice'];
const figures = [];

function same(tag, got, want) {
  if (JSON.stringify(got) !== JSON.stringify(want))
    fail(`${tag}: ${JSON.stringify(got)}, not ${JSON.stringify(want)}`);
}

// `answers` lines for `children` children over the first days of January 2027.
function record(children, answers) {
  const lines = [kHeader];
  for (let n = 0; n < answers; ++n) {
    const a = n % 9,
      b = (n * 7) % 9,
      right = n % 3 !== 0;
    const day = String(1 + (n % 4)).padStart(2, '0');
    lines.push(
      `2027-01-${day}\t10:${String(n % 60).padStart(2, '0')}:${String(n % 59).padStart(2, '0')}\t` +
        `ילד ${1 + (n % children)}\t${kActivities[n % 4]}\tup-to-9\t${a}+${b}=\t${a + b}\t` +
        `${right ? a + b : a + b + 1}\t${right ? 'right' : 'wrong'}\t2.5\n`,
    );
  }
  return lines.join('');
}

async function downloadOf(page, selector) {
  const [d] = await Promise.all([page.waitForEvent('download', { timeout: 20000 }), page.click(selector)]);
  return { name: d.suggestedFilename(), bytes: fs.readFileSync(await d.path()) };
}

// The overview as the report's print layout lays it out on A4, alone: how
// many pages it prints on, and a picture of it.
async function printedOverview(browser, html, picture) {
  const page = await browser.newPage();
  await page.setContent(html.replace('<body>', '<body class="overview-only">'));
  const pdf = await page.pdf({ format: 'A4', preferCSSPageSize: true });
  const pages = (pdf.toString('latin1').match(/\/Type\s*\/Page[^s]/g) || []).length;
  // The printed page: A4 at 96 pixels an inch, its 12 mm margins included.
  await page.setViewportSize({ width: 794, height: 1123 });
  await page.emulateMedia({ media: 'print' });
  await page.addStyleTag({ content: 'body { padding: 12mm; box-sizing: border-box; }' });
  await page.screenshot({ path: picture, fullPage: true });
  await page.close();
  return pages;
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const { server, origin } = await serve(siteDir);
  const browser = await chromium.launch({
    executablePath: process.env.KALVO_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox'],
  });
  try {
    const context = await browser.newContext({
      viewport: { width: 800, height: 1280 },
      hasTouch: true,
      isMobile: true,
      locale: 'he-IL',
    });
    const page = await context.newPage();
    page.on('pageerror', (e) => fail(`page error: ${e.message}`));
    await page.goto(`${origin}/kalvo.html?child=${encodeURIComponent('ילד 1')}`);
    await openCorner(page, { touch: true });
    // A class of 35 on the corner's list, 30 of whom played on another tablet.
    const list = Array.from({ length: 35 }, (_, i) => `ילד ${i + 1}`);
    await page.fill('#class-list', list.join('\n'));
    await page.click('#class-save');
    const file = { name: 'tablet-a.tsv', mimeType: 'text/tab-separated-values', buffer: Buffer.from(record(30, 600)) };
    await page.setInputFiles('#gather-files', [file]);
    await page.waitForFunction(() => document.getElementById('gathered').textContent !== '');
    // Gathered again under another name: nothing more.
    await page.setInputFiles('#gather-files', [{ ...file, name: 'again.tsv' }]);
    // The device's name, as the share's field in the corner keeps it.
    await page.evaluate(() => localStorage.setItem('kalvo.device', 'tablet-2'));

    // The workbook, as Python's zipfile reads it.
    const book = await downloadOf(page, '#report-xlsx');
    if (!/^kalvo-tablet-2-\d{4}-\d\d-\d\d-\d{4}\.xlsx$/.test(book.name)) fail('the workbook is named ' + book.name);
    const bookPath = path.join(outDir, 'class.xlsx');
    fs.writeFileSync(bookPath, book.bytes);
    const cells = execFileSync('python3', [path.join(__dirname, '..', 'scripts', 'xlsx_cells.py'), bookPath], {
      encoding: 'utf8',
    }).split('\n');
    same('the sheet', cells.slice(0, 3), ['direction rtl', 'filter A1:W36', 'A1 text תלמיד/ה']);
    const cell = (ref) => cells.find((c) => c.startsWith(ref + ' ')) || `${ref} none`;
    same('the first rows', ['A2', 'D2', 'E2', 'H2', 'A32', 'C32', 'A36'].map(cell), [
      'A2 text ילד 1',
      'D2 number 10',
      'E2 number 0',
      'H2 date 46388',
      'A32 text ילד 31',
      'C32 text עוד לא תרגל/ה',
      'A36 text ילד 35',
    ]);
    if (cells.some((c) => / formula /.test(c))) fail('the workbook holds a formula');

    // The page saved, and printed: the report alone, from a frame of its own.
    const saved = await downloadOf(page, '#report-save');
    if (!/^kalvo-tablet-2-\d{4}-\d\d-\d\d-\d{4}\.html$/.test(saved.name)) fail('the page is named ' + saved.name);
    const html = saved.bytes.toString('utf8');
    if (!html.startsWith('<!DOCTYPE html>\n<!-- KALVO report -->\n')) fail('the saved page is no report');
    await page.evaluate(() => {
      const f = document.getElementById('print-frame');
      f.addEventListener('load', () =>
        f.contentWindow.addEventListener('beforeprint', () => (window.kalvoPrinted = f.contentDocument.title)),
      );
    });
    await page.check('#print-overview');
    await page.click('#report-print');
    await page.waitForFunction(() => window.kalvoPrinted !== undefined, null, { timeout: 10000 });
    same('what is printed', await page.evaluate(() => window.kalvoPrinted), 'KALVO: דוח ההתקדמות של הכיתה');
    same(
      'the printed frame',
      await page.evaluate(() => {
        const d = document.getElementById('print-frame').contentDocument;
        return [d.body.className, d.querySelectorAll('table.overview tbody tr').length];
      }),
      ['overview-only', 35],
    );
    const picture = path.join(outDir, 'overview-35-a4.png');
    same('the pages of the overview of 35', await printedOverview(browser, html, picture), 1);
    figures.push(`the A4 overview of 35 children: ${picture}`);

    // The gathered file, at the next visit: there still, and once.
    await page.reload();
    await openCorner(page, { touch: true });
    await page.waitForFunction(() => /נאסף קובץ אחד/.test(document.getElementById('gathered').textContent));
    await page.click('#report-show');
    const frame = page.frameLocator('#report-frame');
    await frame.locator('table.overview').waitFor({ timeout: 10000 });
    const summary = await frame.locator('body > p.note').last().textContent();
    // The file gathered twice is one file read.
    if (!summary.trim().startsWith('נקרא קובץ אחד,')) fail('the files read: ' + summary);
    // The source is offered in the corner, not under the screen.
    same('the source link', await page.evaluate(() => document.getElementById('source').closest('#corner') !== null), true);

    // The time to make the workbook of 100,000 answers (a class of 30).
    const ms = await page.evaluate(async (text) => {
      const { report } = await import('./report_module.js');
      const t0 = performance.now();
      await report([{ name: 'class.tsv', text }], { format: 'xlsx', lang: 'he', today: '2027-01-04' });
      return performance.now() - t0;
    }, record(30, 100000));
    figures.push(`the workbook of 100,000 answers in the page: ${ms.toFixed(0)} ms`);
    await context.close();
    for (const f of figures) console.log(f);
  } catch (e) {
    fail(e.stack || String(e));
  } finally {
    await browser.close();
    server.close();
  }
  finish('corner outputs test');
}

main();
