// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

'use strict';
// What the page's tests and benchmarks share: a local web server for the
// site, the canvas as pixels, the golden screens, and the CPU time of the
// browser's processes read from /proc.
const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { readPng } = require('./png');

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
                 '.data': 'application/octet-stream' };

// Serves the files of `dir` by name, and `extra` ({ name: html }) beside them.
function serve(dir, extra = {}) {
  const server = http.createServer((req, res) => {
    const name = path.basename(new URL(req.url, 'http://x').pathname);
    if (extra[name] !== undefined) {
      res.writeHead(200, { 'Content-Type': 'text/html' });
      res.end(extra[name]);
      return;
    }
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

// The canvas as 0xRRGGBB values.
async function canvas(page) {
  const [width, height, b64] = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return [c.width, c.height, btoa(s)];
  });
  const rgba = Buffer.from(b64, 'base64');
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

function golden(goldenDir, name) {
  return readPng(fs.readFileSync(path.join(goldenDir, name + '.png')));
}

// Waits until the canvas shows `want`; returns the last canvas and how many
// of its pixels differ (0 when it showed).
async function waitForScreen(page, want, timeoutMs = 20000) {
  const start = Date.now();
  let shot = null, diff = -1;
  while (Date.now() - start < timeoutMs) {
    shot = await canvas(page);
    diff = differing(shot, want);
    if (diff === 0) break;
    await sleep(50);
  }
  return { shot, diff };
}

// Nanoseconds on a CPU of every thread of every process below `rootPid`,
// by kind: 'renderer' for the pages' processes, 'all' for every one.
function cpuNs(rootPid) {
  const parents = new Map(), own = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
      let ns = 0;
      const threads = {};
      for (const t of fs.readdirSync(`/proc/${entry}/task`)) {
        const tns = Number(fs.readFileSync(`/proc/${entry}/task/${t}/schedstat`, 'utf8').split(' ')[0]);
        const comm = fs.readFileSync(`/proc/${entry}/task/${t}/comm`, 'utf8').trim();
        threads[comm] = (threads[comm] || 0) + tns;
        ns += tns;
      }
      const cmd = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8');
      const type = (/--type=([a-z-]+)/.exec(cmd) || [null, 'browser'])[1];
      own.set(Number(entry), { ns, type, threads });
    } catch (e) {
      // The process ended while it was read.
    }
  }
  const sum = { renderer: 0, all: 0, threads: {} };
  for (const [pid, { ns, type, threads }] of own) {
    let p = parents.get(pid);
    while (p > 1 && p !== rootPid) p = parents.get(p) || 0;
    if (p !== rootPid || pid === rootPid) continue;
    sum.all += ns;
    if (type === 'renderer') sum.renderer += ns;
    for (const [name, tns] of Object.entries(threads)) {
      const key = type + '/' + name;
      sum.threads[key] = (sum.threads[key] || 0) + tns;
    }
  }
  return sum;
}

// Percent of one core over `ms` of wall time, of the renderers, of all, and
// of each kind of thread ('renderer/Compositor').
async function cpuOver(rootPid, ms) {
  const a = cpuNs(rootPid), w0 = process.hrtime.bigint();
  await sleep(ms);
  const b = cpuNs(rootPid), wall = Number(process.hrtime.bigint() - w0);
  const threads = {};
  for (const [k, ns] of Object.entries(b.threads)) threads[k] = (100 * (ns - (a.threads[k] || 0))) / wall;
  return { renderer: (100 * (b.renderer - a.renderer)) / wall, all: (100 * (b.all - a.all)) / wall, threads };
}

// Chromium as a person runs it: its own process with its own profile, and
// playwright attached without its defaults. Playwright's pages otherwise
// count as always shown (its focus emulation keeps them so), and a page
// must be hidden for real when another tab is brought to the front.
// Returns { browser, context, close }.
async function launchChromium(extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kalvo-chromium-'));
  const args = ['--no-sandbox', '--no-first-run', '--no-default-browser-check',
                '--remote-debugging-port=0', `--user-data-dir=${profile}`, ...extraArgs, 'about:blank'];
  const proc = spawn(process.env.KALVO_CHROMIUM || '/usr/bin/chromium', args,
                     { stdio: ['ignore', 'ignore', 'pipe'] });
  const endpoint = await new Promise((resolve, reject) => {
    let text = '';
    proc.stderr.on('data', (d) => {
      text += d;
      const m = /DevTools listening on (ws:\S+)/.exec(text);
      if (m) resolve(m[1]);
    });
    proc.on('exit', (code) => reject(new Error(`chromium ended (${code}): ${text}`)));
  });
  proc.stderr.resume();
  const { chromium } = require('playwright-core');
  const browser = await chromium.connectOverCDP(endpoint, { noDefaults: true });
  const close = async () => {
    await browser.close().catch(() => {});
    proc.kill();
    await new Promise((r) => (proc.exitCode !== null ? r() : proc.on('exit', r)));
    // The browser's helper processes end after it, and may still write
    // their last files into the profile meanwhile.
    const running = () => fs.readdirSync('/proc').some((p) => {
      try {
        return /^\d+$/.test(p) && fs.readFileSync(`/proc/${p}/cmdline`, 'utf8').includes(profile);
      } catch (e) {
        return false;
      }
    });
    for (const end = Date.now() + 10000; running() && Date.now() < end;) await sleep(100);
    try {
      fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    } catch (e) {
      console.warn(`the browser's profile ${profile} is left behind: ${e.message}`);
    }
  };
  return { browser, context: browser.contexts()[0], close };
}

// Listens to what the program sends to the speakers: the node SDL plays
// through, and the one it plays through after the sound opens again with
// other buffers (as it does while the tune plays).
async function listen(page) {
  await page.evaluate(() => {
    const analyser = Module.SDL2.audioContext.createAnalyser();
    const samples = new Float32Array(analyser.fftSize);
    let heard = null;
    window.kalvoPeak = () => {
      const node = Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode;
      if (node && node !== heard) {
        node.connect(analyser);
        heard = node;
      }
      analyser.getFloatTimeDomainData(samples);
      return samples.reduce((m, v) => Math.max(m, Math.abs(v)), 0);
    };
    window.kalvoPeak();
  });
}

// The loudest sample that reaches the speakers within `ms` (after listen).
async function peakOver(page, ms) {
  let peak = 0;
  for (const end = Date.now() + ms; Date.now() < end; await sleep(20))
    peak = Math.max(peak, await page.evaluate(() => window.kalvoPeak()));
  return peak;
}

module.exports = { launchChromium, kTypes, serve, sleep, canvas, differing, golden, waitForScreen, cpuNs, cpuOver,
                   listen, peakOver };
