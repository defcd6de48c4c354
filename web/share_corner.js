// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The share in the grown-ups' corner: its settings (the class folder's
// address, user, password, this device's name, and on the teacher's device
// the class in the report), when the share last took this device's answers
// and how many wait, or what went wrong. It starts the sending as the page
// opens, hears of each answer the record keeps, and hands the report the
// class folder's files.
import * as settings from './share_settings.js';
import * as sender from './share_send.js';
import { lookAtClass } from './share_class.js';
import { say } from './share_words.js';
import { addSource } from './corner_report.js';
import { lang } from './words.js';

const $ = (id) => document.getElementById(id);
let built = false,
  made = null;

function field(id, word, type, extra = '') {
  return `<label class="field"><span>${say(word)}</span> <input id="${id}" type="${type}" dir="ltr" ${extra}></label>`;
}

function build(section) {
  section.innerHTML = `<h3>${say('title')}</h3><p class="note">${say('help')}</p>
    ${field('share-address', 'address', 'url', 'autocomplete="off" spellcheck="false" size="32" placeholder="https://"')}
    ${field('share-user', 'user', 'text', 'autocomplete="off" spellcheck="false" autocapitalize="off"')}
    ${field('share-password', 'password', 'password', 'autocomplete="new-password"')}
    ${field('share-device', 'device', 'text', 'autocomplete="off" spellcheck="false" autocapitalize="off" maxlength="40"')}
    <label class="switch"><input type="checkbox" id="share-read-class"> <span>${say('readClass')}</span></label>
    <button type="button" id="share-save">${say('save')}</button>
    <button type="button" id="share-stop">${say('stop')}</button>
    <p id="share-status" class="note" role="status"></p>`;
  $('share-save').addEventListener('click', () => saveFrom(false));
  $('share-stop').addEventListener('click', () => saveFrom(true));
  built = true;
}

function saveFrom(stop) {
  const typed = $('share-password').value;
  const error = settings.save({
    address: stop ? '' : $('share-address').value,
    user: $('share-user').value,
    // An empty field keeps the password kept: it is never shown again.
    password: typed === '' ? undefined : typed,
    device: $('share-device').value.trim(),
    readClass: $('share-read-class').checked,
  });
  if (error) return void ($('share-status').textContent = say(error));
  made = null;
  fill();
  $('share-status').textContent = say('saved');
}

function fill() {
  const s = settings.load();
  $('share-address').value = s.folder;
  $('share-user').value = s.user;
  $('share-password').value = '';
  $('share-password').placeholder = s.password ? say('passwordKept') : '';
  $('share-device').value = s.device;
  $('share-read-class').checked = s.readClass;
  $('share-stop').hidden = !s.folder;
}

const isolate = (text) => `\u2066${text}\u2069`;

function show(st) {
  if (!built) return;
  const s = settings.load();
  let text;
  if (!s.folder) text = say('off');
  else if (st.sending) text = say('sending');
  else if (st.fault) text = say(st.fault, st.status);
  else if (st.taken) text = say('taken', isolate(new Date(st.taken).toLocaleString(lang)), st.waiting);
  else text = say('never', st.waiting);
  if (st.fault && s.folder)
    text +=
      ' ' +
      (st.taken
        ? say('taken', isolate(new Date(st.taken).toLocaleString(lang)), st.waiting)
        : say('never', st.waiting));
  if (made) text = say('deviceMade') + ' ' + text;
  $('share-status').textContent = text;
}

// The report's source: the class folder's files, on the teacher's device.
async function classSource() {
  const s = settings.load();
  if (!s.folder || !s.readClass) return { files: [], note: '' };
  const look = await lookAtClass(s);
  const note =
    look.fault && look.fault !== 'none'
      ? say('classOld', say(look.fault, look.status))
      : say('classRead', look.files.length);
  return { files: look.files, note };
}

const first = settings.load();
if (first.made) made = first.device;
sender.watch(show);
sender.start();
window.addEventListener('kalvo-answer', () => sender.answered());
window.addEventListener('kalvo-corner-open', async () => {
  const section = $('share-settings');
  if (!section) return;
  if (!built) build(section);
  fill();
  show(await sender.count());
});
addSource(classSource);
