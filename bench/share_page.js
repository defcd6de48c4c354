// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

'use strict';
// The teacher's page looking at a class folder (bench/share_bench.sh starts
// the server and fills the folder): the first look, fetching every file,
// and a second with nothing changed; then the report made of it; and one
// send of a day of 60 answers from the page. Figures to read.
//   node share_page.js ORIGIN CLASS_URL
const { chromium } = require('playwright-core');

const [origin, classUrl] = process.argv.slice(2);

async function main() {
  const browser = await chromium.launch({ executablePath: process.env.KALVO_CHROMIUM || '/usr/bin/chromium',
                                          args: ['--no-sandbox'] });
  const page = await (await browser.newContext()).newPage();
  await page.goto(`${origin}/kalvo/kalvo.html?child=teacher`);
  await page.waitForFunction(() => document.body.dataset.state === 'running');
  const figures = await page.evaluate(async (url) => {
    const { lookAtClass } = await import('./share_class.js');
    const { Dav } = await import('./share_dav.js');
    const { report } = await import('./report_module.js');
    const s = { folder: url, user: 'teacher', password: 'teacher-pw' };
    const out = [];
    for (const what of ['first look', 'second look, nothing changed']) {
      const t = performance.now();
      const look = await lookAtClass(s);
      const ms = performance.now() - t;
      out.push(`page, ${what}: ${ms.toFixed(0)} ms; ${look.stats.requests} requests, ${look.stats.fetched} files fetched ` +
               `of ${look.stats.listed}, ${look.bytes} characters received`);
      if (what !== 'first look') continue;
      const r = performance.now();
      await report(look.files, { format: 'html', lang: 'en', today: '2027-03-01' });
      out.push(`page, the report of those ${look.files.length} files: ${(performance.now() - r).toFixed(0)} ms`);
    }
    const header = '# kalvo answers, format 1\ndate\ttime\tchild\tactivity\titem\texercise\texpected\ttyped\tresult\tseconds\n';
    let day = header;
    for (let n = 0; n < 60; ++n) day += `2027-03-01\t09:00:${String(n).padStart(2, '0')}\tdana\taddition-practice\tup-to-9\t3+2=\t5\t5\tright\t1.2\n`;
    const dav = new Dav({ folder: url, user: 'device', password: 'device-pw' });
    const times = [];
    for (let i = 0; i < 20; ++i) {
      const t = performance.now();
      await dav.put(url + 'bench/2027-03-01.tsv', day);
      times.push(performance.now() - t);
    }
    times.sort((a, b) => a - b);
    out.push(`page, one send of a day of ${day.length} bytes: median ${times[10].toFixed(1)} ms (20 sends)`);
    return out;
  }, classUrl);
  for (const f of figures) console.log(f);
  await browser.close();
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
