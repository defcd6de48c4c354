// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

'use strict';
// The guide's pictures of the page are the page as it is: the tool makes
// them again in Chromium from docs/shots/page.states, and each must match
// the committed picture in docs/images pixel for pixel.
//   node guide_page_test.js SITE_DIR KALVO OUT_DIR
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { fail, finish } = require('./kit');
const { readPng } = require('./png');
const { differing } = require('./page_kit');

const [siteDir, kalvo, outDir] = process.argv.slice(2);
const root = path.resolve(__dirname, '../..');

fs.rmSync(outDir, { recursive: true, force: true });
execFileSync('sh', [path.join(root, 'tools/make_guide_shots.sh'), '--page', siteDir, kalvo, outDir],
             { stdio: 'inherit' });
const names = fs.readFileSync(path.join(root, 'docs/shots/page.states'), 'utf8').split('\n')
  .map((l) => l.replace(/#.*/, '').trim().split(/\s+/)[0]).filter(Boolean);
if (!names.length) fail('docs/shots/page.states names no picture');
for (const name of names) {
  const made = path.join(outDir, name + '.png'), committed = path.join(root, 'docs/images', name + '.png');
  if (!fs.existsSync(committed)) {
    fail(`docs/images/${name}.png is missing (made: ${made})`);
    continue;
  }
  const n = differing(readPng(fs.readFileSync(made)), readPng(fs.readFileSync(committed)));
  if (n !== 0) fail(`${name}.png: ${n} pixels differ from the page as it is; look at ${made}`);
}
console.log(`guide pictures of the page: ${names.length} compared`);
finish('guide page test');
