// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The on-screen keys, for tablets and phones. A tap goes the way a key of a
// US keyboard goes: the same DOM key events (Shift first for a shifted sign,
// key down, the key's character, key up), sent where the browser sends a
// key press, so the program gets exactly the codes a keyboard gives. The
// keys show by themselves on a device whose pointer is a finger, or at the
// first touch; the button in the title line shows or hides them anywhere,
// and that choice is kept. One key is the page's own: ⌫ erases the
// character before the cursor of an answer field, which the program's own
// editor does with Left and Delete; the program settles which keys it gives
// when it reads it (a plain Backspace where there is nothing to erase).
import { fit } from './layout.js';
import { keepSetting, setting } from './settings.js';

const body = document.body;
const pad = document.getElementById('keypad');
const toggle = document.getElementById('keys-toggle');

// key and code as a US keyboard sends them; keyCode is what SDL maps. A
// key with `char` types a character too; `name` is what a screen reader says.
const digit = (d) => ({ label: d, name: d, key: d, code: 'Digit' + d, keyCode: 48 + Number(d), char: true });
const sign = (s, code, keyCode, shift, label = s) => ({ label, name: s, key: s, code, keyCode, shift, char: true });
const named = (label, name, key, keyCode, char = false) => ({ label, name, key, code: key, keyCode, char });
const kRows = [
  // Escape named as the program's prompts name it, in the corner furthest
  // from the digits: at a question it hands the answer in, at the main menu
  // it ends the program.
  [digit('1'), digit('2'), digit('3'), sign('<', 'Comma', 188, true), named('Esc', 'Escape', 'Escape', 27)],
  [
    digit('4'),
    digit('5'),
    digit('6'),
    sign('=', 'Equal', 187, false),
    { ...named('⌫', 'Backspace', 'Backspace', 8), erase: true },
  ],
  [digit('7'), digit('8'), digit('9'), sign('>', 'Period', 190, true), named('⏎', 'Enter', 'Enter', 13, true)],
  [
    named('←', 'Left', 'ArrowLeft', 37),
    digit('0'),
    named('→', 'Right', 'ArrowRight', 39),
    sign('+', 'Equal', 187, true),
    sign('-', 'Minus', 189, false, '−'),
  ],
];
const kShift = { key: 'Shift', code: 'ShiftLeft', keyCode: 16, location: 1 };

function send(type, k, shiftKey) {
  // Where a key press goes: the focused element, which passes it on up to
  // the window, where the program listens.
  const init = {
    key: k.key,
    code: k.code,
    keyCode: k.keyCode,
    which: k.keyCode,
    location: k.location || 0,
    shiftKey,
    bubbles: true,
    cancelable: true,
    composed: true,
    view: window,
  };
  if (type === 'keypress') {
    const c = k.key === 'Enter' ? 13 : k.key.codePointAt(0);
    Object.assign(init, { keyCode: c, which: c, charCode: c });
  }
  const e = new KeyboardEvent(type, init);
  // Not every browser takes the legacy codes from the constructor.
  for (const f of ['keyCode', 'which', 'charCode'])
    if (e[f] !== (init[f] || 0)) Object.defineProperty(e, f, { value: init[f] || 0 });
  return (document.activeElement || body).dispatchEvent(e);
}

// The program's side of ⌫, queued behind the keys already sent; nothing
// before the program runs or after it has ended.
function erase() {
  const program = window.Module;
  if (document.body.dataset.state === 'running' && program && program._kalvo_erase_key) program._kalvo_erase_key();
}

function press(k) {
  if (k.erase) return erase();
  if (k.shift) send('keydown', kShift, true);
  // As in the browser: a key down that the page lets through types its character.
  if (send('keydown', k, !!k.shift) && k.char) send('keypress', k, !!k.shift);
}

function release(k) {
  if (k.erase) return;
  send('keyup', k, !!k.shift);
  if (k.shift) send('keyup', kShift, false);
}

// A browser starts sound only on a gesture; a tap on these keys is one,
// though the key events it sends are not.
function startSound() {
  const program = window.Module;
  const sound = program && program.SDL2 && program.SDL2.audioContext;
  if (sound && sound.state === 'suspended') sound.resume().catch(() => {});
}

// One key at a time: a second finger lets the first key go. Holding a key
// sends nothing more.
let held = null;
function letGo() {
  if (!held) return;
  const h = held;
  held = null;
  h.button.classList.remove('down');
  release(h.k);
}

function makeKey(k) {
  const b = document.createElement('button');
  b.type = 'button';
  b.tabIndex = -1; // a key of the page never takes a key press itself
  b.textContent = k.label;
  b.setAttribute('aria-label', k.name);
  if (k.name === 'Escape' || k.name === 'Enter') b.className = k.name.toLowerCase();
  b.addEventListener('pointerdown', (e) => {
    e.preventDefault(); // no focus, no selection, no mouse events after it
    if (e.button !== 0) return;
    letGo();
    b.setPointerCapture(e.pointerId);
    held = { k, button: b, pointer: e.pointerId };
    b.classList.add('down');
    press(k);
    startSound();
  });
  const up = (e) => {
    if (held && held.pointer === e.pointerId) letGo();
  };
  b.addEventListener('pointerup', (e) => {
    up(e);
    startSound();
  });
  b.addEventListener('pointercancel', up);
  b.addEventListener('lostpointercapture', up);
  // A screen reader presses a button with a click and no pointer.
  b.addEventListener('click', (e) => {
    if (e.detail !== 0) return;
    press(k);
    release(k);
  });
  return b;
}

for (const row of kRows) for (const k of row) pad.appendChild(makeKey(k));
pad.addEventListener('contextmenu', (e) => e.preventDefault());
// Some browsers count only the end of a touch, or its click, as a gesture.
pad.addEventListener('touchend', startSound);
pad.addEventListener('click', startSound);

const kRemember = 'kalvo.keypad';
const remembered = () => setting(kRemember);

function show(on) {
  if (!on) letGo();
  pad.hidden = !on;
  body.classList.toggle('keys', on);
  toggle.setAttribute('aria-expanded', String(on));
  fit();
}

toggle.addEventListener('pointerdown', (e) => e.preventDefault()); // Enter still goes to the program
toggle.addEventListener('click', () => {
  show(pad.hidden);
  keepSetting(kRemember, pad.hidden ? 'hidden' : 'shown'); // or not kept: the keys still show and hide
});
window.addEventListener(
  'pointerdown',
  (e) => {
    if (e.pointerType === 'touch' && pad.hidden && remembered() === null && !toggle.contains(e.target)) show(true);
  },
  { capture: true, passive: true },
);

const choice = remembered();
show(choice ? choice === 'shown' : matchMedia('(pointer: coarse)').matches);
