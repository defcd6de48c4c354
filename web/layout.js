// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Lays the page out in CSS pixels. The 640 x 480 screen keeps its shape and
// square pixels: the largest whole multiple that fits beside the keypad and
// the page's lines, or, where not even 1x fits, the largest fraction that
// does. A tall viewport puts the keypad below the screen, a wide one beside
// it; the keys grow as far as they can without making the screen smaller.
// Where turning the device would show the screen at least a quarter larger,
// a hint says so, until the device turns or the hint is closed for good.
import { keepSetting, setting } from './settings.js';
import { say } from './words.js';

const body = document.body;
const stage = document.getElementById('stage');
const canvas = document.getElementById('canvas');
const hint = document.getElementById('turn-hint');
const kHintClosed = 'kalvo.turnHint';
const kHintGain = 1.25;
const kGap = 6,
  kPad = 8,
  kColumns = 5,
  kRows = 4;
const kKeySizes = [80, 72, 64, 56, 48]; // largest first; 48 is the least a finger needs
const kMaxKeyWidth = 96;

// A fraction is a whole number of 4 x 3 steps, so the shape stays exact.
function scaleIn(width, height) {
  const s = Math.min(width / 640, height / 480);
  return s >= 1 ? Math.floor(s) : Math.floor(160 * s) / 160;
}

// The width of the keys beside the screen, as square keys of `key` px.
const sideWidth = (key) => kColumns * key + (kColumns - 1) * kGap + 2 * kPad;

function setKeySize(height, beside) {
  const across = Math.floor((window.innerWidth - 2 * kPad - (kColumns - 1) * kGap) / kColumns);
  const width = beside ? height : Math.max(48, Math.min(kMaxKeyWidth, across));
  body.style.setProperty('--key-w', width + 'px');
  body.style.setProperty('--key-h', height + 'px');
  body.style.setProperty('--side', sideWidth(width) + 'px');
}

// The lines and the keys are too tall for the viewport (the widths are the layout's own).
const overflowing = () => body.scrollHeight > body.clientHeight;

// The scale the screen would have in the viewport turned: the page's lines
// keep their height, the keys go beside or below as they would there, at
// the size that gives the largest screen.
function turnedScale() {
  const w = window.innerHeight,
    h = window.innerWidth;
  const lines = document.querySelector('header').offsetHeight + document.querySelector('footer').offsetHeight;
  if (!body.classList.contains('keys')) return scaleIn(w, h - lines);
  const padHeight = (key) => kRows * key + (kRows - 1) * kGap + 2 * kPad;
  let best = 0;
  for (const key of kKeySizes) {
    if (w <= h) best = Math.max(best, scaleIn(w, h - lines - padHeight(key)));
    else if (lines + padHeight(key) <= h) best = Math.max(best, scaleIn(w - sideWidth(key), h));
  }
  return best;
}

let closed = false;
const hintClosed = () => closed || setting(kHintClosed) === 'closed';

export function fit() {
  hint.hidden = true;
  place();
  // Only a device held in the hand turns: one with a touch screen.
  if (
    hintClosed() ||
    !matchMedia('(any-pointer: coarse)').matches ||
    turnedScale() < kHintGain * Number(body.dataset.scale)
  )
    return;
  hint.hidden = false;
  place();
}

function place() {
  const keys = body.classList.contains('keys');
  const beside = keys && window.innerWidth > window.innerHeight;
  body.classList.toggle('keys-below', keys && !beside);
  body.classList.toggle('keys-beside', beside);
  // Every key size is tried; the screen's size decides, then the keys'.
  let best = { scale: 0, key: kKeySizes[kKeySizes.length - 1] };
  for (const key of keys ? kKeySizes : [best.key]) {
    setKeySize(key, beside);
    if (keys && overflowing()) continue;
    const scale = scaleIn(stage.clientWidth, stage.clientHeight);
    if (scale > best.scale) best = { scale, key };
  }
  setKeySize(best.key, beside);
  const scale = best.scale || scaleIn(stage.clientWidth, stage.clientHeight);
  canvas.style.width = 640 * scale + 'px';
  canvas.style.height = 480 * scale + 'px';
  body.dataset.scale = String(scale);
}

const close = document.getElementById('turn-hint-close');
close.setAttribute('aria-label', say('turnClose'));
close.addEventListener('pointerdown', (e) => e.preventDefault()); // Enter still goes to the program
close.addEventListener('click', () => {
  closed = true;
  keepSetting(kHintClosed, 'closed'); // or closed for this visit only
  hint.hidden = true;
  place();
});

window.addEventListener('resize', fit);
// Some browsers report the turned size only after the event.
window.addEventListener('orientationchange', () => {
  fit();
  requestAnimationFrame(fit);
});
document.addEventListener('fullscreenchange', fit);
