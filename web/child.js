// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Who is playing, and so whose record the answers go to. The address's
// ?child=NAME says it. Else, with a class list (class_list.js), the
// children pick their own name before the program starts, from big buttons
// over the black page, each time the page opens (and so at "start again").
// Else it is the last child the page was told, so an app opened from the
// home screen, without an address of its own, records under that child. A
// list that cannot be used is said where the names would be, and the
// program waits for a grown-up to set it right, as the desktop does.
import { listToChooseFrom, refusal } from './class_list.js';
import { childNameFault } from './report_module.js';
import { keepSetting, setting } from './settings.js';
import { say } from './words.js';

const kLastKey = 'kalvo.child'; // kept only once its name was found good

// The choice's screen, over the stage, with its title.
function choiceScreen(title) {
  const stage = document.getElementById('stage') || document.body;
  const screen = document.createElement('div');
  screen.id = 'choice';
  screen.dir = 'rtl';
  screen.setAttribute('role', 'dialog');
  screen.setAttribute('aria-labelledby', 'choice-title');
  const heading = document.createElement('h1');
  heading.id = 'choice-title';
  heading.textContent = title;
  screen.append(heading);
  document.body.classList.add('choosing');
  stage.append(screen);
  return screen;
}

// The choice: a screen of one button a name; resolves with the name tapped.
function choose(list, last) {
  const screen = choiceScreen(say('whoPlays'));
  const grid = document.createElement('div');
  grid.className = 'names';
  screen.append(grid);
  return new Promise((resolve) => {
    for (const name of list) {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = name; // also its accessible name
      b.dir = 'auto';
      b.addEventListener('click', () => {
        screen.remove();
        document.body.classList.remove('choosing');
        resolve(name);
      });
      grid.append(b);
    }
    // The arrows move between the names, in the order they are read.
    grid.addEventListener('keydown', (e) => {
      const buttons = [...grid.children];
      const at = buttons.indexOf(document.activeElement);
      if (at < 0) return;
      const across = buttons.filter((b) => b.offsetTop === buttons[0].offsetTop).length;
      const step = { ArrowLeft: 1, ArrowRight: -1, ArrowDown: across, ArrowUp: -across }[e.key];
      if (!step) return;
      e.preventDefault();
      buttons[Math.max(0, Math.min(buttons.length - 1, at + step))].focus();
    });
    const first = [...grid.children].find((b) => b.textContent === last) || grid.firstChild;
    if (first) first.focus({ preventScroll: false });
  });
}

// A list refused: why, where the names would be; no name comes of it.
function refuse(list) {
  const screen = choiceScreen(say(list.own ? 'classUnusableOwn' : 'classUnusableServer', refusal(list)));
  screen.dir = document.documentElement.dir;
  return new Promise(() => {});
}

// The child for this start, from the address's words ("child=NAME"), the
// choice or the last child; resolves with the name.
export async function pick(words) {
  let told = null;
  for (const w of words) {
    if (!w.startsWith('child=')) continue;
    const why = await childNameFault(w.slice(6));
    if (why === '') told = w.slice(6);
    else console.warn(`kalvo: the address's child is left out: ${why}`);
  }
  if (told === null) {
    const list = await listToChooseFrom();
    const last = setting(kLastKey);
    if (list.fault !== '') told = await refuse(list);
    else if (list.names.length > 0) told = await choose(list.names, last);
    else told = last !== null ? last : say('noName');
  }
  keepSetting(kLastKey, told);
  return told;
}

// The last child the page was told (null before any).
export const last = () => setting(kLastKey);
