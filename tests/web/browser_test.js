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
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const { readPng, writePng } = require('./png');

const [siteDir, goldenDir, outDir] = process.argv.slice(2);
const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.data': 'application/octet-stream' };
const failures = [];

function fail(message) {
  failures.push(message);
  console.error('FAIL: ' + message);
}

function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = path.basename(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, name);
    if (!kTypes[path.extname(name)] || !fs.existsSync(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': kTypes[path.extname(name)] });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function canvas(page) {
  const b64 = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return [c.width, c.height, btoa(s)];
  });
  const [width, height] = b64;
  const rgba = Buffer.from(b64[2], 'base64');
  const rgb = new Uint32Array(width * height);
  for (let i = 0; i < rgb.length; ++i)
    rgb[i] = (rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2];
  return { width, height, rgb };
}

function differing(a, b) {
  if (a.width !== b.width || a.height !== b.height) return a.width * a.height;
  let n = 0;
  for (let i = 0; i < a.rgb.length; ++i) n += a.rgb[i] !== b.rgb[i];
  return n;
}

// Waits until the canvas shows the golden screen NAME; on a timeout the
// canvas is written out as NAME-actual.png. Returns the milliseconds waited.
async function expectScreen(page, name, timeoutMs = 20000) {
  const golden = readPng(fs.readFileSync(path.join(goldenDir, name + '.png')));
  const start = Date.now();
  let shot = null;
  while (Date.now() - start < timeoutMs) {
    shot = await canvas(page);
    if (differing(shot, golden) === 0) return Date.now() - start;
    await sleep(50);
  }
  const file = path.join(outDir, name + '-actual.png');
  fs.writeFileSync(file, writePng(shot));
  fail(`the canvas never showed ${name} (${differing(shot, golden)} pixels differ; see ${file})`);
  return -1;
}

// A counting picture stands at (63 * column, 63 * row) and fills the middle
// of its square; an addition shows its blocks in columns 0-1, 3-4 and 6-9.
function tiles(shot, firstColumn, columns) {
  let n = 0;
  for (let row = 0; row < 6; ++row)
    for (let c = firstColumn; c < firstColumn + columns; ++c) {
      let any = false;
      for (let y = 63 * row + 16; y < 63 * row + 48 && !any; ++y)
        for (let x = 63 * c + 16; x < 63 * c + 48 && !any; ++x) any = shot.rgb[y * shot.width + x] !== 0;
      n += any;
    }
  return n;
}

const additionBlocks = (s) => ({ first: tiles(s, 0, 2), second: tiles(s, 3, 2), result: tiles(s, 6, 4) });

// Waits until the exercise's blocks satisfy `ready` and hold still.
async function waitForBlocks(page, ready, what) {
  const start = Date.now();
  let last = null, steady = 0;
  while (Date.now() - start < 20000) {
    const b = additionBlocks(await canvas(page));
    const same = last && b.first === last.first && b.second === last.second && b.result === last.result;
    steady = same && ready(b) ? steady + 1 : 0;
    if (steady >= 3) return b;
    last = b;
    await sleep(100);
  }
  fail(`${what}: the exercise never showed (last blocks ${JSON.stringify(last)})`);
  return last;
}

// The loudest sample that reaches the speakers within `ms`.
async function peakOver(page, ms) {
  let peak = 0;
  for (const end = Date.now() + ms; Date.now() < end; await sleep(20))
    peak = Math.max(peak, await page.evaluate(() => window.kalvoPeak()));
  return peak;
}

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

// CPU seconds of the whole browser (every process it started) and of the
// page's main thread, over `ms` of wall time, as percentages of one core.
function processTreeTicks(rootPid) {
  const parents = new Map(), ticks = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch (e) {
      // The process ended while the list was read.
    }
  }
  let total = 0;
  for (const [pid, t] of ticks) {
    if (pid === rootPid) continue;
    for (let p = pid; p > 1; p = parents.get(p) || 0)
      if (p === rootPid) {
        total += t;
        break;
      }
  }
  return total;
}

async function cpuOver(page, cdp, rootPid, ms) {
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const t0 = await task(), p0 = processTreeTicks(rootPid), w0 = Date.now();
  await sleep(ms);
  const t1 = await task(), p1 = processTreeTicks(rootPid), wall = (Date.now() - w0) / 1000;
  return { page: (100 * (t1 - t0)) / wall, browser: (100 * (p1 - p0)) / 100 / wall };
}

// The record of the two answers in the page's storage, the progress view's
// report of it, its export as the desktop's file, and, with the switch off,
// a third answer (wrong) that is not recorded. Returns the third sum.
async function checkRecord(page, sum1, sum2) {
  const stored = () => page.evaluate(() => localStorage.getItem('kalvo.record.dana'));
  const text = await stored();
  const lines = (text || '').split('\n');
  if (lines[0] !== '# kalvo answers, format 1' || !lines[1].startsWith('date\ttime\tchild'))
    fail('the stored record has no header: ' + JSON.stringify(text));
  const answers = lines.slice(2).filter((l) => l !== '').map((l) => l.split('\t'));
  const fields = answers.map((f) => [f[2], f[3], f[4], f[6], f[7], f[8]].join(' '));
  const want = [`dana addition-practice up-to-9 ${sum1} ${sum1} right`,
                `dana addition-practice up-to-9 ${sum2} ${sum2 + 1} wrong`];
  if (JSON.stringify(fields) !== JSON.stringify(want))
    fail(`the page recorded ${JSON.stringify(fields)}, not ${JSON.stringify(want)}`);
  if (!answers.every((f) => f.length === 10 && /^\d{4}-\d\d-\d\d$/.test(f[0]) && Number(f[9]) > 0))
    fail('recorded lines without their date or seconds: ' + JSON.stringify(answers));

  await page.click('#progress-open');
  const frame = page.frameLocator('#progress-report');
  await frame.locator('svg.chart').first().waitFor({ timeout: 10000 });
  const charts = await frame.locator('svg.chart').evaluateAll((s) => s.map((e) => e.dataset.activity));
  if (JSON.stringify(charts) !== '["addition-practice"]') fail('the progress view charts ' + charts);
  const cells = await frame.locator('table td').allTextContents();
  if (cells[1] !== '2' || cells[2] !== '50%') fail('the progress view shows ' + cells.join(' '));
  // Its keys stay in the view; the program sees none of them.
  await typeKeys(page, ['7']);

  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#progress-export')]);
  if (download.suggestedFilename() !== 'dana.tsv') fail('the export is named ' + download.suggestedFilename());
  const exported = fs.readFileSync(await download.path(), 'utf8');
  if (exported !== text) fail('the export differs from the stored record');

  await page.click('#progress-record');  // off
  await page.click('#progress-close');
  await typeKeys(page, ['Enter']);
  const q3 = await waitForBlocks(page, (b) => b.first > 0 && b.second > 0 && b.result === 0, 'third');
  const sum3 = q3.first + q3.second;
  await typeKeys(page, [...String(sum3 + 1), 'Enter']);
  await waitForBlocks(page, (b) => b.result > 0, 'third answer');
  if ((await stored()) !== text) fail('an answer was recorded with the record switched off');
  return sum3;
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const server = await serve(siteDir);
  const url = `http://127.0.0.1:${server.address().port}/kalvo.html?--trace=/trace.txt&child=dana`;
  const browser = await chromium.launch({
    executablePath: process.env.KALVO_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox'],
  });
  // The browser's processes all descend from this one.
  const rootPid = process.pid;
  const page = await browser.newPage({ viewport: { width: 1400, height: 1100 }, acceptDownloads: true });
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
    const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext &&
                                           Module.SDL2.audioContext.state);
    if (audio !== 'running') fail('the sound did not start on the first key: ' + audio);
    // Listens to what the program sends to the speakers.
    await page.evaluate(() => {
      const analyser = Module.SDL2.audioContext.createAnalyser();
      Module.SDL2.audio.scriptProcessorNode.connect(analyser);
      const samples = new Float32Array(analyser.fftSize);
      window.kalvoAudio = [Module.SDL2.audio.scriptProcessorNode.bufferSize, analyser.context.sampleRate,
                           analyser.context.baseLatency, analyser.context.outputLatency];
      window.kalvoPeak = () => {
        analyser.getFloatTimeDomainData(samples);
        return samples.reduce((m, v) => Math.max(m, Math.abs(v)), 0);
      };
    });

    await expectScreen(page, 'title');
    await expectScreen(page, 'main_menu');
    const withTune = await cpuOver(page, cdp, rootPid, 5000);
    const tunePeak = await peakOver(page, 1000);
    if (!(tunePeak > 0.01)) fail('the tune is not heard at the main menu: peak ' + tunePeak);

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
    const quiet = await cpuOver(page, cdp, rootPid, 5000);
    const quietPeak = await peakOver(page, 1000);
    if (quietPeak !== 0) fail('the tune goes on after the first key at the menu: peak ' + quietPeak);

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
    const trace = (await page.evaluate(() => Module.FS.readFile('/trace.txt', { encoding: 'utf8' })))
      .split('\n').map((l) => l.replace(/^\S+ /, ''));
    const count = (e) => trace.filter((l) => l === e).length;
    const keys = trace.filter((l) => l.startsWith('KEY ')).map((l) => Number(l.slice(4)));
    const typed = [...'1321', ...String(sum1), '\r', '\r', ...String(sum2 + 1), '\r', '\r', ...String(third + 1),
                   '\r', '\x1b', '\x1b', '\u0080', ',', '<', '\x1b']
      .map((c) => c.charCodeAt(0));
    if (JSON.stringify(keys) !== JSON.stringify(typed)) fail(`keys ${keys} reached the program, not ${typed}`);
    if (count('SOUND 204') !== 1) fail(`${count('SOUND 204')} praises`);
    if (count('SOUND 404') !== 2) fail(`${count('SOUND 404')} corrections`);
    if (!trace.includes('EXIT 0')) fail('the trace does not end with EXIT 0');

    let served = 0, gzipped = 0;
    const files = fs.readdirSync(siteDir).filter((f) => kTypes[path.extname(f)]);
    for (const f of files) {
      const data = fs.readFileSync(path.join(siteDir, f));
      served += data.length;
      gzipped += zlib.gzipSync(data, { level: 9 }).length;
    }
    console.log(`page load to the sound question: ${loadMs} ms`);
    console.log(`files served: ${files.join(', ')}: ${(served / 1024).toFixed(0)} KiB ` +
                `(${(gzipped / 1024).toFixed(0)} KiB gzipped)`);
    const [frames, rate, base, output] = await page.evaluate(() => window.kalvoAudio);
    console.log(`audio: ${frames} frames a callback at ${rate} Hz (${(1000 * frames / rate).toFixed(1)} ms), ` +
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
  if (failures.length) {
    console.error(`browser test: ${failures.length} failure(s)`);
    process.exit(1);
  }
  console.log('browser test: passed');
}

main();
