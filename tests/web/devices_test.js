// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

'use strict';
// The page on phones, tablets, Chromebooks and desktops, in headless
// Chromium. In a touch context of each size the layout is checked (the
// whole screen in view, no key over it, every key big enough for a finger)
// and a child plays by tapping the on-screen keys only: the sound choice,
// an addition answered right and one wrong, a relation answered with '<',
// Escape back to the menu; the program's trace tells what it got and how it
// judged. Then: the page kept for offline use opens and plays with the
// network gone; its manifests parse and their icons load; on a desktop
// without touch the keys stay hidden until their button, and a key tapped
// there reaches the program as the same key typed does; on a laptop with a
// touch screen they show at the first touch, and a held key is one key.
//   node devices_test.js SITE_DIR GOLDEN_DIR OUT_DIR
// Prints the figures (layout per viewport, load times, bytes served, CPU).
const { chromium } = require('playwright-core');
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const os = require('os');
const { fail, sleep, serve, canvas, screens, relationBlocks, waitForBlocks, trace, traceKeys, codes,
        cpuOver, recompress, finish } = require('./kit');

const [siteDir, goldenDir, outDir] = process.argv.slice(2);
const expectScreen = screens(goldenDir, outDir);

// Each size with the canvas the page must show there: the largest whole
// multiple of 640 x 480, else the largest 4:3 fraction, beside the keys.
const kViewports = [
  { width: 360, height: 640, canvas: [360, 270] },
  { width: 390, height: 844, canvas: [388, 291], turn: true, hint: true },
  { width: 844, height: 390, canvas: [520, 390] },
  { width: 768, height: 1024, canvas: [640, 480] },
  { width: 1024, height: 768, canvas: [640, 480] },
  { width: 1280, height: 800, canvas: [640, 480] },
  { width: 1920, height: 1080, canvas: [1280, 960] },
];
const kKeyNames = [...'0123456789<=>+-', 'Enter', 'Escape', 'Backspace', 'Left', 'Right'];
const kTouch = { hasTouch: true, isMobile: true, locale: 'he-IL' };
const figures = [];

async function layout(page) {
  return page.evaluate(() => {
    const box = (e) => {
      const b = e.getBoundingClientRect();
      return { x: b.left, y: b.top, w: b.width, h: b.height };
    };
    const c = document.getElementById('canvas');
    return {
      vw: window.innerWidth, vh: window.innerHeight,
      sw: document.documentElement.scrollWidth, sh: document.documentElement.scrollHeight,
      canvas: box(c), rendering: getComputedStyle(c).imageRendering,
      // The buttons and links of the page's lines.
      controls: [...document.querySelectorAll('header button, footer a')].map((e) => ({ id: e.id, ...box(e) })),
      keys: [...document.querySelectorAll('#keypad button')].map((b) => ({
        name: b.getAttribute('aria-label'), shown: b.getClientRects().length > 0, ...box(b) })),
      lang: document.documentElement.lang, dir: document.documentElement.dir,
      hint: document.getElementById('turn-hint').getClientRects().length > 0,
      // How Escape and a digit look: their label and their colours.
      looks: Object.fromEntries(['Escape', '5'].map((name) => {
        const b = document.querySelector(`#keypad button[aria-label="${name}"]`);
        const st = getComputedStyle(b);
        return [name, { label: b.textContent, colour: st.color, background: st.backgroundColor,
                        border: st.borderColor }];
      })),
    };
  });
}

// The new size reaches the page as a resize event; the page lays itself out
// again before it next draws.
async function turn(page, width, height) {
  await page.setViewportSize({ width, height });
  await page.waitForFunction(([w, h]) => window.innerWidth === w && window.innerHeight === h, [width, height]);
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
}

const overlap = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;

// The layout checks of one viewport; returns the figures for the report.
function checkLayout(tag, L, expected) {
  const c = L.canvas;
  const inside = (b) => b.x >= -0.5 && b.y >= -0.5 && b.x + b.w <= L.vw + 0.5 && b.y + b.h <= L.vh + 0.5;
  const beside = L.vw > L.vh;
  if (!inside(c)) fail(`${tag}: the canvas ${JSON.stringify(c)} is cut off in ${L.vw} x ${L.vh}`);
  if (expected && (c.w !== expected[0] || c.h !== expected[1]))
    fail(`${tag}: the canvas is ${c.w} x ${c.h}, not ${expected.join(' x ')}`);
  if (c.w * 3 !== c.h * 4) fail(`${tag}: the canvas ${c.w} x ${c.h} is not 4:3`);
  if (c.w > 640 && c.w % 640 !== 0) fail(`${tag}: the canvas ${c.w} wide is no whole multiple`);
  if (L.rendering !== 'pixelated') fail(`${tag}: the canvas is drawn ${L.rendering}`);
  if (L.sw > L.vw || L.sh > L.vh) fail(`${tag}: the page scrolls (${L.sw} x ${L.sh})`);
  if (!L.controls.some((e) => e.id === 'keys-toggle')) fail(`${tag}: there is no button for the keys`);
  for (const e of L.controls)
    if (!inside(e) || overlap(e, c) || L.keys.some((k) => k.shown && overlap(e, k)))
      fail(`${tag}: ${e.id} at ${e.x},${e.y} ${e.w} x ${e.h} lies over the screen or a key, or out of view`);
  const names = L.keys.map((k) => k.name);
  if (JSON.stringify([...names].sort()) !== JSON.stringify([...kKeyNames].sort()))
    fail(`${tag}: the keys are ${names}`);
  for (const k of L.keys) {
    const where = `${tag}: key ${k.name} at ${k.x},${k.y} ${k.w} x ${k.h}`;
    if (!k.shown || !inside(k)) fail(`${where} is not in view`);
    if (k.w < 48 || k.h < 48) fail(`${where} is smaller than 48 x 48`);
    if (overlap(k, c)) fail(`${where} lies over the canvas`);
    const placed = beside ? k.x >= c.x + c.w || k.x + k.w <= c.x : k.y >= c.y + c.h;
    if (!placed) fail(`${where} is not ${beside ? 'beside' : 'below'} the canvas`);
  }
  checkEscape(tag, L);
  const k = L.keys[0] || { w: 0, h: 0 };
  return `${L.vw} x ${L.vh}: scale ${(c.w / 640).toFixed(4)}, canvas ${c.w} x ${c.h}, ` +
         `keys ${k.w} x ${k.h} ${beside ? 'beside' : 'below'}`;
}

// Escape is labelled as the program's prompts name it, no larger and no
// brighter than a digit, and at least a key's width from every digit.
function checkEscape(tag, L) {
  const byName = (n) => L.keys.find((k) => k.name === n);
  const esc = byName('Escape'), digit = byName('5');
  if (!esc || !digit) return;
  const light = (css) => {
    const [r, g, b] = css.match(/[\d.]+/g).map(Number);
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const looks = L.looks.Escape, digitLooks = L.looks['5'];
  if (looks.label !== 'Esc') fail(`${tag}: the Escape key says "${looks.label}"`);
  if (esc.w > digit.w || esc.h > digit.h) fail(`${tag}: Escape is ${esc.w} x ${esc.h}, a digit ${digit.w} x ${digit.h}`);
  for (const part of ['colour', 'background', 'border'])
    if (light(looks[part]) > light(digitLooks[part]))
      fail(`${tag}: Escape's ${part} ${looks[part]} is brighter than a digit's ${digitLooks[part]}`);
  const apart = (a, b) => Math.max(b.x - (a.x + a.w), a.x - (b.x + b.w), b.y - (a.y + a.h), a.y - (b.y + b.h));
  for (const d of L.keys.filter((k) => /^\d$/.test(k.name)))
    if (apart(esc, d) < digit.w) fail(`${tag}: Escape is ${apart(esc, d)} px from the digit ${d.name}`);
}

const key = (page, name) => page.getByRole('button', { name, exact: true });
async function tap(page, names) {
  for (const n of names) await key(page, n).tap();
}

// The line under a relation exercise turns LightMagenta once it is judged.
async function waitForVerdictLine(page, tag) {
  const start = Date.now();
  while (Date.now() - start < 20000) {
    const s = await canvas(page);
    for (let y = 420; y < 444; ++y)
      for (let x = 213; x < 520; ++x)
        if (s.rgb[y * s.width + x] === 0xff55ff) return;
    await sleep(100);
  }
  fail(`${tag}: the relation was never judged`);
}

// An addition exercise answered by taps; returns the sum typed.
async function tapSum(page, right, tag) {
  const q = await waitForBlocks(page, (b) => b.first > 0 && b.second > 0 && b.result === 0, tag);
  const sum = q.first + q.second + (right ? 0 : 1);
  await tap(page, [...String(sum), 'Enter']);
  await waitForBlocks(page, (b) => b.result > 0, tag + ' answered');
  return sum;
}

async function waitEnded(page, tag) {
  await page.waitForFunction(() => document.body.dataset.state === 'ended', null, { timeout: 10000 })
    .catch(() => fail(`${tag}: the program did not end`));
}

// A page in a new browser context of its own (its own storage and service
// workers), closed after `fn`.
async function inContext(browser, tag, options, fn) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  page.on('pageerror', (e) => fail(`${tag}: page error: ${e.message}`));
  try {
    await fn(page, context);
  } finally {
    await context.close();
  }
}

// The program has ended and the page says so, offering to start again.
async function checkEnd(page, tag, message, again) {
  await waitEnded(page, tag);
  const ended = await page.evaluate(() => [document.getElementById('message-text').textContent,
                                          document.getElementById('again').textContent]);
  if (ended[0] !== message || ended[1] !== again) fail(`${tag}: the end screen says ${ended}`);
}

// The CPU the page takes over three seconds where it waits, for the report.
async function cpu(context, page, what) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const c = await cpuOver(cdp, 3000);
  figures.push(`${what}: page ${c.page.toFixed(1)}%, browser ${c.browser.toFixed(1)}%`);
}

// One touch device: layout, and a game played by taps alone.
async function playByTouch(browser, url, v) {
  const tag = `${v.width}x${v.height}`;
  const viewport = { width: v.width, height: v.height };
  await inContext(browser, tag, { ...kTouch, viewport }, async (page, context) => {
    const start = Date.now();
    await page.goto(url);
    await page.waitForFunction(() => document.body.dataset.state === 'running', null, { timeout: 20000 });
    await expectScreen(page, 'sound_choice', { tag });
    const loadMs = Date.now() - start;
    const L = await layout(page);
    if (L.lang !== 'he' || L.dir !== 'rtl') fail(`${tag}: the page is ${L.lang} ${L.dir}`);
    let line = checkLayout(tag, L, v.canvas);
    if (L.hint !== !!v.hint) fail(`${tag}: the hint to turn the device is ${L.hint ? 'shown' : 'not shown'}`);
    if (v.turn) {
      // Turned on its side and back: laid out again at once; the hint goes
      // while the device is turned.
      const turned = kViewports.find((t) => t.width === v.height && t.height === v.width);
      await turn(page, v.height, v.width);
      const T = await layout(page);
      line += `; turned: ${checkLayout(tag + ' turned', T, turned.canvas)}`;
      if (T.hint) fail(`${tag}: the hint to turn shows on the turned device`);
      await turn(page, v.width, v.height);
      checkLayout(tag + ' turned back', await layout(page), v.canvas);
    }
    if (v.hint) {
      // Closed, it stays closed, also when the page opens again.
      await page.getByRole('button', { name: 'סגירה', exact: true }).tap();
      if ((await layout(page)).hint) fail(`${tag}: the hint to turn stays when closed`);
      await page.reload();
      await page.waitForFunction(() => document.body.dataset.state === 'running', null, { timeout: 20000 });
      await expectScreen(page, 'sound_choice', { tag: tag + ' reopened' });
      const R = await layout(page);
      if (R.hint) fail(`${tag}: the closed hint to turn shows again when the page opens again`);
      checkLayout(tag + ' without the hint', R, v.canvas);
    }
    figures.push(`${line}; sound question after ${loadMs} ms`);

    // The sound card; the tap also lets the page start its sound.
    await tap(page, ['1']);
    await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext &&
                                     Module.SDL2.audioContext.state === 'running', null, { timeout: 3000 })
      .catch(() => fail(`${tag}: the sound did not start on the first tap`));
    await expectScreen(page, 'title', { tag });
    await expectScreen(page, 'main_menu', { tag });
    await tap(page, ['3', '2', '1']);
    if (v.cpu) {
      await waitForBlocks(page, (b) => b.first > 0 && b.second > 0, tag + ' first sum');
      await cpu(context, page, `${tag}: CPU at an addition's question`);
    }
    const sum1 = await tapSum(page, true, tag + ' first sum');
    await tap(page, ['Enter']);
    const sum2 = await tapSum(page, false, tag + ' second sum');
    await tap(page, ['Escape', 'Escape']);
    await expectScreen(page, 'main_menu', { tag });
    if (v.cpu) await cpu(context, page, `${tag}: CPU at the main menu after the tune`);

    // Relation practice, answered '<' whatever the groups: the trace tells
    // whether the program judged it as they say.
    await tap(page, ['2', '2']);
    const groups = await waitForBlocks(page, (b) => b.left > 0 && b.right > 0, tag + ' relation', relationBlocks);
    await tap(page, ['<']);
    await waitForVerdictLine(page, tag);
    await tap(page, ['Escape', 'Escape']);
    await expectScreen(page, 'main_menu', { tag });
    await tap(page, ['Escape']);
    await checkEnd(page, tag, 'KALVO הסתיימה.', 'התחלה מחדש');

    const lines = await trace(page);
    const less = groups.left < groups.right;
    const typed = codes(['1321', sum1, '\r\r', sum2, '\r\x1b\x1b22<\x1b\x1b\x1b'].join(''));
    if (JSON.stringify(traceKeys(lines)) !== JSON.stringify(typed))
      fail(`${tag}: keys ${traceKeys(lines)} reached the program, not ${typed}`);
    const count = (e) => lines.filter((l) => l === e).length;
    if (count('SOUND 204') !== 1 + less || count('SOUND 404') !== 2 - less)
      fail(`${tag}: ${count('SOUND 204')} praises and ${count('SOUND 404')} corrections ` +
           `(groups ${groups.left} and ${groups.right})`);
  });
}

// Another build of the site in `dir`, as the build would make it: one script
// changed (its last line is `mark`), and the service worker's list and cache
// name with it. `half` leaves the old script in place, as a server caught
// half-way through being updated; returns the new build's cache name.
function anotherBuild(dir, mark, half = false) {
  const sha = (b) => crypto.createHash('sha256').update(b).digest('hex');
  fs.cpSync(siteDir, dir, { recursive: true });
  const words = fs.readFileSync(path.join(siteDir, 'words.js'));
  const changed = Buffer.concat([words, Buffer.from(mark + '\n')]);
  const cache = 'kalvo-' + sha(changed).slice(0, 16);
  const sw = fs.readFileSync(path.join(siteDir, 'sw.js'), 'utf8')
    .replace(sha(words), sha(changed)).replace(/kalvo-[0-9a-f]{16}/, cache);
  fs.writeFileSync(path.join(dir, 'sw.js'), sw);
  recompress(path.join(dir, 'sw.js'));
  if (!half) {
    fs.writeFileSync(path.join(dir, 'words.js'), changed);
    recompress(path.join(dir, 'words.js'));
  }
  return cache;
}

// Looks for a new service worker now; says how the one it finds ends up.
async function update(page) {
  return page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    await r.update().catch(() => {});
    const w = r.installing || r.waiting;
    if (!w) return 'none';
    return new Promise((done) => {
      const settled = () => ['redundant', 'installed', 'activated'].includes(w.state) && done(w.state);
      w.addEventListener('statechange', settled);
      settled();
    });
  });
}

// The names of the kept sets, and the files of the build in `dir` that the
// set named `cache` does not hold as they are there.
async function kept(page, dir, cache) {
  const sets = await page.evaluate(() => caches.keys());
  const sums = await page.evaluate(async (name) => {
    const c = await caches.open(name);
    const out = {};
    for (const r of await c.keys()) {
      const b = await (await c.match(r)).arrayBuffer();
      out[r.url.replace(/.*\//, '')] = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', b)),
                                                 (x) => x.toString(16).padStart(2, '0')).join('');
    }
    return out;
  }, cache);
  // The files the build's worker names, each as it is in `dir`.
  const names = [...fs.readFileSync(path.join(dir, 'sw.js'), 'utf8').matchAll(/"([^"]+)": "[0-9a-f]{64}"/g)]
    .map((m) => m[1]);
  const wrong = names.filter((f) => sums[f] !== crypto.createHash('sha256')
    .update(fs.readFileSync(path.join(dir, f))).digest('hex'));
  if (names.length < 12) wrong.push(`the list of ${names.length} files`);
  return { sets, wrong };
}

// The first visit keeps the page; a reload is served by the service worker;
// with the network gone the page opens and judges a tapped answer.
async function playOffline(browser, url, site) {
  const tag = 'offline';
  const viewport = { width: 1024, height: 768 };
  await inContext(browser, tag, { ...kTouch, viewport }, async (page, context) => {
    const served = () => `${(site.stats.bytes / 1024).toFixed(0)} KiB in ${site.stats.requests} requests ` +
                         `(${site.stats.notModified} of them "not modified")`;
    const start = Date.now();
    Object.assign(site.stats, { bytes: 0, requests: 0, notModified: 0 });
    await page.goto(url);
    await expectScreen(page, 'sound_choice', { tag: 'first' });
    const loadMs = Date.now() - start;
    await page.evaluate(() => navigator.serviceWorker.ready);
    figures.push(`first visit: sound question after ${loadMs} ms, kept for offline use after ` +
                 `${Date.now() - start} ms; ${served()}`);

    Object.assign(site.stats, { bytes: 0, requests: 0, notModified: 0 });
    await page.reload();
    await expectScreen(page, 'sound_choice', { tag: 'reload' });
    if (!(await page.evaluate(() => navigator.serviceWorker.controller != null)))
      fail('the service worker does not control the page after a reload');
    figures.push(`reload: ${served()}`);
    await checkManifest(page, context, 'he', 'חשבון');

    // A new build on the server: while it is half there, the kept set stays
    // as it was; once it is whole, it is kept beside the old set, which this
    // page goes on playing from, and at "start again" the new set replaces
    // the old one whole.
    const first = (await page.evaluate(() => caches.keys())).filter((n) => n.startsWith('kalvo-'));
    const half = path.join(outDir, 'half-build'), next = path.join(outDir, 'next-build');
    anotherBuild(half, '// the next build', true);
    const nextCache = anotherBuild(next, '// the next build');
    site.stats.root = half;
    if ((await update(page)) !== 'redundant') fail('a half-updated server was kept');
    let now = await kept(page, siteDir, first[0]);
    if (first.length !== 1 || JSON.stringify(now.sets) !== JSON.stringify(first) || now.wrong.length)
      fail(`after a half update the kept sets are ${now.sets} (${first} before), wrong: ${now.wrong}`);
    site.stats.root = next;
    if ((await update(page)) !== 'installed') fail('the new build was not kept');
    // The build the page gets its files from: its script's last line.
    const build = () => page.evaluate(() => fetch('words.js').then((r) => r.text()))
      .then((t) => t.trimEnd().split('\n').pop(), () => 'none');
    const own = await build();
    if (own.endsWith('build')) fail('the page took up the new build while it ran');
    await tap(page, ['Escape']);  // the sound card
    await expectScreen(page, 'main_menu', { tag: 'update' });
    await tap(page, ['Escape']);
    await waitEnded(page, tag);
    await Promise.all([page.waitForEvent('load'), page.getByRole('button', { name: 'התחלה מחדש' }).tap()]);
    await expectScreen(page, 'sound_choice', { tag: 'updated' });
    if ((await build()) !== '// the next build') fail('"start again" did not take up the new build');
    // The old set goes as the new worker starts, just after the page's switch.
    const onlySet = async (dir, cache) => {
      for (const end = Date.now() + 5000; Date.now() < end; await sleep(100))
        if ((now = await kept(page, dir, cache)).sets.length === 1) break;
      if (JSON.stringify(now.sets) !== JSON.stringify([cache]) || now.wrong.length)
        fail(`after an update the kept sets are ${now.sets}, not ${cache}; wrong files: ${now.wrong}`);
    };
    await onlySet(next, nextCache);

    // A build kept while the page ran is taken up when the page opens again:
    // it loads itself once more, from the new set.
    const third = path.join(outDir, 'third-build');
    const thirdCache = anotherBuild(third, '// the third build');
    site.stats.root = third;
    if ((await update(page)) !== 'installed') fail('the third build was not kept');
    let loads = 0;
    const loaded = () => ++loads;
    page.on('load', loaded);
    await page.reload();
    for (const end = Date.now() + 10000; Date.now() < end && loads < 2;) await sleep(100);
    page.off('load', loaded);
    await expectScreen(page, 'sound_choice', { tag: 'reopened' });
    if ((await build()) !== '// the third build') fail('the page opened again on the old build');
    await onlySet(third, thirdCache);

    site.stats.offline = true;
    await context.setOffline(true);
    const offlineStart = Date.now();
    await page.reload();
    await expectScreen(page, 'sound_choice', { tag: 'offline' });
    figures.push(`offline reload to the sound question: ${Date.now() - offlineStart} ms ` +
                 `(the network refused ${site.stats.refused.join(', ') || 'nothing'})`);
    await tap(page, ['2']);
    await expectScreen(page, 'main_menu', { tag: 'offline' });
    await tap(page, ['3', '2', '1']);
    const sum = await tapSum(page, true, 'offline sum');
    await tap(page, ['Escape', 'Escape', 'Escape']);
    await waitEnded(page, tag);
    const lines = await trace(page);
    if (JSON.stringify(traceKeys(lines)) !== JSON.stringify(codes(`2321${sum}\r\x1b\x1b\x1b`)))
      fail(`offline: keys ${traceKeys(lines)} reached the program`);
    if (!lines.includes('SOUND 204')) fail('offline: the answer was not praised');
  }).finally(() => {
    site.stats.offline = false;
    site.stats.root = siteDir;
  });
}

// The manifest as Chromium reads it, and its icons as images.
async function checkManifest(page, context, lang, word) {
  const cdp = await context.newCDPSession(page);
  const m = await cdp.send('Page.getAppManifest');
  if (m.errors.length) fail(`${lang} manifest: ${JSON.stringify(m.errors)}`);
  let data = {};
  try {
    data = JSON.parse(m.data);
  } catch (e) {
    fail(`${lang} manifest ${m.url} does not parse: ${e.message}`);
  }
  if (data.lang !== lang || !String(data.name).includes(word) || data.orientation !== 'any' ||
      data.theme_color !== '#000000' || !['standalone', 'fullscreen'].includes(data.display))
    fail(`${lang} manifest: ${m.data}`);
  const sizes = await page.evaluate(async (icons) => Promise.all(icons.map(async (icon) => {
    const img = new Image();
    img.src = icon.src;
    await img.decode().catch(() => {});
    return `${img.naturalWidth}x${img.naturalHeight}`;
  })), data.icons || []);
  const declared = (data.icons || []).map((i) => i.sizes);
  if (JSON.stringify(sizes) !== JSON.stringify(declared) || !declared.includes('192x192') ||
      !declared.includes('512x512'))
    fail(`${lang} manifest: icons ${declared} load as ${sizes}`);
  const installable = await cdp.send('Page.getInstallabilityErrors').catch(() => null);
  // A test browser's context is private, and a private window installs nothing.
  const errors = installable ? installable.installabilityErrors.filter((e) => e.errorId !== 'in-incognito') : [];
  if (errors.length)
    fail(`${lang}: not installable: ${JSON.stringify(errors)}`);
  figures.push(`${lang} manifest: ${m.url.replace(/.*\//, '')} parsed, icons ${sizes.join(', ')}` +
               (installable ? ', installable but for the private context' : ''));
}

// A desktop without touch, in English: no keys until their button; then a
// tapped key gives the program the codes that the same key typed gives,
// also after the page has seen a Hebrew layout.
async function desktop(browser, url) {
  const tag = 'desktop';
  const viewport = { width: 1280, height: 800 };
  await inContext(browser, tag, { viewport, locale: 'en-US' }, async (page, context) => {
    await page.goto(url);
    await expectScreen(page, 'sound_choice', { tag: 'desktop' });
    let L = await layout(page);
    if (L.lang !== 'en' || L.dir !== 'ltr') fail(`${tag}: the page is ${L.lang} ${L.dir}`);
    if (L.keys.some((k) => k.shown)) fail(`${tag}: keys show on a desktop without touch`);
    if (L.canvas.w !== 640) fail(`${tag}: the canvas is ${L.canvas.w} wide`);
    await page.getByRole('button', { name: 'Keys' }).click();
    L = await layout(page);
    figures.push(`desktop with its keys: ${checkLayout(tag, L, [640, 480])}`);
    // A window as narrow as an upright phone: a desktop does not turn.
    await turn(page, 390, 844);
    if ((await layout(page)).hint) fail(`${tag}: a narrow desktop window shows the hint to turn`);
    await turn(page, viewport.width, viewport.height);
    await checkManifest(page, context, 'en', 'arithmetic');

    await key(page, '2').click();
    await expectScreen(page, 'main_menu', { tag: 'desktop' });
    // The Israeli layout's tav on the ',' key: the page learns the layout.
    const cdp = await context.newCDPSession(page);
    const tav = { type: 'keyDown', key: '\u05ea', code: 'Comma', windowsVirtualKeyCode: 188, text: '\u05ea' };
    await cdp.send('Input.dispatchKeyEvent', tav);
    await cdp.send('Input.dispatchKeyEvent', { ...tav, type: 'keyUp' });
    // The main menu takes none of these keys and stays.
    const pairs = [['<', 'Shift+Comma', [60]], ['>', 'Shift+Period', [62]], ['=', 'Equal', [61]],
                   ['+', 'Shift+Equal', [43]], ['-', 'Minus', [45]], ['Backspace', 'Backspace', [8]],
                   ['Left', 'ArrowLeft', [0, 75]], ['Right', 'ArrowRight', [0, 77]], ['Enter', 'Enter', [13]]];
    for (const [name, typed] of pairs) {
      await key(page, name).click();
      await sleep(150);
      await page.keyboard.press(typed);
      await sleep(150);
    }
    // A screen reader presses a button with a bare click.
    await key(page, '+').dispatchEvent('click');
    await sleep(150);
    await expectScreen(page, 'main_menu', { tag: 'desktop' });
    await page.getByRole('button', { name: 'Keys' }).click();
    if ((await layout(page)).keys.some((k) => k.shown)) fail(`${tag}: the keys' button does not hide them`);
    await page.keyboard.press('Escape');
    await checkEnd(page, tag, 'KALVO has ended.', 'Start again');
    // The sound choice, the tav typed ',' by position, each key tapped then
    // typed, the screen reader's '+', the way out.
    const expected = [50, 44, ...pairs.flatMap(([, , c]) => [...c, ...c]), 43, 27];
    const keys = traceKeys(await trace(page));
    if (JSON.stringify(keys) !== JSON.stringify(expected))
      fail(`${tag}: tapped and typed keys gave ${keys}, not ${expected}`);
  });
}

// A finger through the browser's own input, held for `ms`.
async function touch(cdp, box, ms = 0, whileHeld = async () => {}) {
  const point = { x: box.x + box.w / 2, y: box.y + box.h / 2 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await sleep(ms);
  await whileHeld();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// A laptop with a touch screen: its pointer is a mouse, so the keys wait
// for the first touch. A key held down shows it is pressed and gives one
// key, not a repeat.
async function touchLaptop(browser, url) {
  const tag = 'touch laptop';
  const viewport = { width: 1280, height: 800 };
  await inContext(browser, tag, { viewport, locale: 'he-IL' }, async (page, context) => {
    await page.goto(url);
    await expectScreen(page, 'sound_choice', { tag: 'laptop' });
    if ((await layout(page)).keys.some((k) => k.shown)) fail(`${tag}: keys show before a touch`);
    const cdp = await context.newCDPSession(page);
    await touch(cdp, (await layout(page)).canvas);
    const L = await layout(page);
    checkLayout(tag, L, [640, 480]);
    const look = () => page.evaluate(() => {
      const b = document.querySelector('#keypad button[aria-label="2"]');
      return getComputedStyle(b).backgroundColor;
    });
    const idle = await look();
    let held = null;
    await touch(cdp, L.keys.find((k) => k.name === '2'), 800, async () => { held = await look(); });
    if (held === idle) fail(`${tag}: a held key looks as it does at rest (${idle})`);
    await expectScreen(page, 'main_menu', { tag: 'laptop' });
    await touch(cdp, L.keys.find((k) => k.name === 'Escape'));
    await waitEnded(page, tag);
    const keys = traceKeys(await trace(page));
    if (JSON.stringify(keys) !== JSON.stringify([50, 27])) fail(`${tag}: a held key gave ${keys}`);
  });
}

// The erase key by taps at three additions: what the program reads is Left
// and Delete, or Delete alone on a full field's last digit, or a plain
// Backspace where nothing is before the cursor; the record says what each
// answer was judged as.
async function eraseByTaps(browser, url) {
  const tag = 'erase';
  const viewport = { width: 390, height: 844 };
  await inContext(browser, tag, { ...kTouch, viewport }, async (page) => {
    await page.goto(url);
    await expectScreen(page, 'sound_choice', { tag });
    await tap(page, ['2']);
    await expectScreen(page, 'main_menu', { tag });
    await tap(page, ['3', '2', '1']);
    const cases = [['9', 'Backspace', '5', 'Enter'], ['4', '7', 'Backspace', 'Backspace', '3', 'Enter'],
                   ['Backspace', '6', 'Enter']];
    for (const [i, taps] of cases.entries()) {
      await waitForBlocks(page, (b) => b.first > 0 && b.second > 0 && b.result === 0, `${tag} ${i}`);
      await tap(page, taps);
      await waitForBlocks(page, (b) => b.result > 0, `${tag} ${i} answered`);
      await tap(page, ['Enter']);
    }
    await waitForBlocks(page, (b) => b.first > 0 && b.second > 0 && b.result === 0, `${tag} after`);
    await tap(page, ['Escape', 'Escape', 'Escape', 'Escape']);
    await waitEnded(page, tag);
    const typed = traceKeys(await trace(page));
    const want = codes('2321') + ',' + [[57, 0, 75, 0, 83, 53, 13, 13], [52, 55, 0, 83, 0, 75, 0, 83, 51, 13, 13],
                                        [8, 54, 13, 13]].join(',') + ',' + codes('\x1b\x1b\x1b\x1b');
    if (typed.join(',') !== want) fail(`${tag}: the program read ${typed}, not ${want}`);
    // Never told a name, the page records under its own word for none.
    const judged = await page.evaluate(async () =>
      ((await (await import('./store.js')).records()).find((r) => r.child === 'בלי שם') || { lines: '' }).lines.split('\n')
        .map((l) => l.split('\t')).filter((f) => f[3] === 'addition-practice').map((f) => f[7]).slice(0, 3));
    if (judged.join(' ') !== '5 3 6') fail(`${tag}: the answers were judged as ${judged}, not 5 3 6`);
  });
}

// Opened from the disk, the page says how to serve its folder, in its
// language: the folder it is in, quoted where a shell needs it.
async function openedFromDisk(browser) {
  const tag = 'from the disk';
  const folder = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'kalvo-')), "Dana's class");
  fs.cpSync(siteDir, folder, { recursive: true });
  const file = 'file://' + path.join(folder, 'kalvo.html').split('/').map(encodeURIComponent).join('/');
  const command = `python3 -m http.server -d '${folder.replace(/'/g, "'\\''")}'`;
  try {
    for (const [locale, words] of [['he-IL', 'מהדיסק'], ['en-US', 'from the disk']]) {
      // The program's loader fails there as it must, with errors of its own.
      const context = await browser.newContext({ locale, viewport: { width: 1024, height: 768 } });
      const page = await context.newPage();
      try {
        await page.goto(file);
        await page.waitForFunction(() => document.body.classList.contains('message'), null, { timeout: 10000 })
          .catch(() => fail(`${tag} (${locale}): no message`));
        await sleep(2000);  // the program's loading has failed by now
        const shown = await page.evaluate(() => [document.getElementById('message-text').textContent,
                                                document.getElementById('again').hidden]);
        if (!shown[0].includes(words) || !shown[0].includes(command) ||
            !shown[0].includes('http://localhost:8000/kalvo.html') || !shown[1])
          fail(`${tag} (${locale}): the page says "${shown[0]}"${shown[1] ? '' : ' and offers to start again'}; want ${command}`);
      } finally {
        await context.close();
      }
    }
  } finally {
    fs.rmSync(path.dirname(folder), { recursive: true, force: true });
  }
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const site = await serve(siteDir);
  const url = `${site.origin}/kalvo.html?--trace=/trace.txt`;
  const browser = await chromium.launch({
    executablePath: process.env.KALVO_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox'],
  });
  try {
    for (const v of kViewports) await playByTouch(browser, url, { ...v, cpu: v.width === 1024 });
    await playOffline(browser, url, site);
    await desktop(browser, url);
    await touchLaptop(browser, url);
    await eraseByTaps(browser, url);
    await openedFromDisk(browser);
  } catch (e) {
    fail(e.stack || String(e));
  } finally {
    await browser.close();
    site.server.close();
  }
  for (const f of figures) console.log(f);
  finish('devices test');
}

main();
