// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's start: the program's command line from the address, the child
// whose record it keeps, and the program itself (emscripten's kalvo.js),
// which this module runs once the page is ready for it, with what it tells
// of its loading and its end. The page's parts are imported here, in the
// order they take the page's events.
import { say } from './words.js';
import { fit } from './layout.js';
import './keypad.js';
import { restart } from './offline.js';
import { pick } from './child.js';
import { record } from './recording.js';
import './corner.js';
import './share_corner.js';
import { layoutLetters } from './layout_letters.js';

const canvas = document.getElementById('canvas');
const statusLine = document.getElementById('status');

// F11 makes the page itself full screen, so the scale is whole there too.
window.addEventListener(
  'keydown',
  (e) => {
    if (e.key !== 'F11') return;
    e.preventDefault();
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(() => {});
  },
  true,
);
canvas.addEventListener('contextmenu', (e) => e.preventDefault());

function show(text) {
  document.getElementById('message-text').textContent = text;
  document.body.classList.add('message');
  document.getElementById('again').focus();
}
document.getElementById('again').addEventListener('click', () => restart());

// The query string carries the program's command line: kalvo.html?/S
// plays the tune on the speaker, and words are separated by "&".
// "child=NAME" is the page's word: the program gets --child with the
// name it says, or the name the child chooses, or the last child's.
const words = (location.search.length > 1 ? location.search.slice(1).split('&') : []).map(decodeURIComponent);
const programArgs = words.filter((w) => !w.startsWith('child='));
const picked = pick(words)
  .catch((e) => {
    console.warn('kalvo: no child chosen: ' + e.message);
    return say('noName');
  })
  .then((name) => {
    programArgs.push('--child', name);
  });

const program = {
  canvas,
  // The same array: the program reads it only once the child is known.
  arguments: programArgs,
  preRun: [
    () => {
      program.addRunDependency('kalvo-child');
      picked.then(() => program.removeRunDependency('kalvo-child'));
    },
  ],
  kalvoRecord: record,
  kalvoLayoutLetters: layoutLetters,
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  // Emscripten tells of its download as "... (done/total)".
  setStatus: (text) => {
    const part = /\((\d+)\/(\d+)\)/.exec(text || '');
    if (document.body.dataset.state === 'loading')
      statusLine.textContent = say('loading') + (part ? ' ' + Math.floor((100 * part[1]) / part[2]) + '%' : '');
  },
  onRuntimeInitialized: () => {
    document.body.dataset.state = 'running';
    fit();
  },
  onExit: (code) => {
    document.body.dataset.state = 'ended';
    document.body.dataset.exitCode = String(code);
    show(code === 0 ? say('ended') : say('stopped', code));
  },
  onAbort: () => {
    document.body.dataset.state = 'ended';
    show(say('error'));
  },
};

// Emscripten's script finds its settings in the global Module.
window.Module = program;
for (const kept of document.getElementById('program').content.querySelectorAll('script')) {
  const script = document.createElement('script');
  for (const { name, value } of kept.attributes) script.setAttribute(name, value);
  script.text = kept.text;
  document.body.append(script);
}
