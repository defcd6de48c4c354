// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

'use strict';
// The guide's pictures of the page are the page as it is: the tool makes
// them again in Chromium from docs/shots/page.states, and each must show
// what the committed picture in docs/images shows: the same pixels but for
// words that another Chromium sets a pixel or two apart (picture_match.js).
// Then the same comparison must tell a changed page from the committed
// picture of the choice of child, and pass it where only its words moved:
// tests/web/shots/changes.states.
//   node guide_page_test.js SITE_DIR KALVO OUT_DIR
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { fail, finish } = require('./kit');
const { readPng } = require('./png');
const { matchPicture, describe } = require('./picture_match');

const [siteDir, kalvo, outDir] = process.argv.slice(2);
const root = path.resolve(__dirname, '../..');

// Makes the pictures of a list of states in DIR/pictures, with their words'
// masks in DIR/words; returns the names the list gives.
function make(states, dir) {
  execFileSync('sh', [path.join(root, 'tools/make_guide_shots.sh'), '--page', siteDir, kalvo,
                      path.join(dir, 'pictures'), path.join(dir, 'words')],
               { stdio: 'inherit', env: { ...process.env, KALVO_PAGE_STATES: states } });
  return fs.readFileSync(states, 'utf8').split('\n').map((l) => l.replace(/#.*/, '').trim().split(/\s+/)[0])
    .filter(Boolean);
}

function compare(dir, name, committed) {
  const read = (f) => readPng(fs.readFileSync(f));
  return matchPicture(read(path.join(dir, 'pictures', name + '.png')), read(committed),
                      read(path.join(dir, 'words', name + '.png')));
}

fs.rmSync(outDir, { recursive: true, force: true });
const guide = path.join(outDir, 'guide');
const names = make(path.join(root, 'docs/shots/page.states'), guide);
if (!names.length) fail('docs/shots/page.states names no picture');
for (const name of names) {
  const committed = path.join(root, 'docs/images', name + '.png');
  if (!fs.existsSync(committed)) {
    fail(`docs/images/${name}.png is missing (made: ${path.join(guide, 'pictures', name + '.png')})`);
    continue;
  }
  const result = compare(guide, name, committed);
  if (!result.same)
    fail(`${name}.png: ${describe(result)}: it is not the page as it is; look at ` +
         path.join(guide, 'pictures', name + '.png'));
}
console.log(`guide pictures of the page: ${names.length} compared`);

const changes = path.join(outDir, 'changes');
const variants = make(path.join(__dirname, 'shots/changes.states'), changes);
for (const name of variants) {
  const result = compare(changes, name, path.join(root, 'docs/images/page_choice.png'));
  const pass = name.startsWith('same_');
  if (result.same !== pass)
    fail(`${name}: the comparison with page_choice.png says ${describe(result)}, and should ` +
         `${pass ? 'pass it' : 'fail it'}; look at ${path.join(changes, 'pictures', name + '.png')}`);
}
console.log(`guide pictures of a changed page: ${variants.length} told apart`);
finish('guide page test');
