// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

'use strict';
// A class on shared devices, in headless Chromium: the grown-ups' corner,
// opened only by a held button and a grown-up's answer, takes a class list;
// the children then pick their names from big buttons before the program
// starts, each time the page opens; their answers are recorded under the
// name tapped, and with no list under the last child. An export of all the
// children gathers back on another device as the same children, and a file
// gathered twice counts once. The server's class.txt gives the list too.
// Records of the earlier page move over from localStorage; storage filled to
// its quota gives a notice while play goes on, later answers are kept once
// there is room again, a reload keeps every answer made before, those that
// waited too, and a page whose answers wait nowhere asks before it closes.
//   node class_test.js SITE_DIR GOLDEN_DIR OUT_DIR
// Prints the figures (time to the choice of 30 names, the corner's layout).
const { chromium } = require('playwright-core');
const fs = require('fs');
const path = require('path');
const { fail, sleep, serve, screens, waitForBlocks, openCorner, download, finish } = require('./kit');

const [siteDir, goldenDir, outDir] = process.argv.slice(2);
const expectScreen = screens(goldenDir, outDir);
const kHeader = '# kalvo answers, format 1\n';
const figures = [];

async function typeKeys(page, keys) {
  for (const k of keys) await page.keyboard.press(k);
}

// From the sound question: one addition of the practice up to 9, answered
// right or wrong; then, where `next`, on to the next question.
async function answerOne(page, tag, right, next = true) {
  await expectScreen(page, 'sound_choice', { tag });
  await typeKeys(page, ['2']);
  await expectScreen(page, 'main_menu', { tag });
  await typeKeys(page, ['3', '2', '1']);
  await answerNext(page, tag, right, next);
}
async function answerNext(page, tag, right, next = true) {
  const q = await waitForBlocks(page, (b) => b.first > 0 && b.second > 0 && b.result === 0, tag + ': question');
  const sum = q.first + q.second;
  await typeKeys(page, [...String(right ? sum : sum + 1), 'Enter']);
  await waitForBlocks(page, (b) => b.result > 0, tag + ': answer');
  if (next) await typeKeys(page, ['Enter']);

}

// The page's records by child: { name: [lines] }.
async function kept(page) {
  const records = await page.evaluate(async () => (await import('./store.js')).records());
  const out = {};
  for (const r of records) {
    if (!r.text.startsWith(kHeader)) fail(`${r.child}'s record has no header`);
    out[r.child] = r.text.split('\n').slice(2).filter((l) => l !== '');
  }
  return out;
}
const childrenOf = (text) => text.split('\n').filter((l) => l && !l.startsWith('#') && !l.startsWith('date\t'))
  .map((l) => l.split('\t')[2]);

// The children the corner's report shows, with their number of answers.
async function reported(page) {
  const frame = page.frameLocator('#report-frame');
  await frame.locator('section.child').first().waitFor({ timeout: 10000 });
  return frame.locator('section.child').evaluateAll((sections) => sections.map((s) => {
    const name = s.querySelector('h2').textContent.trim();
    let answers = 0;
    // A row's first number is its answers; a level's row counts all its days.
    for (const row of s.querySelectorAll('section.activity tr.item')) answers += Number(row.querySelector('td:nth-child(2)').textContent);
    return `${name} ${answers}`;
  }));
}

async function closeCorner(page) {
  await page.click('#corner-close');
}

function same(tag, got, want) {
  if (JSON.stringify(got) !== JSON.stringify(want))
    fail(`${tag}: ${JSON.stringify(got)}, not ${JSON.stringify(want)}`);
}

// The choice: its buttons, their names and sizes, their direction.
async function choiceShown(page) {
  await page.locator('#choice button').first().waitFor({ timeout: 20000 });
  return page.evaluate(() => {
    const c = document.getElementById('choice');
    return {
      dir: getComputedStyle(c).direction, state: document.body.dataset.state,
      scrolls: c.scrollHeight > c.clientHeight,
      buttons: [...c.querySelectorAll('button')].map((b) => {
        const r = b.getBoundingClientRect();
        return { name: b.textContent, w: r.width, h: r.height };
      }),
    };
  });
}

// A class list typed in the corner; the choice at each start; the answers
// under the names tapped; the address's name; the last child.
async function classOnOneDevice(browser, origin) {
  const tag = 'class list';
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, locale: 'he-IL',
                                             acceptDownloads: true });
  const page = await context.newPage();
  page.on('pageerror', (e) => fail(`${tag}: page error: ${e.message}`));
  await page.goto(`${origin}/kalvo.html`);
  // No list: no choice, and the program starts.
  await expectScreen(page, 'sound_choice', { tag });
  if (await page.locator('#choice').count()) fail(`${tag}: a choice without a class list`);

  // A click does not open the corner.
  await page.click('#corner-open');
  await sleep(500);
  if (!(await page.locator('#corner').isHidden())) fail(`${tag}: a click opened the corner`);
  if (await page.locator('#corner-hint').isHidden()) fail(`${tag}: a click does not say to hold the button`);
  // The keys still go to the program.
  await typeKeys(page, ['2']);
  await expectScreen(page, 'main_menu', { tag });

  await openCorner(page);
  await page.fill('#class-list', 'דנה\nYossi\n\n  נועה  \nדנה\n');
  await page.click('#class-save');
  await closeCorner(page);

  await page.reload();
  const choice = await choiceShown(page);
  same(`${tag}: the choice`, choice.buttons.map((b) => b.name), ['דנה', 'Yossi', 'נועה']);
  if (choice.dir !== 'rtl') fail(`${tag}: the choice reads ${choice.dir}`);
  for (const b of choice.buttons)
    if (b.w < 48 || b.h < 48) fail(`${tag}: the button of ${b.name} is ${b.w} x ${b.h}`);
  await sleep(1000);
  if ((await page.evaluate(() => document.body.dataset.state)) !== 'loading')
    fail(`${tag}: the program started before a name was chosen`);
  await page.getByRole('button', { name: 'דנה', exact: true }).click();
  await answerOne(page, tag, true, false);

  // Asked again at "start again", the last child first; the arrows and
  // Enter choose too (the next name is to the left).
  await typeKeys(page, ['Escape', 'Escape']);
  await expectScreen(page, 'main_menu', { tag });
  await typeKeys(page, ['Escape']);
  await page.waitForFunction(() => document.body.dataset.state === 'ended', null, { timeout: 10000 });
  await page.click('#again');
  await choiceShown(page);
  same(`${tag}: the name focused at the start`, await page.evaluate(() => document.activeElement.textContent), 'דנה');
  await typeKeys(page, ['ArrowLeft']);
  await typeKeys(page, ['Enter']);
  await answerOne(page, tag, false);
  // And again at a reload.
  await page.reload();
  await choiceShown(page);
  const records = await kept(page);
  same(`${tag}: the children recorded`, Object.keys(records), ['Yossi', 'דנה']);
  same(`${tag}: דנה's answer`, records['דנה'].map((l) => l.split('\t')[8]), ['right']);
  same(`${tag}: Yossi's answer`, records.Yossi.map((l) => l.split('\t')[8]), ['wrong']);

  // One file for the whole class, and one for one child.
  await openCorner(page);
  const all = await download(page, '#export-all');
  if (!all.text.startsWith(kHeader)) fail(`${tag}: the class's export has no header`);
  same(`${tag}: the class's export`, childrenOf(all.text).sort(), ['Yossi', 'דנה']);
  await page.selectOption('#report-child', 'דנה');
  const one = await download(page, '#export-one');
  same(`${tag}: one child's export`, childrenOf(one.text), ['דנה']);
  await page.selectOption('#report-child', '');
  same(`${tag}: the report of all`, (await reported(page)).sort(), ['Yossi 1', 'דנה 1']);
  await closeCorner(page);

  // The address's name wins over the list.
  await page.goto(`${origin}/kalvo.html?child=Zed`);
  await expectScreen(page, 'sound_choice', { tag });
  if (await page.locator('#choice').count()) fail(`${tag}: a choice with a name in the address`);

  // Without the list, the last child named (Zed, by the address).
  await openCorner(page);
  await page.fill('#class-list', '');
  await page.click('#class-save');
  await closeCorner(page);
  await page.goto(`${origin}/kalvo.html`);
  await answerOne(page, tag, true);
  if (await page.locator('#choice').count()) fail(`${tag}: a choice after the list was cleared`);
  same(`${tag}: the last child's record`, ((await kept(page)).Zed || []).length, 1);
  await context.close();
  return all;
}

// Another device: the class's file gathered, again and again; and the earlier
// page's record in localStorage, moved over once.
async function otherDevice(browser, origin, stats, classFile) {
  const tag = 'gather';
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, locale: 'en-US' });
  const page = await context.newPage();
  page.on('pageerror', (e) => fail(`${tag}: page error: ${e.message}`));
  const old = kHeader + 'date\ttime\tchild\tactivity\titem\texercise\texpected\ttyped\tresult\tseconds\n' +
    '2026-12-01\t09:00:00\tolder\taddition-practice\tup-to-9\t2+3=\t5\t5\tright\t2.0\n' +
    '2026-12-01\t09:00:05\tolder\taddition-practice\tup-to-9\t4+4=\t8\t7\twrong\t3.5\n';
  stats.files['blank.html'] = '<!doctype html><title>blank</title>';
  await page.goto(`${origin}/blank.html`);
  await page.evaluate((text) => localStorage.setItem('kalvo.record.older', text), old);
  await page.goto(`${origin}/kalvo.html?child=older`);
  await expectScreen(page, 'sound_choice', { tag });
  await page.waitForFunction(() => localStorage.getItem('kalvo.record.older') === null, null, { timeout: 5000 })
    .catch(() => fail(`${tag}: the old record stays in localStorage`));
  same(`${tag}: the moved record`, (await kept(page)).older, old.split('\n').slice(2, 4));
  await page.reload();
  await expectScreen(page, 'sound_choice', { tag });
  same(`${tag}: the moved record after a reload`, ((await kept(page)).older || []).length, 2);

  await openCorner(page);
  // A class list from a file, as a spreadsheet saves it.
  await page.setInputFiles('#class-file', [{ name: 'class.txt', mimeType: 'text/plain',
                                              buffer: Buffer.from('\uFEFFDana\r\nYossi\r\n\r\n') }]);
  await page.waitForFunction(() => /\b2\b/.test(document.getElementById('class-status').textContent));
  same(`${tag}: the list loaded from a file`, await page.evaluate(async () => (await import('./class_list.js')).ownList()), 'Dana\nYossi\n');
  const file = { name: 'kalvo-class.tsv', mimeType: 'text/tab-separated-values', buffer: Buffer.from(classFile.text) };
  await page.setInputFiles('#gather-files', [file]);
  await page.waitForFunction(() => document.getElementById('gathered').textContent !== '');
  same(`${tag}: the report of the gathered file`, (await reported(page)).sort(), ['Yossi 1', 'older 2', 'דנה 1']);
  // The same file again, by the picker and by a drop, counts once.
  await page.setInputFiles('#gather-files', [file, { ...file, name: 'copy.tsv' }]);
  await page.evaluate((text) => {
    const data = new DataTransfer();
    data.items.add(new File([text], 'dropped.tsv', { type: 'text/tab-separated-values' }));
    document.getElementById('gather').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true,
                                                                           cancelable: true }));
  }, classFile.text);
  await page.waitForFunction(() => /dropped\.tsv/.test(document.getElementById('corner-status').textContent));
  await sleep(500);
  same(`${tag}: the report of a file gathered four times`, (await reported(page)).sort(),
       ['Yossi 1', 'older 2', 'דנה 1']);
  // Counted once, in the corner's words and the report's.
  same(`${tag}: the files gathered`, await page.evaluate(() => document.getElementById('gathered').textContent),
       '1 file gathered, kept on this device until cleared; the report shows it with this device\'s records.');
  same(`${tag}: what the drop says`, await page.evaluate(() => document.getElementById('corner-status').textContent),
       'The file dropped.tsv was gathered already; it counts once.');
  const summary = await page.frameLocator('#report-frame').locator('body > p.note').last().textContent();
  if (!/^2 files read, /.test(summary)) fail(`${tag}: the report says ${summary}`);
  await context.close();
}

// The server's class.txt: the time to the choice of 30 names, 40 names that
// scroll, a plain tap that does not open the corner, and the corner's layout.
async function serverList(browser, origin, stats) {
  const tag = 'class.txt';
  const names = (n) => Array.from({ length: n }, (_, i) => `ילד ${i + 1}`).join('\n') + '\n';
  stats.files['class.txt'] = names(30);
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true,
                                             isMobile: true, locale: 'he-IL' });
  const page = await context.newPage();
  page.on('pageerror', (e) => fail(`${tag}: page error: ${e.message}`));
  const start = Date.now();
  await page.goto(`${origin}/kalvo.html`);
  const thirty = await choiceShown(page);
  figures.push(`time to the choice of 30 names: ${Date.now() - start} ms (first visit)`);
  same(`${tag}: the names`, thirty.buttons.length, 30);
  await page.screenshot({ path: path.join(outDir, 'choice-390x844.png') });
  const again = Date.now();
  await page.reload();
  await choiceShown(page);
  figures.push(`time to the choice of 30 names: ${Date.now() - again} ms (a reload)`);

  stats.files['class.txt'] = names(40);
  await page.reload();
  const forty = await choiceShown(page);
  same(`${tag}: 40 names`, forty.buttons.length, 40);
  if (!forty.scrolls) fail(`${tag}: 40 names do not scroll`);
  for (const b of forty.buttons)
    if (b.w < 48 || b.h < 48) fail(`${tag}: the button of ${b.name} is ${b.w} x ${b.h}`);
  const last = page.getByRole('button', { name: 'ילד 40', exact: true });
  await last.scrollIntoViewIfNeeded();
  await last.tap();
  await expectScreen(page, 'sound_choice', { tag });
  same(`${tag}: the last child`, await page.evaluate(async () => (await import('./child.js')).last()), 'ילד 40');

  // A tap does not open the corner; held, it asks.
  await page.tap('#corner-open');
  await sleep(500);
  if (!(await page.locator('#corner').isHidden())) fail(`${tag}: a tap opened the corner`);
  await openCorner(page, { touch: true });
  await cornerLayout(page, tag);
  await page.setViewportSize({ width: 1024, height: 768 });
  await sleep(300);
  await cornerLayout(page, tag);
  await context.close();
  delete stats.files['class.txt'];
}

// A list the desktop refuses is refused on the page too, at the same line:
// the server's class.txt at the choice of child, where the program then
// waits, and in the corner; a list typed in the corner is not kept.
async function refusedLists(browser, origin, stats) {
  const tag = 'refused lists';
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, locale: 'he-IL' });
  const page = await context.newPage();
  page.on('pageerror', (e) => fail(`${tag}: page error: ${e.message}`));
  const cases = [
    [Buffer.concat([Buffer.from('דנה\n'), Buffer.from([0xff, 0xfe]), Buffer.from('\nYossi\n')]), 2, 'UTF-8'],
    ['דנה\n\nYo\tssi\n', 3, 'תו בקרה'],
    ['דנה\n' + 'x'.repeat(41) + '\n', 2, 'ארוך מ־40 אותיות'],
  ];
  for (const [list, line, why] of cases) {
    stats.files['class.txt'] = list;
    await page.goto(`${origin}/kalvo.html`);
    const title = page.locator('#choice-title');
    await title.waitFor({ timeout: 20000 });
    const said = await title.textContent();
    if (!said.includes(`בשורה ${line}:`) || !said.includes(why) || !said.includes('class.txt'))
      fail(`${tag}: the choice says "${said}" of a list refused at line ${line}`);
    if (await page.locator('#choice button').count()) fail(`${tag}: a refused list gives names to choose`);
  }
  await sleep(1000);
  if ((await page.evaluate(() => document.body.dataset.state)) !== 'loading')
    fail(`${tag}: the program started with a refused list`);
  await openCorner(page);
  const status = await page.textContent('#class-status');
  if (!status.includes('בשורה 2:')) fail(`${tag}: the corner says "${status}" of the server's list`);
  await page.fill('#class-list', 'דנה\nYossi\nנו\u0007עה\n');
  await page.click('#class-save');
  await page.waitForFunction(() => /בשורה 3:/.test(document.getElementById('class-status').textContent), null,
                             { timeout: 5000 }).catch(() => fail(`${tag}: a list typed with a bell is not refused at its line`));
  same(`${tag}: the list refused in the corner`, await page.evaluate(() => localStorage.getItem('kalvo.class')), null);
  // The notice stays, the corner closed and opened again, until the teacher acts.
  await closeCorner(page);
  await openCorner(page);
  if (!/בשורה 3:/.test(await page.textContent('#class-status')))
    fail(`${tag}: the refusal is gone when the corner opens again: "${await page.textContent('#class-status')}"`);
  same(`${tag}: the refused list stays to correct`, await page.inputValue('#class-list'), 'דנה\nYossi\nנו\u0007עה\n');
  await context.close();
  delete stats.files['class.txt'];
}

// Every control of the corner at least 44 x 44 and in its words alone; a
// screenshot for a look.
async function cornerLayout(page, tag) {
  const L = await page.evaluate(() => {
    const box = (e) => e.getBoundingClientRect();
    const controls = [...document.querySelectorAll(
      '#corner button:not([hidden]), #corner select, #corner input:not(.file):not([type=checkbox]), ' +
      '#corner .button, #corner .switch')].filter((e) => e.getClientRects().length > 0);
    return {
      vw: window.innerWidth, vh: window.innerHeight, dir: getComputedStyle(document.getElementById('corner')).direction,
      text: document.getElementById('corner-content').innerText,
      controls: controls.map((e) => ({ id: e.id || e.textContent.trim().slice(0, 24), w: box(e).width, h: box(e).height })),
    };
  });
  await page.frameLocator('#report-frame').locator('h1').waitFor({ timeout: 10000 });
  const size = `${L.vw} x ${L.vh}`;
  for (const c of L.controls)
    if (c.w < 44 || c.h < 44) fail(`${tag}: in ${size} the corner's ${c.id} is ${c.w} x ${c.h}`);
  if (L.dir !== 'rtl') fail(`${tag}: the corner reads ${L.dir}`);
  if (/[A-Za-z]{4,}/.test(L.text.replace(/class\.txt|KALVO/g, '')))
    fail(`${tag}: the Hebrew corner has English words: ${L.text}`);
  const file = path.join(outDir, `corner-${L.vw}x${L.vh}.png`);
  await page.screenshot({ path: file });
  const smallest = L.controls.reduce((m, c) => Math.min(m, c.w, c.h), Infinity);
  figures.push(`the corner at ${size}: ${L.controls.length} controls, the smallest side ${smallest.toFixed(0)} px ` +
               `(${L.controls.map((c) => `${c.id} ${c.w.toFixed(0)}x${c.h.toFixed(0)}`).join(', ')}); see ${file}`);
}

// Storage filled to its quota: the notice, play going on, a reload that
// keeps every answer made before (those that waited too, in localStorage),
// a page that asks before it closes once localStorage is full as well, and
// the waiting answers written once there is room again, each once.
async function fullStorage(browser, origin) {
  const tag = 'full storage';
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, locale: 'en-US' });
  const page = await context.newPage();
  page.on('pageerror', (e) => fail(`${tag}: page error: ${e.message}`));
  const cdp = await context.newCDPSession(page);
  const quota = async (size) => cdp.send('Storage.overrideQuotaForOrigin',
                                         size === undefined ? { origin } : { origin, quotaSize: size });
  const notice = () => page.evaluate(() => !document.getElementById('record-notice').hidden);
  const noticeShows = (what) => page.waitForFunction(() => !document.getElementById('record-notice').hidden,
                                                     null, { timeout: 5000 }).catch(() => fail(`${tag}: ${what}`));
  // What is written, not what waits.
  const written = () => page.evaluate(async () => {
    const db = await new Promise((r) => { const q = indexedDB.open('kalvo'); q.onsuccess = () => r(q.result); });
    const n = await new Promise((r) => {
      const q = db.transaction('lines').objectStore('lines').count();
      q.onsuccess = () => r(q.result);
    });
    db.close();
    return n;
  });
  await page.goto(`${origin}/kalvo.html?child=full`);
  await answerOne(page, tag, true);
  await page.waitForFunction(async () => (await (await import('./store.js')).records()).length === 1);
  // Below what the origin uses now (its offline copy counts): no write fits.
  // An open database learns of a new quota within half a minute.
  const { usage } = await page.evaluate(() => navigator.storage.estimate());
  await quota(Math.floor(usage / 2));
  await sleep(32000);
  await answerNext(page, tag, false);
  await noticeShows('no notice that answers are not kept');
  const words = await page.textContent('#record-notice');
  if (!/not being kept/.test(words)) fail(`${tag}: the notice says ${words}`);
  // Play goes on, and the corner says so too.
  await answerNext(page, tag, true);
  await openCorner(page);
  if (await page.locator('#corner-notice').isHidden()) fail(`${tag}: the corner does not say answers are not kept`);
  // Its report counts the answers that wait as well.
  const summary = await page.frameLocator('#report-frame').locator('body > p.note').last().textContent();
  if (!/^1 file read, 3 answers/.test(summary)) fail(`${tag}: the corner's report says ${summary}`);
  await closeCorner(page);

  // The two answers that waited are kept through a reload, in localStorage.
  const keptLines = () => page.evaluate(async () =>
    (await (await import('./store.js')).records()).reduce((n, r) => n + r.lines.split('\n').length - 1, 0));
  await page.reload();
  await expectScreen(page, 'sound_choice', { tag });
  same(`${tag}: the answers written after a reload`, await written(), 1);
  same(`${tag}: the answers kept after a reload`, await keptLines(), 3);
  await answerOne(page, tag, true);
  await noticeShows('no notice after the reload');
  // localStorage full as well: closing the page asks first.
  await page.evaluate(() => {
    for (let size = 1 << 20, n = 0; size >= 16; size >>= 1)
      try {
        for (;;) localStorage.setItem(`filler.${n++}`, 'x'.repeat(size));
      } catch (e) {
        // full at this size: a smaller piece may still fit
      }
  });
  await answerNext(page, tag, true);
  let asked = false;
  page.once('dialog', (d) => {
    asked = d.type() === 'beforeunload';
    d.dismiss();
  });
  await page.close({ runBeforeUnload: true });
  await sleep(1000);
  if (!asked || page.isClosed()) fail(`${tag}: a page closed while answers wait nowhere did not ask first`);
  // Room again: the next answer takes every waiting one with it, each once.
  await page.evaluate(() => {
    for (const key of Object.keys(localStorage)) if (key.startsWith('filler.')) localStorage.removeItem(key);
  });
  await quota();
  await answerNext(page, tag, true);
  await page.waitForFunction(() => document.getElementById('record-notice').hidden, null, { timeout: 15000 })
    .catch(() => fail(`${tag}: the notice stays once storage works again`));
  same(`${tag}: the answers written once there is room`, await written(), 6);
  same(`${tag}: the answers kept once there is room`, await keptLines(), 6);
  same(`${tag}: the answers left in localStorage`,
       await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('kalvo.waiting.')).length), 0);
  await context.close();
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const { server, origin, stats } = await serve(siteDir);
  const browser = await chromium.launch({
    executablePath: process.env.KALVO_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox'],
  });
  try {
    const classFile = await classOnOneDevice(browser, origin);
    await otherDevice(browser, origin, stats, classFile);
    await serverList(browser, origin, stats);
    await refusedLists(browser, origin, stats);
    await fullStorage(browser, origin);
    for (const f of figures) console.log(f);
  } catch (e) {
    fail(e.stack || String(e));
  } finally {
    await browser.close();
    server.close();
  }
  finish('class test');
}

main();
