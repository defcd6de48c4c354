// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

'use strict';
// Makes the guide's pictures of the page in headless Chromium, one for each
// line of a list of page states (docs/shots/page.states says how a line
// reads): the site served from 127.0.0.1 with the report pages beside it, a
// touch screen of the line's size and language, the line's steps, and then
// the viewport as NAME.png. tools/make_guide_shots.sh --page runs it.
// The files a line names (class:FILE, gather:FILE, style:FILE) are beside
// the list.
//   node make_page_shots.js SITE_DIR REPORT_DIR STATES GOLDEN_DIR OUT_DIR [TEXT_DIR]
// REPORT_DIR holds report-he.html and report-en.html. With TEXT_DIR it also
// writes there, as NAME.png, where the picture shows the page's words
// (white) and where not (black); the program's screen is never words.
const { chromium } = require('playwright-core');
const fs = require('fs');
const path = require('path');
const { serve, waitForScreen, golden } = require('../tests/web/page_kit');
const { openCorner } = require('../tests/web/kit');
const { readPng, writePng } = require('../tests/web/png');

const [siteDir, reportDir, statesFile, goldenDir, outDir, textDir] = process.argv.slice(2);
const shotsDir = path.dirname(path.resolve(statesFile));
const kStep = /^(?:(tap|click|screen|class|gather|fill|style):(.+)|(corner))$/;

// The lines of the list, each as { name, width, height, locale, opens, classFile, steps }.
function readStates(file) {
  const states = [];
  fs.readFileSync(file, 'utf8').split('\n').forEach((text, i) => {
    const words = text.replace(/#.*/, '').trim().split(/\s+/).filter(Boolean);
    if (!words.length) return;
    const size = /^(\d+)x(\d+)$/.exec(words[1] || '');
    if (words.length < 4 || !/^[a-z0-9_]+$/.test(words[0]) || !size)
      throw new Error(`${file}:${i + 1}: a line is NAME WIDTHxHEIGHT LOCALE OPENS STEP...`);
    const at = `${file}:${i + 1}`;
    let classFile = null;
    const steps = [];
    for (const w of words.slice(4)) {
      const m = kStep.exec(w);
      if (!m) throw new Error(`${at}: "${w}" is not tap:KEY, click:BUTTON, screen:NAME, class:FILE, ` +
                              'corner, fill:ID=VALUE, gather:FILE or style:FILE');
      const kind = m[1] || m[3], what = m[2];
      if ((kind === 'class' || kind === 'gather' || kind === 'style') && !fs.existsSync(path.join(shotsDir, what)))
        throw new Error(`${at}: no ${what} beside ${file}`);
      if (kind === 'fill' && !/^[a-z0-9-]+=/.test(what)) throw new Error(`${at}: "${w}" is not fill:ID=VALUE`);
      if (kind === 'class') classFile = path.join(shotsDir, what);
      else steps.push({ kind, what: kind === 'click' ? what.replace(/_/g, ' ') : what });
    }
    if (classFile && words[3] === 'report') throw new Error(`${at}: a report page takes no class list`);
    states.push({ name: words[0], width: Number(size[1]), height: Number(size[2]), locale: words[2],
                  opens: words[3], classFile, steps });
  });
  return states;
}

async function step(page, s, where) {
  if (s.kind === 'tap') {
    await page.locator('#keypad').getByRole('button', { name: s.what, exact: true }).tap();
  } else if (s.kind === 'click') {
    await page.getByRole('button', { name: s.what, exact: true }).click();
  } else if (s.kind === 'corner') {
    // Held by touch, and the question the page asks answered.
    await openCorner(page, { touch: true });
  } else if (s.kind === 'fill') {
    const [, id, value] = /^([^=]+)=(.*)$/.exec(s.what);
    await page.fill(`#${id}`, value.replace(/_/g, ' '));
    await page.locator(`#${id}`).blur();
  } else if (s.kind === 'style') {
    // A style sheet added to the page, as another version of it might look.
    await page.addStyleTag({ content: fs.readFileSync(path.join(shotsDir, s.what), 'utf8') });
  } else if (s.kind === 'gather') {
    // The file handed to the corner's gathering, and its report shown.
    await page.setInputFiles('#gather-files', path.join(shotsDir, s.what));
    await page.waitForFunction(() => document.getElementById('gathered').textContent !== '', null,
                               { timeout: 10000 });
    await page.frameLocator('#report-frame').locator('section.child').first().waitFor({ timeout: 10000 })
      .catch(() => { throw new Error(`${where}: the corner reported no child of ${s.what}`); });
  } else {
    const { diff } = await waitForScreen(page, golden(goldenDir, s.what));
    if (diff !== 0) throw new Error(`${where}: the screen never showed ${s.what} (${diff} pixels differ)`);
  }
}

// Makes the words of a frame's page transparent and leaves all else as it
// was: borders, outlines and shapes whose colour was the text's keep it.
function hideWords() {
  const kept = ['border-top-color', 'border-right-color', 'border-bottom-color', 'border-left-color',
                'outline-color', 'box-shadow', 'column-rule-color'];
  for (const el of document.querySelectorAll('*')) {
    const style = getComputedStyle(el);
    const own = el instanceof SVGElement && !(el instanceof SVGTextContentElement) ? ['fill', 'stroke'] : [];
    for (const p of [...kept, ...own]) el.style.setProperty(p, style.getPropertyValue(p), 'important');
  }
  const sheet = document.createElement('style');
  sheet.textContent = '*, *::before, *::after, *::marker, *::placeholder { color: transparent !important; ' +
    '-webkit-text-fill-color: transparent !important; text-shadow: none !important; ' +
    'text-decoration-color: transparent !important; caret-color: transparent !important; } ' +
    'text, tspan, textPath { fill: transparent !important; stroke: transparent !important; }';
  document.head.appendChild(sheet);
}

const nextFrames = (page) =>
  page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

// Where the page shows words: the pixels that change when its words are
// made transparent, but for those where the program's screen is on top.
async function wordMask(page, picture) {
  for (const frame of page.frames()) await frame.evaluate(hideWords);
  await nextFrames(page);
  const bare = readPng(await page.screenshot({ animations: 'disabled' }));
  const shown = readPng(picture);
  const changed = [];
  for (let i = 0; i < shown.rgb.length; ++i) if (shown.rgb[i] !== bare.rgb[i]) changed.push(i);
  const width = shown.width;
  const onScreen = await page.evaluate(({ changed, width }) => changed.map((i) => {
    const at = document.elementFromPoint(i % width + 0.5, Math.floor(i / width) + 0.5);
    return at !== null && at.tagName === 'CANVAS';
  }), { changed, width });
  const mask = { width, height: shown.height, rgb: new Uint32Array(shown.rgb.length) };
  changed.forEach((i, k) => { if (!onScreen[k]) mask.rgb[i] = 0xffffff; });
  return mask;
}

async function shoot(browser, origin, state) {
  const where = `${state.name}`;
  const context = await browser.newContext({ viewport: { width: state.width, height: state.height },
                                             locale: state.locale, hasTouch: true, isMobile: true });
  try {
    // The class list, as a class.txt beside the page on the server.
    if (state.classFile) {
      const text = fs.readFileSync(state.classFile);
      await context.route('**/class.txt', (route) =>
        route.fulfill({ status: 200, contentType: 'text/plain; charset=utf-8', body: text }));
    }
    const page = await context.newPage();
    // The day the corner's report says it was made: the record's last day,
    // whatever the day the pictures are made (the timers keep running).
    await page.clock.setFixedTime(new Date('2026-12-24T10:00:00'));
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    // The report page in the line's language.
    const report = `report-${state.locale.startsWith('he') ? 'he' : 'en'}.html`;
    await page.goto(`${origin}/${state.opens === 'report' ? report : state.opens}`);
    // The program running, or the children's choice of name before it.
    if (state.opens !== 'report')
      await page.waitForFunction(() => document.body.dataset.state === 'running' ||
                                       document.querySelector('#choice button') !== null, null, { timeout: 20000 });
    for (const s of state.steps) await step(page, s, where);
    // A tapped key shows as pressed until its touch ends, and the page lays
    // itself out again on the next frame.
    await nextFrames(page);
    if (errors.length) throw new Error(`${where}: page error: ${errors.join('; ')}`);
    const picture = await page.screenshot({ path: path.join(outDir, state.name + '.png'), animations: 'disabled' });
    if (textDir) fs.writeFileSync(path.join(textDir, state.name + '.png'), writePng(await wordMask(page, picture)));
  } finally {
    await context.close();
  }
}

async function main() {
  const states = readStates(statesFile);
  fs.mkdirSync(outDir, { recursive: true });
  if (textDir) fs.mkdirSync(textDir, { recursive: true });
  const reports = {};
  for (const lang of ['he', 'en'])
    reports[`report-${lang}.html`] = fs.readFileSync(path.join(reportDir, `report-${lang}.html`), 'utf8');
  const server = await serve(siteDir, reports);
  const origin = `http://127.0.0.1:${server.address().port}`;
  // Rastered in many threads and in parts, the rounded corners of the keys
  // came out a shade apart now and then (one or two levels, a few pixels);
  // in one thread, whole, on the CPU, they come out the same every time.
  const browser = await chromium.launch({
    executablePath: process.env.KALVO_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-gpu-rasterization', '--num-raster-threads=1',
           '--disable-partial-raster'],
  });
  try {
    for (const state of states) await shoot(browser, origin, state);
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`make_page_shots: ${states.length} pictures of the page in ${outDir}`);
}

main().catch((e) => {
  console.error('make_page_shots: ' + (e.message || e));
  process.exit(1);
});
