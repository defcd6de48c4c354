// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

'use strict';
// The browser build in a real browser: headless Chromium loads kalvo.html
// from a local web server, and the keys go in as a child would type them.
// The fixed screens must match the headless golden images pixel for pixel;
// each exercise is read off its counting pictures, answered once right and
// once wrong, and the program's own trace tells how each was judged.
//   node browser_test.js SITE_DIR GOLDEN_DIR OUT_DIR
// Prints the figures of the run (load time, sizes, CPU); exits 1 on failure.
const { chromium } = require('playwright-core');
const fs = require('fs');
const { fail, failures, sleep, serve, siteSize, screens, waitForBlocks, trace, traceKeys, codes, cpuOver,
        openCorner, download, finish, listen, peakOver } = require('./kit');

const [siteDir, goldenDir, outDir] = process.argv.slice(2);
const expectScreen = screens(goldenDir, outDir);

async function typeKeys(page, keys) {
  for (const k of keys) await page.keyboard.press(k);
}

// One key of a layout that playwright's keyboard does not know.
async function layoutKey(cdp, key, shift = false) {
  const shiftKey = { key: 'Shift', code: 'ShiftLeft', windowsVirtualKeyCode: 16 };
  const send = (type, k, extra = {}) => cdp.send('Input.dispatchKeyEvent', { type, ...k, ...extra });
  if (shift) await send('rawKeyDown', shiftKey, { modifiers: 8 });
  await send('keyDown', key, { text: key.key, modifiers: shift ? 8 : 0 });
  await send('keyUp', key, { modifiers: shift ? 8 : 0 });
  if (shift) await send('keyUp', shiftKey);
}

// The record of the two answers in the page's storage, the corner's
// report of it, its export as the desktop's file, and, with the switch off,
// a third answer (wrong) that is not recorded. Returns the third sum.
async function checkRecord(page, sum1, sum2) {
  const stored = () => page.evaluate(async () => JSON.stringify(await (await import('./store.js')).records()));
  await openCorner(page);
  const frame = page.frameLocator('#report-frame');
  await frame.locator('svg.chart').first().waitFor({ timeout: 10000 });
  const charts = await frame.locator('svg.chart').evaluateAll((s) => s.map((e) => e.dataset.activity));
  if (JSON.stringify(charts) !== '["addition-practice"]') fail('the corner charts ' + charts);
  // The child's level row: level, answers, share right, left empty, left
  // the activity, too quick, and the typical time to answer: of two answers, the mean of their
  // seconds (from the export, below), to the tenth (half a tenth up).
  const cells = await frame.locator('section.child tr.item td').allTextContents();
  // Its keys stay in the view; the program sees none of them.
  await typeKeys(page, ['7']);

  await page.selectOption('#report-child', 'dana');
  const { name, text } = await download(page, '#export-one');
  if (name !== 'dana.tsv') fail('the export is named ' + name);
  const lines = text.split('\n');
  if (lines[0] !== '# kalvo answers, format 1' || !lines[1].startsWith('date\ttime\tchild'))
    fail('the exported record has no header: ' + JSON.stringify(text));
  const answers = lines.slice(2).filter((l) => l !== '').map((l) => l.split('\t'));
  const fields = answers.map((f) => [f[2], f[3], f[4], f[6], f[7], f[8]].join(' '));
  const want = [`dana addition-practice up-to-9 ${sum1} ${sum1} right`,
                `dana addition-practice up-to-9 ${sum2} ${sum2 + 1} wrong`];
  if (JSON.stringify(fields) !== JSON.stringify(want))
    fail(`the page recorded ${JSON.stringify(fields)}, not ${JSON.stringify(want)}`);
  if (!answers.every((f) => f.length === 10 && /^\d{4}-\d\d-\d\d$/.test(f[0]) && Number(f[9]) > 0))
    fail('recorded lines without their date or seconds: ' + JSON.stringify(answers));
  const tenths = answers.map((f) => Math.round(Number(f[9]) * 10));
  const median = Math.floor((tenths[0] + tenths[1] + 1) / 2);
  const time = median < 600 ? (median / 10).toFixed(1) : String(Math.floor((median + 5) / 10));
  // Left empty, left the activity and too quick: none of them.
  if (cells[1] !== '2' || cells[2] !== '50%' || cells.slice(3, 6).join() !== '0,0,0' ||
      cells[6].split(' ')[0] !== time)
    fail('the corner shows ' + cells.join(' ') + ', not a typical time of ' + time);
  const before = await stored();

  await page.click('#record-switch');  // off
  await page.click('#corner-close');
  await typeKeys(page, ['Enter']);
  const q3 = await waitForBlocks(page, (b) => b.first > 0 && b.second > 0 && b.result === 0, 'third');
  const sum3 = q3.first + q3.second;
  await typeKeys(page, [...String(sum3 + 1), 'Enter']);
  await waitForBlocks(page, (b) => b.result > 0, 'third answer');
  if ((await stored()) !== before) fail('an answer was recorded with the record switched off');
  return sum3;
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const { server, origin } = await serve(siteDir);
  const url = `${origin}/kalvo.html?--trace=/trace.txt&child=dana`;
  const browser = await chromium.launch({
    executablePath: process.env.KALVO_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox'],
  });
  // A desktop with a keyboard, in English: the page's words are English.
  const page = await browser.newPage({ viewport: { width: 1400, height: 1100 }, acceptDownloads: true,
                                       locale: 'en-US' });
  const console_ = [];
  page.on('console', (m) => console_.push(m.text()));
  page.on('pageerror', (e) => fail('page error: ' + e.message));
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');

  try {
    const loadStart = Date.now();
    await page.goto(url);
    const waited = await expectScreen(page, 'sound_choice');
    const loadMs = waited < 0 ? -1 : Date.now() - loadStart;

    // The page scales the screen in whole steps: 2 in this viewport.
    const size = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return [c.clientWidth, c.clientHeight, getComputedStyle(document.body).backgroundColor];
    });
    if (size[0] !== 1280 || size[1] !== 960) fail('the screen is shown at ' + size.join(' x '));
    if (size[2] !== 'rgb(0, 0, 0)') fail('the page around the screen is ' + size[2]);

    // The sound card: its key also lets the page start its sound.
    await typeKeys(page, ['1']);
    await sleep(300);
    const state = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext &&
                                           Module.SDL2.audioContext.state);
    if (state !== 'running') fail('the sound did not start on the first key: ' + state);
    await listen(page);
    const audioOf = () => page.evaluate(() => [Module.SDL2.audio.scriptProcessorNode.bufferSize,
      Module.SDL2.audioContext.sampleRate, Module.SDL2.audioContext.baseLatency,
      Module.SDL2.audioContext.outputLatency, Module.SDL2.audioContext.state]);
    const [frames, rate, base, output] = await audioOf();

    await expectScreen(page, 'title');
    await expectScreen(page, 'main_menu');
    const withTune = await cpuOver(cdp, 5000);
    const tunePeak = await peakOver(page, 1000);
    if (!(tunePeak > 0.01)) fail('the tune is not heard at the main menu: peak ' + tunePeak);
    // While only the tune sounds the buffers are longer, in the same context.
    const [tuneFrames, , , , tuneState] = await audioOf();
    if (!(tuneFrames > frames) || tuneState !== 'running')
      fail(`the tune plays in buffers of ${tuneFrames} frames, the sound ${tuneState}`);

    // Addition practice, range 1: one exercise right, then one wrong.
    await typeKeys(page, ['3', '2', '1']);
    const q1 = await waitForBlocks(page, (b) => b.first > 0 && b.second > 0 && b.result === 0, 'first');
    const sum1 = q1.first + q1.second;
    await typeKeys(page, [...String(sum1), 'Enter']);
    const a1 = await waitForBlocks(page, (b) => b.result > 0, 'first answer');
    if (a1.result !== sum1) fail(`the first sum shows ${a1.result} pictures, not ${sum1}`);
    await typeKeys(page, ['Enter']);
    const q2 = await waitForBlocks(page, (b) => b.first > 0 && b.second > 0 && b.result === 0, 'second');
    const sum2 = q2.first + q2.second;
    await typeKeys(page, [...String(sum2 + 1), 'Enter']);
    await waitForBlocks(page, (b) => b.result > 0, 'second answer');
    const third = await checkRecord(page, sum1, sum2);
    await typeKeys(page, ['Escape', 'Escape']);

    await expectScreen(page, 'main_menu');
    const quiet = await cpuOver(cdp, 5000);
    const quietPeak = await peakOver(page, 1000);
    if (quietPeak !== 0) fail('the tune goes on after the first key at the menu: peak ' + quietPeak);
    const [framesAfter] = await audioOf();
    if (framesAfter !== frames) fail(`after the tune the buffers are ${framesAfter} frames, not ${frames}`);

    // F11 makes the page full screen, still in whole steps, and back; the
    // program never sees the key.
    await typeKeys(page, ['F11']);
    await page.waitForFunction(() => document.fullscreenElement != null, null, { timeout: 5000 });
    await sleep(300);
    const full = await page.evaluate(() => [document.getElementById('canvas').clientWidth,
                                           window.innerWidth, window.innerHeight]);
    const fullScale = Math.max(1, Math.floor(Math.min(full[1] / 640, full[2] / 480)));
    if (full[0] !== 640 * fullScale) fail(`full screen shows the screen ${full[0]} wide in ${full[1]} x ${full[2]}`);
    await typeKeys(page, ['F11']);
    await page.waitForFunction(() => document.fullscreenElement == null, null, { timeout: 5000 });

    // A letter of a Hebrew layout reaches the program as its CP862 code
    // (alef, 128); the main menu takes neither letters nor signs and stays.
    // On the Israeli layout T types alef; ',' types tav and, with Shift, a
    // mirrored '>': the sign key types ',' and '<' by position, as on the
    // desktop.
    await layoutKey(cdp, { key: '\u05d0', code: 'KeyT', windowsVirtualKeyCode: 84 });
    await layoutKey(cdp, { key: '\u05ea', code: 'Comma', windowsVirtualKeyCode: 188 });
    await layoutKey(cdp, { key: '>', code: 'Comma', windowsVirtualKeyCode: 188 }, true);
    await sleep(300);
    await expectScreen(page, 'main_menu');
    await typeKeys(page, ['Escape']);
    await page.waitForFunction(() => document.body.dataset.state === 'ended', null, { timeout: 10000 });
    const ended = await page.evaluate(() => [document.body.dataset.exitCode,
                                            document.getElementById('message-text').textContent,
                                            getComputedStyle(document.getElementById('again')).display]);
    if (ended[0] !== '0') fail('the program ended with code ' + ended[0]);
    if (!/ended/.test(ended[1]) || ended[2] === 'none') fail('the page does not offer to start again');

    // The program's trace: the keys as typed, the praise (its first beep at
    // 204 Hz) once and the correction (404 Hz) once.
    const lines = await trace(page);
    const count = (e) => lines.filter((l) => l === e).length;
    const keys = traceKeys(lines);
    const typed = codes(['1321', sum1, '\r\r', sum2 + 1, '\r\r', third + 1, '\r\x1b\x1b\u0080,<\x1b'].join(''));
    if (JSON.stringify(keys) !== JSON.stringify(typed)) fail(`keys ${keys} reached the program, not ${typed}`);
    if (count('SOUND 204') !== 1) fail(`${count('SOUND 204')} praises`);
    if (count('SOUND 404') !== 2) fail(`${count('SOUND 404')} corrections`);
    if (!lines.includes('EXIT 0')) fail('the trace does not end with EXIT 0');

    const { files, served, gzipped, fastGzipped, copies } = siteSize(siteDir);
    console.log(`page load to the sound question: ${loadMs} ms`);
    console.log(`files served: ${files.join(', ')}: ${(served / 1024).toFixed(0)} KiB ` +
                `(${(gzipped / 1024).toFixed(0)} KiB gzipped at its best, ${(fastGzipped / 1024).toFixed(0)} KiB ` +
                `at level 1; ${(copies / 1024).toFixed(0)} KiB as the compressed copies beside them)`);
    console.log(`audio: ${frames} frames a callback (${tuneFrames} with the tune) at ${rate} Hz ` +
                `(${(1000 * frames / rate).toFixed(1)} ms), ` +
                `base latency ${(1000 * base).toFixed(1)} ms, output latency ${(1000 * (output || 0)).toFixed(1)} ms`);
    console.log(`loudest sample at the main menu: ${tunePeak.toFixed(3)} with the tune, ${quietPeak} after it`);
    console.log(`CPU at the main menu with the tune: page ${withTune.page.toFixed(1)}%, ` +
                `browser ${withTune.browser.toFixed(1)}%`);
    console.log(`CPU at the main menu after it: page ${quiet.page.toFixed(1)}%, ` +
                `browser ${quiet.browser.toFixed(1)}%`);
  } catch (e) {
    fail(e.stack || String(e));
  } finally {
    if (failures.length) console.error('page console:\n  ' + console_.join('\n  '));
    await browser.close();
    server.close();
  }
  finish('browser test');
}

main();
