// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

'use strict';
// What the browser tests share: the local web server, the canvas read back
// and compared with the golden screens, the counting pictures read off it,
// the program's trace, and the browser's CPU.
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const pageKit = require('./page_kit');
const { readPng, writePng } = require('./png');

const kTypes = { ...pageKit.kTypes, '.png': 'image/png', '.webmanifest': 'application/manifest+json',
                 '.txt': 'text/plain; charset=utf-8' };

const failures = [];
function fail(message) {
  failures.push(message);
  console.error('FAIL: ' + message);
}

const { sleep } = pageKit;

// Serves the site's files from 127.0.0.1, which browsers count as a secure
// context, as service workers need, each as its compressed copy where the
// site has one. It counts the bytes it sends; while
// `offline` is set it drops every connection, as a network that is gone;
// `root` may change to another build's folder, and `files` ({ name: text })
// adds files beside the site's (a class list).
async function serve(dir) {
  const stats = { requests: 0, bytes: 0, notModified: 0, refused: [], offline: false, root: dir, files: {} };
  const server = http.createServer((req, res) => {
    if (stats.offline) {
      stats.refused.push(path.basename(req.url));
      req.socket.destroy();
      return;
    }
    const name = path.basename(new URL(req.url, 'http://x').pathname);
    if (Object.prototype.hasOwnProperty.call(stats.files, name)) {
      res.writeHead(200, { 'Content-Type': kTypes[path.extname(name)] || 'text/plain' });
      res.end(stats.files[name]);
      return;
    }
    const file = path.join(stats.root, name);
    if (!kTypes[path.extname(name)] || !fs.existsSync(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    // As a static server does: the compressed copy beside the file to a
    // browser that takes it (nginx's brotli_static and gzip_static), and a
    // file unchanged since the browser's copy is not sent again.
    const accepts = req.headers['accept-encoding'] || '';
    const copy = [['br', '.br'], ['gzip', '.gz']]
      .find(([coding, ext]) => new RegExp(`\\b${coding}\\b`).test(accepts) && fs.existsSync(file + ext));
    const sent = copy ? file + copy[1] : file;
    const st = fs.statSync(sent);
    const tag = `"${st.size}-${st.mtimeMs}${copy ? '-' + copy[0] : ''}"`;
    const headers = { 'Content-Type': kTypes[path.extname(name)], ETag: tag, Vary: 'Accept-Encoding' };
    if (copy) headers['Content-Encoding'] = copy[0];
    ++stats.requests;
    if (req.headers['if-none-match'] === tag) {
      ++stats.notModified;
      res.writeHead(304, { ETag: tag, Vary: 'Accept-Encoding' });
      res.end();
      return;
    }
    const data = fs.readFileSync(sent);
    stats.bytes += data.length;
    res.writeHead(200, { ...headers, 'Content-Length': data.length });
    res.end(data);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, stats, origin: `http://127.0.0.1:${server.address().port}` };
}

// The size of the site: its files, as a server compresses them as it sends
// them (gzip at its best, and at level 1, nginx's gzip_comp_level unless
// set), and as sent from the compressed copies beside them (the Brotli copy
// where there is one, else the gzip one, else the file).
function siteSize(dir) {
  let served = 0, gzipped = 0, fastGzipped = 0, copies = 0;
  const files = fs.readdirSync(dir).filter((f) => kTypes[path.extname(f)]);
  for (const f of files) {
    const file = path.join(dir, f);
    const data = fs.readFileSync(file);
    served += data.length;
    gzipped += zlib.gzipSync(data, { level: 9 }).length;
    fastGzipped += zlib.gzipSync(data, { level: 1 }).length;
    const copy = [file + '.br', file + '.gz', file].find((c) => fs.existsSync(c));
    copies += fs.statSync(copy).size;
  }
  return { files, served, gzipped, fastGzipped, copies };
}

// Makes the compressed copies that the site keeps beside `file` again, from
// the file as it is now (a build's file changed by a test).
function recompress(file) {
  const data = fs.readFileSync(file);
  if (fs.existsSync(file + '.gz')) fs.writeFileSync(file + '.gz', zlib.gzipSync(data, { level: 9 }));
  if (fs.existsSync(file + '.br')) fs.writeFileSync(file + '.br', zlib.brotliCompressSync(data));
}

// The canvas as 0xRRGGBB values; none while the program has yet to open
// its screen.
async function canvas(page) {
  const open = await page.evaluate(() => document.getElementById('canvas').width > 0);
  return open ? pageKit.canvas(page) : { width: 0, height: 0, rgb: new Uint32Array(0) };
}
const { differing } = pageKit;

// Screens compared with the golden images of GOLDEN_DIR; a canvas that never
// matches is written to OUT_DIR as NAME-actual.png (with a prefix where one
// test has many pages).
function screens(goldenDir, outDir) {
  return async function expectScreen(page, name, { timeoutMs = 20000, tag = '' } = {}) {
    const golden = readPng(fs.readFileSync(path.join(goldenDir, name + '.png')));
    const start = Date.now();
    let shot = null;
    while (Date.now() - start < timeoutMs) {
      shot = await canvas(page);
      if (differing(shot, golden) === 0) return Date.now() - start;
      await sleep(50);
    }
    const file = path.join(outDir, (tag ? tag + '-' : '') + name + '-actual.png');
    fs.writeFileSync(file, writePng(shot));
    fail(`${tag ? tag + ': ' : ''}the canvas never showed ${name} (${differing(shot, golden)} pixels differ; see ${file})`);
    return -1;
  };
}

// A counting picture stands at (63 * column, 63 * row) and fills the middle
// of its square; counts the pictures in `columns` columns from `firstColumn`.
function tiles(shot, firstColumn, columns, rows = 6) {
  let n = 0;
  for (let row = 0; row < rows; ++row)
    for (let c = firstColumn; c < firstColumn + columns; ++c) {
      let any = false;
      for (let y = 63 * row + 16; y < 63 * row + 48 && !any; ++y)
        for (let x = 63 * c + 16; x < 63 * c + 48 && !any; ++x) any = shot.rgb[y * shot.width + x] !== 0;
      n += any;
    }
  return n;
}

// An addition shows its blocks in columns 0-1, 3-4 and 6-9.
const additionBlocks = (s) => ({ first: tiles(s, 0, 2), second: tiles(s, 3, 2), result: tiles(s, 6, 4) });
// A relation in practice: up to four rows of four on the left and on the right.
const relationBlocks = (s) => ({ left: tiles(s, 0, 4, 4), right: tiles(s, 6, 4, 4) });

// Waits until the blocks that `read` finds satisfy `ready` and hold still.
async function waitForBlocks(page, ready, what, read = additionBlocks) {
  const start = Date.now();
  let last = null, steady = 0;
  while (Date.now() - start < 20000) {
    const b = read(await canvas(page));
    const same = last && JSON.stringify(b) === JSON.stringify(last);
    steady = same && ready(b) ? steady + 1 : 0;
    if (steady >= 3) return b;
    last = b;
    await sleep(100);
  }
  fail(`${what}: the exercise never showed (last blocks ${JSON.stringify(last)})`);
  return last;
}

// The program's trace, its lines without their times.
async function trace(page, file = '/trace.txt') {
  return (await page.evaluate((f) => Module.FS.readFile(f, { encoding: 'utf8' }), file))
    .split('\n').map((l) => l.replace(/^\S+ /, ''));
}
const traceKeys = (lines) => lines.filter((l) => l.startsWith('KEY ')).map((l) => Number(l.slice(4)));
const codes = (chars) => [...chars].map((c) => c.charCodeAt(0));

// The page's main thread (Chromium's own count of its tasks) and the whole
// browser (every process below this one, from the scheduler's count), over
// `ms` of wall time, as percentages of one core.
async function cpuOver(cdp, ms, rootPid = process.pid) {
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const t0 = await task(), p0 = pageKit.cpuNs(rootPid).all, w0 = Date.now();
  await sleep(ms);
  const t1 = await task(), p1 = pageKit.cpuNs(rootPid).all, wall = (Date.now() - w0) / 1000;
  // A process that ends between the two readings takes its time with it.
  return { page: (100 * (t1 - t0)) / wall, browser: Math.max(0, (100 * (p1 - p0)) / 1e9 / wall) };
}

// The grown-ups' corner, opened as a grown-up does: its button held for two
// seconds (by mouse, or by touch where `touch`), then the question answered.
async function openCorner(page, { touch = false } = {}) {
  const b = await page.locator('#corner-open').boundingBox();
  const at = { x: b.x + b.width / 2, y: b.y + b.height / 2 };
  if (touch) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
    await sleep(2300);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
  } else {
    await page.mouse.move(at.x, at.y);
    await page.mouse.down();
    await sleep(2300);
    await page.mouse.up();
  }
  await page.locator('#gate-answer').waitFor({ timeout: 5000 });
  const [, a, c] = /(\d+) × (\d+)/.exec(await page.textContent('#gate-question'));
  await page.fill('#gate-answer', String(a * c));
  await page.click('#gate-ok');
  await page.waitForFunction(() => document.getElementById('corner').dataset.state === 'open', null,
                             { timeout: 5000 });
}

// What a click on the corner's export button `selector` downloads: { name, text }.
async function download(page, selector) {
  const [d] = await Promise.all([page.waitForEvent('download', { timeout: 10000 }), page.click(selector)]);
  return { name: d.suggestedFilename(), text: fs.readFileSync(await d.path(), 'utf8') };
}

// Keeps `lines` ([{ child, text }], a line each) in the open page's store as
// the page keeps them, each of `children`'s header `header` once, in
// transactions of 50,000 lines.
async function keepLines(page, lines, children, header) {
  for (let at = 0; at < lines.length || at === 0; at += 50000) {
    await page.evaluate(([piece, children, header]) => new Promise((resolve, reject) => {
      const q = indexedDB.open('kalvo', 1);
      q.onupgradeneeded = () => {
        q.result.createObjectStore('lines', { autoIncrement: true });
        q.result.createObjectStore('children', { keyPath: 'child' });
        q.result.createObjectStore('moved');
      };
      q.onerror = () => reject(q.error);
      q.onsuccess = () => {
        const tx = q.result.transaction(['lines', 'children'], 'readwrite');
        for (const child of children) tx.objectStore('children').put({ child, header });
        for (const l of piece) tx.objectStore('lines').add(l);
        tx.oncomplete = () => { q.result.close(); resolve(); };
        tx.onabort = () => reject(tx.error);
      };
    }), [lines.slice(at, at + 50000), at === 0 ? children : [], header]);
  }
}

// Reports the failures; the process's exit code tells them too.
function finish(name) {
  if (failures.length) {
    console.error(`${name}: ${failures.length} failure(s)`);
    process.exit(1);
  }
  console.log(`${name}: passed`);
}

// Runs a test's async MAIN, then reports its failures; an error it throws
// fails the test too.
function run(name, main) {
  main().then(
    () => finish(name),
    (e) => {
      console.error(e);
      process.exit(1);
    });
}

const { listen, peakOver } = pageKit;

module.exports = { listen, peakOver, failures, fail, sleep, serve, siteSize, recompress, canvas, screens, tiles, additionBlocks,
                   relationBlocks, waitForBlocks, trace, traceKeys, codes, cpuOver, openCorner, download, keepLines, finish,
                   run };
