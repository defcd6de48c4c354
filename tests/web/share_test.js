// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

'use strict';
// The share, in headless Chromium, with the page and the records on one
// real Apache httpd (mod_dav) on the loopback: two tablets and a desktop
// send their answers to the class folder, and the teacher's report sees the
// class once, in the page and in `kalvo --report URL`, her second look
// fetching nothing unchanged; the server stopped while a child plays and
// started again (no answer lost, none doubled); a day that changed after
// it was sent goes again, alone; a wrong password, a full server and a
// captive portal are said in the corner while play goes on.
//   node share_test.js SITE_DIR KALVO GOLDEN_DIR OUT_DIR
const { chromium } = require('playwright-core');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { fail, sleep, screens, waitForBlocks, openCorner, finish } = require('./kit');

const [siteDir, kalvo, goldenDir, outDir] = process.argv.slice(2);
const expectScreen = screens(goldenDir, outDir);
const serverScript = path.join(__dirname, '..', 'share', 'dav_server.sh');
const serverDir = fs.mkdtempSync(path.join(os.tmpdir(), 'kalvo-share-'));
const server = (what) => execFileSync('sh', [serverScript, what, serverDir, path.resolve(siteDir)]).toString().trim();
const log = () => fs.readFileSync(path.join(serverDir, 'access.log'), 'utf8');
const records = path.join(serverDir, 'records');
const figures = [];

function same(tag, got, want) {
  if (JSON.stringify(got) !== JSON.stringify(want)) fail(`${tag}: ${JSON.stringify(got)}, not ${JSON.stringify(want)}`);
}

// The lines of a device's files on the server, by file.
function onServer(device) {
  const dir = path.join(records, 'class-2b', device);
  if (!fs.existsSync(dir)) return {};
  const out = {};
  for (const f of fs.readdirSync(dir).sort())
    out[f] = fs.readFileSync(path.join(dir, f), 'utf8').split('\n').slice(2).filter((l) => l !== '');
  return out;
}
async function until(what, test, timeoutMs = 20000) {
  const start = Date.now();
  while (Date.now() - start < timeoutMs) {
    if (await test()) return Date.now() - start;
    await sleep(100);
  }
  fail(`${what}: not within ${timeoutMs} ms`);
  return -1;
}

// From the sound question into the addition up to 9, then `answers` answers.
async function play(page, tag, answers) {
  await expectScreen(page, 'sound_choice', { tag });
  for (const k of ['2', '3', '2', '1']) await page.keyboard.press(k);
  for (const right of answers) {
    const q = await waitForBlocks(page, (b) => b.first > 0 && b.second > 0 && b.result === 0, tag + ': question');
    for (const k of [...String(right ? q.first + q.second : q.first + q.second + 1), 'Enter']) await page.keyboard.press(k);
    await waitForBlocks(page, (b) => b.result > 0, tag + ': answer');
    await page.keyboard.press('Enter');
  }
}
async function answerMore(page, tag, answers) {
  for (const right of answers) {
    const q = await waitForBlocks(page, (b) => b.first > 0 && b.second > 0 && b.result === 0, tag + ': question');
    for (const k of [...String(right ? q.first + q.second : q.first + q.second + 1), 'Enter']) await page.keyboard.press(k);
    await waitForBlocks(page, (b) => b.result > 0, tag + ': answer');
    await page.keyboard.press('Enter');
  }
}

async function setShare(page, { address, user, password, device, readClass = false }) {
  await openCorner(page);
  await page.fill('#share-address', address);
  await page.fill('#share-user', user);
  if (password !== undefined) await page.fill('#share-password', password);
  if (device) await page.fill('#share-device', device);
  await page.setChecked('#share-read-class', readClass);
  await page.click('#share-save');
  const status = await page.textContent('#share-status');
  await page.click('#corner-close');
  return status;
}
const shareStatus = async (page) => {
  await openCorner(page);
  const text = await page.textContent('#share-status');
  await page.click('#corner-close');
  return text;
};

async function tablet(browser, origin, child, tag) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, locale: 'en-US' });
  const page = await context.newPage();
  page.on('pageerror', (e) => fail(`${tag}: page error: ${e.message}`));
  await page.goto(`${origin}/kalvo/kalvo.html?child=${child}`);
  return { context, page };
}

// The children of the corner's report with their answers.
// The report is made again as its sources come in: read once it holds still.
async function reported(page) {
  const frame = page.frameLocator('#report-frame');
  let last = null;
  for (let i = 0; i < 100; ++i) {
    try {
      await frame.locator('section.child').first().waitFor({ timeout: 20000 });
      const now = await frame.locator('section.child').evaluateAll((sections) => sections.map((s) => {
        let answers = 0;
        for (const row of s.querySelectorAll('section.activity tr.item')) answers += Number(row.querySelector('td:nth-child(2)').textContent);
        return `${s.querySelector('h2').textContent.trim()} ${answers}`;
      }));
      if (JSON.stringify(now) === JSON.stringify(last)) return now;
      last = now;
    } catch (e) {
      last = null;  // made again while it was read
    }
    await sleep(300);
  }
  return last;
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const port = server('apache');
  const origin = `http://localhost:${port}`;
  const classUrl = `${origin}/records/class-2b/`;
  const device = { address: classUrl, user: 'device', password: 'device-pw' };
  fs.mkdirSync(path.join(records, 'class-2b'));
  if (process.getuid() === 0) execFileSync('chown', ['www-data:www-data', path.join(records, 'class-2b')]);
  const browser = await chromium.launch({ executablePath: process.env.KALVO_CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] });
  try {
    // An address that is no https is refused; nothing is sent before one is set.
    const a = await tablet(browser, origin, 'dana', 'tablet a');
    same('http elsewhere', await setShare(a.page, { ...device, address: 'http://school.example/kalvo/' }),
         'The address must start with \u2066https://\u2069 (\u2066http://\u2069 only on \u2066localhost\u2069).');
    const made = await a.page.evaluate(() => localStorage.getItem('kalvo.device'));
    if (!/^tab-[a-z2-9]{8}$/.test(made || '')) fail(`a device's own name: ${made}`);
    same('saved', await setShare(a.page, { ...device, device: 'tab-a' }), 'Saved.');
    await play(a.page, 'tablet a', [true]);
    await until('tablet a sends', () => (onServer('tab-a')[Object.keys(onServer('tab-a'))[0]] || []).length === 1);
    const today = Object.keys(onServer('tab-a'))[0];
    // The password is never shown again.
    await openCorner(a.page);
    same('the password field', await a.page.inputValue('#share-password'), '');
    const status = await a.page.textContent('#share-status');
    if (!/last took this device's answers at .* Waiting to be sent: 0\./.test(status)) fail(`tablet a's status: ${status}`);
    await a.page.click('#corner-close');

    const b = await tablet(browser, origin, 'yoav', 'tablet b');
    await setShare(b.page, { ...device, device: 'tab-b' });
    await play(b.page, 'tablet b', [true, false]);
    await until('tablet b sends', () => (onServer('tab-b')[today] || []).length === 2, 70000);

    // The desktop, headless, with its share file.
    const desk = fs.mkdtempSync(path.join(os.tmpdir(), 'kalvo-desk-'));
    fs.mkdirSync(path.join(desk, 'config', 'kalvo'), { recursive: true });
    fs.writeFileSync(path.join(desk, 'config', 'kalvo', 'share'), 'user = device\npassword = device-pw\ndevice = desk\n', { mode: 0o600 });
    // The answer given time to be read: one typed at once is counted apart.
    fs.writeFileSync(path.join(desk, 'keys'), '2 3 2 1 <wait 1500> 5 <Enter> <Esc> <Esc> <Esc>');
    const env = { ...process.env, XDG_CONFIG_HOME: path.join(desk, 'config'), XDG_CACHE_HOME: path.join(desk, 'cache') };
    execFileSync(kalvo, ['--headless', '--keys', path.join(desk, 'keys'), '--child', 'noa', '--record',
                         path.join(desk, 'r.tsv'), '--share', classUrl], { env });
    same('the desktop sent', Object.values(onServer('desk')).flat().length, 1);

    // The teacher, on tablet a: its own record and the folder's, each answer once.
    await setShare(a.page, { address: classUrl, user: 'teacher', password: 'teacher-pw', readClass: true });
    const before = log().length;
    let start = Date.now();
    await openCorner(a.page);
    same('the teacher\'s report', (await reported(a.page)).sort(), ['dana 1', 'noa 1', 'yoav 2']);
    figures.push(`the teacher's first look at 3 devices: ${Date.now() - start} ms`);
    const first = log().slice(before);
    if (!/teacher GET \/records\/class-2b\/desk\/1980-01-01\.tsv 200/.test(first)) fail(`first look: ${first}`);
    await a.page.click('#report-show');
    await a.page.frameLocator('#report-frame').locator('section.child').first().waitFor();
    await sleep(500);
    const second = log().slice(before + first.length);
    if (/GET \/records/.test(second) || !/PROPFIND/.test(second)) fail(`the second look fetched: ${second}`);
    await a.page.click('#corner-close');
    // And on the desktop.
    fs.writeFileSync(path.join(desk, 'config', 'kalvo', 'share'), 'user = teacher\npassword = teacher-pw\n', { mode: 0o600 });
    execFileSync(kalvo, ['--report', '--lang', 'en', '--csv', path.join(desk, 'class.csv'), classUrl], { env });
    const csv = fs.readFileSync(path.join(desk, 'class.csv'), 'utf8');
    // Below the column names: the child, and the answers of its one activity.
    same('kalvo --report URL', csv.split('\r\n').slice(1).filter((r) => r).map((r) => r.split(',').slice(0, 1).concat(r.split(',').slice(3, 4)).join(' ')).sort(),
         ['noa 1', 'yoav 2', 'dana 1'].sort());

    // The server stopped while yoav plays, and started again.
    server('stop');
    await answerMore(b.page, 'tablet b', [true]);
    // At most a minute after its last send.
    const down = await until('tablet b says the server is gone', async () => /cannot be reached/.test(await shareStatus(b.page)), 75000);
    if (down >= 0 && !/Waiting to be sent: 1\./.test(await shareStatus(b.page))) fail(`waiting while down: ${await shareStatus(b.page)}`);
    server('apache');
    await until('tablet b sends when the server is back', () => (onServer('tab-b')[today] || []).length === 3, 30000);
    same('yoav\'s lines, once each', new Set(onServer('tab-b')[today]).size, 3);

    // A day that changed after it was sent goes again, alone.
    const mark = log().length;
    await a.page.evaluate(async (h) => (await import('./store.js')).append('dana', h,
      '2026-12-30\t09:00:00\tdana\taddition-practice\tup-to-9\t2+3=\t5\t5\tright\t2.0\n'),
      '# kalvo answers, format 1\ndate\ttime\tchild\tactivity\titem\texercise\texpected\ttyped\tresult\tseconds\n');
    await a.page.evaluate(() => window.dispatchEvent(new Event('kalvo-answer')));
    await until('the earlier day is sent', () => (onServer('tab-a')['2026-12-30.tsv'] || []).length === 1, 70000);
    const puts = log().slice(mark).split('\n').filter((l) => / PUT /.test(l));
    same('what went again', puts.map((l) => l.split(' ')[2]), ['/records/class-2b/tab-a/2026-12-30.tsv']);

    // Faults, said in the corner; play goes on and the answers wait.
    for (const [tag, settings, said] of [
      ['a wrong password', { ...device, password: 'wrong', device: 'tab-b' }, /refused the user name or the password \(401\)/],
      ['a full server', { address: `${origin}/full/class-2b/`, user: '', password: '', device: 'tab-b' }, /no room left \(507\)/],
      ['a captive portal', { address: `${origin}/portal/class-2b/`, user: '', password: '', device: 'tab-b' }, /not a WebDAV server's/],
    ]) {
      await setShare(b.page, settings);
      await answerMore(b.page, tag, [true]);
      await until(`${tag} is said`, async () => said.test(await shareStatus(b.page)));
    }
    const kept = await b.page.evaluate(async () =>
      (await (await import('./store.js')).records()).map((r) => r.lines.split('\n').filter((l) => l).length));
    same('yoav\'s record on tablet b', kept, [6]);
    await a.context.close();
    await b.context.close();
    for (const f of figures) console.log(f);
  } catch (e) {
    fail(e.stack || String(e));
  } finally {
    await browser.close();
    server('stop');
  }
  finish('share test');
}

main();
