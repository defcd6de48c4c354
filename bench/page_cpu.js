// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

'use strict';
// CPU of the page in a real Chromium window at the screens where the program
// waits, beside a static page with a canvas of the same size. Run through
// bench/page_cpu.sh, which starts the X server and finds playwright-core.
//   node page_cpu.js SITE_DIR [SECONDS] [--probe] [--profile] [--threads] [--floors]
// --probe also counts, in the page, the timer callbacks (the program's
// wakes), the frames put on the canvas and the audio callbacks, with the
// time each kind took; --profile prints where the page's main thread spent
// its time at each screen (Chromium's sampling profiler); --threads the
// busiest threads of every kind of process; --floors first measures what
// Chromium itself costs for the wakes, frames and sound the program asks for.
const path = require('path');
const kit = require('../tests/web/page_kit');

const args = process.argv.slice(2);
const siteDir = args[0];
const seconds = Number(args.find((a, i) => i > 0 && /^\d+$/.test(a)) || 10);
const probe = args.includes('--probe'), profile = args.includes('--profile');
const threads = args.includes('--threads');
const goldenDir = path.join(__dirname, '..', 'tests', 'golden');

// A 640 x 480 canvas drawn once and shown at twice its size.
const staticPage = `<!doctype html><html><body style="margin:0;background:#000">
<canvas id="canvas" width="640" height="480" style="width:1280px;height:960px;image-rendering:pixelated"></canvas>
<script>const c = document.getElementById('canvas').getContext('2d');
c.fillStyle = '#0000aa'; c.fillRect(40, 40, 560, 400);</script></body></html>`;

// What Chromium itself costs for what the program asks of it (--floors):
// a page that only wakes on a 10 ms timer, one that also changes a 16 x 1
// line of its canvas every 20 ms (a blinking cursor's frames), and one that
// plays a tone through a ScriptProcessorNode of 1024 frames (SDL's sound).
function floorPage(script) {
  return `<!doctype html><html><body style="margin:0;background:#000">
<canvas id="canvas" width="640" height="480" style="width:1280px;height:960px;image-rendering:pixelated"></canvas>
<script>const c = document.getElementById('canvas').getContext('2d', { desynchronized: true });
c.fillStyle = '#0000aa'; c.fillRect(40, 40, 560, 400); let n = 0;
${script}</script></body></html>`;
}
const floors = {
  'timers.html': floorPage('(function tick() { setTimeout(tick, 10); })();'),
  'frames.html': floorPage(`(function tick() {
    if (++n % 2 === 0) { c.fillStyle = ['#55f', '#5f5', '#5ff', '#f55', '#f5f'][n % 5]; c.fillRect(300, 300, 16, 1); }
    setTimeout(tick, 10); })();`),
  'sound.html': floorPage(`window.addEventListener('keydown', () => {
    const a = new AudioContext(), p = a.createScriptProcessor(1024, 0, 1);
    p.onaudioprocess = (e) => { const d = e.outputBuffer.getChannelData(0);
      for (let i = 0; i < d.length; ++i) d[i] = 0.05 * Math.sin(++n * 0.06); };
    p.connect(a.destination); }, { once: true });`),
};

// Counts, in the page, what wakes it and what each wake costs.
function installProbe() {
  const p = { timers: 0, timerMs: 0, puts: 0, putMs: 0, audio: 0, audioMs: 0 };
  window.kalvoProbe = p;
  const setTimeout0 = window.setTimeout;
  window.setTimeout = function (f, ms, ...rest) {
    return setTimeout0.call(window, function (...a) {
      const t = performance.now();
      try { return f.apply(this, a); } finally { p.timers++; p.timerMs += performance.now() - t; }
    }, ms, ...rest);
  };
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...a) {
    const t = performance.now();
    try { return put.apply(this, a); } finally { p.puts++; p.putMs += performance.now() - t; }
  };
  const create = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function (...a) {
    const node = create.apply(this, a);
    let handler = null;
    Object.defineProperty(node, 'onaudioprocess', {
      get: () => handler,
      set: (f) => {
        handler = f;
        node.addEventListener('audioprocess', (e) => {
          const t = performance.now();
          try { if (f && handler === f) f(e); } finally { p.audio++; p.audioMs += performance.now() - t; }
        });
      },
    });
    return node;
  };
}

async function probeOf(page) {
  return probe ? page.evaluate(() => Object.assign({}, window.kalvoProbe)) : null;
}

function probeText(a, b, s) {
  if (!a) return '';
  const rate = (k) => ((b[k] - a[k]) / s).toFixed(0);
  const per = (n, ms) => (b[n] - a[n] ? ((b[ms] - a[ms]) / (b[n] - a[n])).toFixed(3) : '-');
  return `  wakes ${rate('timers')}/s (${per('timers', 'timerMs')} ms), frames ${rate('puts')}/s ` +
         `(${per('puts', 'putMs')} ms), audio ${rate('audio')}/s (${per('audio', 'audioMs')} ms)`;
}

// The functions that took most of the main thread's time, by self time.
function topOfProfile(prof, n = 8) {
  const self = new Map();
  const dt = (prof.endTime - prof.startTime) / prof.samples.length / 1000;  // ms a sample
  const byId = new Map(prof.nodes.map((x) => [x.id, x]));
  const hits = new Map();
  for (const id of prof.samples) hits.set(id, (hits.get(id) || 0) + 1);
  for (const [id, h] of hits) {
    const f = byId.get(id).callFrame;
    const name = (f.functionName || '(anonymous)') + (f.url ? ' ' + path.basename(f.url) : '');
    self.set(name, (self.get(name) || 0) + h * dt);
  }
  const wall = (prof.endTime - prof.startTime) / 1e6;
  return [...self].sort((a, b) => b[1] - a[1]).slice(0, n)
    .map(([k, ms]) => `      ${(ms / wall / 10).toFixed(3).padStart(7)}%  ${k}`).join('\n');
}

async function measure(name, page, cdp) {
  const a = await probeOf(page);
  if (profile && cdp) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await cdp.send('Profiler.start');
  }
  const cpu = await kit.cpuOver(process.pid, seconds * 1000);
  let prof = null;
  if (profile && cdp) prof = (await cdp.send('Profiler.stop')).profile;
  const b = await probeOf(page);
  const sound = await page.evaluate(() => window.Module && Module.SDL2 && Module.SDL2.audioContext &&
                                          Module.SDL2.audioContext.state);
  console.log(`${name.padEnd(38)} renderer ${cpu.renderer.toFixed(2).padStart(5)}%  ` +
              `browser ${cpu.all.toFixed(2).padStart(5)}%  ${sound ? 'sound ' + sound : ''}` +
              probeText(a, b, seconds));
  if (threads) {
    const top = Object.entries(cpu.threads).filter(([, v]) => v >= 0.05).sort((x, y) => y[1] - x[1]);
    console.log('      ' + top.map(([k, v]) => `${k} ${v.toFixed(2)}`).join(', '));
  }
  if (prof) console.log(topOfProfile(prof));
  return cpu;
}

// Software compositing, as on a machine without a GPU driver; the window
// leaves the page room for the screen at twice its size.
const launch = (more = []) =>
  kit.launchChromium(['--disable-gpu', '--window-size=1280,1180', '--window-position=0,0', ...more]);

async function screen(page, name) {
  const { diff } = await kit.waitForScreen(page, kit.golden(goldenDir, name));
  if (diff !== 0) throw new Error(`the page never showed ${name} (${diff} pixels differ)`);
}

async function main() {
  const server = await kit.serve(siteDir, { 'static.html': staticPage, ...floors });
  const base = `http://127.0.0.1:${server.address().port}/`;
  console.log(`% of one core over ${seconds} s`);

  let chromium = await launch();
  let page = chromium.context.pages()[0];
  await page.goto(base + 'static.html');
  await kit.sleep(2000);
  await measure('static page (baseline)', page, null);
  await chromium.close();
  for (const name of args.includes('--floors') ? Object.keys(floors) : []) {
    chromium = await launch();
    page = chromium.context.pages()[0];
    await page.goto(base + name);
    await page.keyboard.press('a');
    await kit.sleep(2000);
    await measure(`floor: ${name}`, page, null);
    await chromium.close();
  }

  // A browser that lets the page play without a key (an installed app, a
  // site it trusts with sound) starts the sound before the first key.
  // Playwright's evaluations count as the user's gestures, so until the
  // figures are taken the page is only read through ones that do not.
  chromium = await launch(['--autoplay-policy=no-user-gesture-required']);
  page = chromium.context.pages()[0];
  const quietCdp = await chromium.context.newCDPSession(page);
  const read = async (expression) => (await quietCdp.send('Runtime.evaluate',
    { expression, returnByValue: true, userGesture: false })).result.value;
  await page.goto(base + 'kalvo.html');
  await kit.sleep(4000);
  const before = await read('navigator.userActivation.hasBeenActive');
  const cpu = await kit.cpuOver(process.pid, seconds * 1000);
  const after = await read('[navigator.userActivation.hasBeenActive, Module.SDL2.audioContext.state]');
  console.log(`${'sound choice, sound allowed without a key'.padEnd(38)} renderer ` +
              `${cpu.renderer.toFixed(2).padStart(5)}%  browser ${cpu.all.toFixed(2).padStart(5)}%  ` +
              `sound ${after[1]}${before || after[0] ? '  (the page had a gesture)' : ''}`);
  await screen(page, 'sound_choice');
  await chromium.close();

  chromium = await launch();
  const context = chromium.context;
  page = context.pages()[0];
  if (probe) await page.addInitScript(installProbe);
  const cdp = await context.newCDPSession(page);
  page.on('pageerror', (e) => console.error('page error: ' + e.message));
  await page.goto(base + 'kalvo.html');
  await screen(page, 'sound_choice');
  const shown = await page.evaluate(() => [document.getElementById('canvas').clientWidth,
                                          document.getElementById('canvas').clientHeight]);
  console.log(`(the screen is shown at ${shown.join(' x ')})`);
  const press = async (...keys) => { for (const k of keys) await page.keyboard.press(k); };
  await kit.sleep(1000);
  await measure('sound choice', page, cdp);

  await press('1');
  await screen(page, 'main_menu');
  const tuneFrom = Date.now();
  await measure('main menu, the tune playing', page, cdp);
  // The tune plays on for as long as the menu waits.
  await kit.sleep(Math.max(0, tuneFrom + 30000 - Date.now()));
  await measure('main menu, the tune 30 s on', page, cdp);
  // A letter stops the tune; the menu stays.
  await press('x');
  // The page's sound rests after a second of silence, and the tab's sound
  // indicator goes out a few seconds later.
  await kit.sleep(5000);
  await measure('main menu, after the tune', page, cdp);
  await measure('main menu, 10 s later', page, cdp);
  await press('3');
  await kit.sleep(1500);
  await measure('sub-menu (addition)', page, cdp);
  await press('1', '1');
  await kit.sleep(3000);
  await measure('example, waiting for Enter', page, cdp);
  await press('Escape', 'Escape');
  await screen(page, 'main_menu');
  await press('3', '2', '1');
  await kit.sleep(3000);
  await measure('practice, the cursor blinking', page, cdp);

  // Another tab in front hides the page.
  const other = await context.newPage();
  await other.bringToFront();
  await kit.sleep(2000);
  const state = await page.evaluate(() => document.visibilityState);
  await measure(`hidden (${state}), the cursor blinking`, page, null);

  // A later visit: the browser keeps the program's code as its optimising
  // compiler left it, so the tune's first seconds no longer pay for that.
  await other.close();
  await page.bringToFront();
  await page.reload();
  await screen(page, 'sound_choice');
  await kit.sleep(1000);
  await press('1');
  await screen(page, 'main_menu');
  await measure('a later visit, the tune playing', page, cdp);
  await chromium.close();
  server.close();
}

main().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
