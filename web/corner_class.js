// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The corner's class list: the device's own list, typed or loaded from a
// file, kept when the desktop's rules take it and refused at its line when
// they do not; without one, what the server's class.txt gives.
import { keepOwnList, keptServerList, ownList, read, refusal } from './class_list.js';
import { $, tell } from './dom.js';
import { keepSetting, setting } from './settings.js';
import { say } from './words.js';

// A list refused stays in view with why, the corner closed and opened again
// or the page reloaded, until the teacher saves or loads a list again.
const kRefusedKey = 'kalvo.class.refused'; // why, as the corner said it
const kDraftKey = 'kalvo.class.draft'; // the text refused, to correct

// The list kept on this device, or what the server's gives.
export async function showClass() {
  const refused = setting(kRefusedKey);
  if (refused !== null) {
    $('class-list').value = setting(kDraftKey) || '';
    return tell('class-status', refused);
  }
  const own = ownList();
  $('class-list').value = own !== null ? own : '';
  if (own !== null) return tell('class-status', say('classKept', (await read(own)).names.length));
  const server = await keptServerList();
  tell(
    'class-status',
    server.fault !== ''
      ? say('classServerRefused', refusal(server))
      : server.names.length
        ? say('classServer', server.names.length)
        : say('classNone'),
  );
}

// `text` as the device's list (a string typed, or the bytes of a file).
async function keepClass(text) {
  const list = await keepOwnList(text);
  if (list.fault !== '') {
    const why = say('classNotSaved', refusal(list));
    keepSetting(kDraftKey, typeof text === 'string' ? text : new TextDecoder().decode(text));
    keepSetting(kRefusedKey, why);
    return tell('class-status', why);
  }
  keepSetting(kRefusedKey, null);
  keepSetting(kDraftKey, null);
  $('class-list').value = ownList() || '';
  tell('class-status', list.names.length ? say('classSaved', list.names.length) : say('classNone'));
}

export function startClass() {
  $('class-file').addEventListener('change', async (e) => {
    const f = e.target.files[0];
    e.target.value = '';
    if (!f) return;
    let bytes;
    try {
      bytes = new Uint8Array(await f.arrayBuffer());
    } catch (err) {
      return tell('class-status', say('unreadable', f.name));
    }
    // What is kept is the list as the desktop reads it, so it shows as such.
    $('class-list').value = new TextDecoder().decode(bytes);
    keepClass(bytes);
  });
  $('class-save').addEventListener('click', () => keepClass($('class-list').value));
}
