// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The corner's gate: a child does not get in by chance. Its button must be
// held for two seconds (a tap or a click only says so), and then a sum that
// only a grown-up works out must be answered; a wrong answer brings another.
import { $, tell } from './dom.js';
import { say } from './words.js';

const kHoldMs = 2000;
let answer = 0;

// A new question.
export function ask(again) {
  const a = 12 + Math.floor(Math.random() * 8),
    b = 6 + Math.floor(Math.random() * 4);
  answer = a * b;
  tell('gate-question', say('gateQuestion', `\u2066${a} × ${b}\u2069`));
  tell('gate-status', again ? say('gateWrong') : '');
  $('gate-answer').value = '';
  $('gate-answer').focus();
}

// The button opens the gate only when held: `held` then; `answered` once
// the question is answered right.
export function startGate({ held, answered }) {
  const button = $('corner-open');
  button.title = say('holdHint');
  button.style.setProperty('--hold', kHoldMs + 'ms');
  let timer = null;
  const start = (e) => {
    if (timer !== null || (e.type === 'pointerdown' && e.button !== 0)) return;
    button.classList.add('holding');
    timer = setTimeout(() => {
      timer = null;
      button.classList.remove('holding');
      held();
    }, kHoldMs);
  };
  const stop = () => {
    if (timer === null) return;
    clearTimeout(timer);
    timer = null;
    button.classList.remove('holding');
    const hint = $('corner-hint');
    hint.hidden = false;
    clearTimeout(hint.timer);
    hint.timer = setTimeout(() => {
      hint.hidden = true;
    }, 3000);
  };
  button.addEventListener('pointerdown', (e) => {
    start(e);
    if (button.setPointerCapture) button.setPointerCapture(e.pointerId);
  });
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) button.addEventListener(type, stop);
  button.addEventListener('contextmenu', (e) => e.preventDefault());
  // A press leaves the keys where they were: with the program.
  button.addEventListener('mousedown', (e) => e.preventDefault());
  // From the keyboard: Enter or Space held; the program sees neither.
  button.addEventListener('keydown', (e) => {
    if (e.key !== 'Enter' && e.key !== ' ') return;
    e.preventDefault();
    e.stopPropagation();
    if (!e.repeat) start(e);
  });
  button.addEventListener('keyup', (e) => {
    if (e.key !== 'Enter' && e.key !== ' ') return;
    e.stopPropagation();
    stop();
  });
  button.addEventListener('click', (e) => e.preventDefault());

  $('gate').addEventListener('submit', (e) => {
    e.preventDefault();
    const typed = $('gate-answer').value.trim();
    if (typed !== '' && Number(typed) === answer) answered();
    else ask(true);
  });
}
