// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

'use strict';
// A hidden page sleeps: another tab brought to the front hides the page
// while the title tune plays and again while an answer's cursor blinks.
// Hidden, the sound is suspended, no timer fires and the program's clock
// stands still; shown again, the tune goes on, and a key typed then is
// taken and judged.
//   node rest_test.js SITE_DIR GOLDEN_DIR
const path = require('path');
const kit = require('./page_kit');

const [siteDir, goldenDir] = process.argv.slice(2);
const failures = [];

function fail(message) {
  failures.push(message);
  console.error('FAIL: ' + message);
}

async function expectScreen(page, name) {
  const { diff } = await kit.waitForScreen(page, kit.golden(goldenDir, name));
  if (diff !== 0) fail(`the page never showed ${name} (${diff} pixels differ)`);
}

// Counts the timer callbacks the page runs, whoever set them.
function countTimers() {
  window.kalvoTimers = 0;
  const setTimeout0 = window.setTimeout;
  window.setTimeout = function (f, ...rest) {
    return setTimeout0.call(window, function (...a) {
      ++window.kalvoTimers;
      return f.apply(this, a);
    }, ...rest);
  };
}

const { listen, peakOver } = kit;

async function soundState(page, want) {
  const end = Date.now() + 3000;
  let state;
  do {
    state = await page.evaluate(() => Module.SDL2.audioContext.state);
    if (state === want) return state;
    await kit.sleep(50);
  } while (Date.now() < end);
  return state;
}

// Hides the page behind another tab for `ms` and shows it again; checks
// that it slept meanwhile. Returns the program's clock before and after.
async function hideFor(page, context, ms, what) {
  const other = await context.newPage();
  await other.bringToFront();
  await kit.sleep(300);
  const state = await page.evaluate(() => document.visibilityState);
  if (state !== 'hidden') fail(`${what}: the page is ${state} behind another tab`);
  const sound = await soundState(page, 'suspended');
  if (sound !== 'suspended') fail(`${what}: the sound is ${sound} while the page is hidden`);
  const before = await page.evaluate(() => [Module.kalvoRest.now(), window.kalvoTimers]);
  await kit.sleep(ms);
  const after = await page.evaluate(() => [Module.kalvoRest.now(), window.kalvoTimers]);
  if (after[1] !== before[1]) fail(`${what}: ${after[1] - before[1]} timers fired while hidden`);
  if (after[0] !== before[0]) fail(`${what}: the program's clock ran ${after[0] - before[0]} ms while hidden`);
  await other.close();
  await page.bringToFront();
  await kit.sleep(300);
  const shown = await page.evaluate(() => [document.visibilityState, Module.kalvoRest.now()]);
  if (shown[0] !== 'visible') fail(`${what}: the page is ${shown[0]} when brought back`);
  // The clock goes on from where it stood, not from the time hidden.
  if (!(shown[1] - before[0] < ms / 2)) fail(`${what}: the program's clock jumped ${shown[1] - before[0]} ms`);
}

async function main() {
  const server = await kit.serve(siteDir);
  const chromium = await kit.launchChromium(['--headless']);
  const context = chromium.context;
  const page = context.pages()[0];
  page.on('pageerror', (e) => fail('page error: ' + e.message));
  await page.addInitScript(countTimers);
  const press = async (...keys) => { for (const k of keys) await page.keyboard.press(k); };
  try {
    await page.goto(`http://127.0.0.1:${server.address().port}/kalvo.html?--trace=/trace.txt`);
    await expectScreen(page, 'sound_choice');
    await press('1');
    await expectScreen(page, 'main_menu');
    await listen(page);
    if (!(await peakOver(page, 500) > 0.01)) fail('the tune is not heard before the page is hidden');

    await hideFor(page, context, 2000, 'the tune');
    const sound = await soundState(page, 'running');
    if (sound !== 'running') fail(`the sound is ${sound} when the page is shown again`);
    if (!(await peakOver(page, 1000) > 0.01)) fail('the tune does not go on when the page is shown again');

    // Keys after it are taken: a sub-menu, and back. The sub-menu waits
    // with nothing due, so only the key can wake it; this one is made by
    // the page's own script, as an on-screen key would make it.
    await press('5');
    await expectScreen(page, 'mul_menu');
    await kit.sleep(500);
    await page.evaluate(() => window.dispatchEvent(new KeyboardEvent('keydown', {
      key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true, cancelable: true })));
    await expectScreen(page, 'main_menu');

    // Addition practice; hidden while the cursor blinks, then a wrong
    // answer (two sets of pictures never make 1) is corrected.
    await press('3', '2', '1');
    await kit.sleep(2000);
    await hideFor(page, context, 2000, 'the blinking cursor');
    await press('1', 'Enter');
    // The sound rested while the cursor blinked; the correction wakes it.
    if (!(await peakOver(page, 3000) > 0.01)) fail('the correction is not heard');
    await press('Escape', 'Escape');
    await expectScreen(page, 'main_menu');
    await press('Escape');
    await page.waitForFunction(() => document.body.dataset.state === 'ended', null, { timeout: 10000 });

    const trace = (await page.evaluate(() => Module.FS.readFile('/trace.txt', { encoding: 'utf8' })))
      .split('\n').map((l) => l.replace(/^\S+ /, ''));
    const keys = trace.filter((l) => l.startsWith('KEY ')).map((l) => Number(l.slice(4)));
    const typed = [...'15\x1b321', '1', '\r', '\x1b', '\x1b', '\x1b'].map((c) => c.charCodeAt(0));
    if (JSON.stringify(keys) !== JSON.stringify(typed)) fail(`keys ${keys} reached the program, not ${typed}`);
    const count = (e) => trace.filter((l) => l === e).length;
    if (count('SOUND 404') !== 1 || count('SOUND 204') !== 0)
      fail(`the answer after the page was shown was not corrected once (${count('SOUND 404')} corrections, ` +
           `${count('SOUND 204')} praises)`);
  } catch (e) {
    fail(e.stack || String(e));
  } finally {
    await chromium.close();
    server.close();
  }
  if (failures.length) {
    console.error(`rest test: ${failures.length} failure(s)`);
    process.exit(1);
  }
  console.log('rest test: passed');
}

main();
