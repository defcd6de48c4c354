// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The class list the children pick their names from: the one the corner
// keeps on this device, or else the class.txt beside the page on the
// server (the last one seen, when the server cannot be reached). Both are
// read by the desktop's own rules (readClassList), so that one class.txt
// makes the same class on the desktop and on the page, and a list the
// desktop refuses is refused here too, at the same line.
import { prepare, readClassList } from './report_module.js';
import { keepSetting, setting } from './settings.js';
import { say } from './words.js';

const kListKey = 'kalvo.class'; // the corner's list, names one a line
const kServerKey = 'kalvo.class.file'; // the server's file as last seen, byte for byte
const kOldServerKey = 'kalvo.class.server'; // the same as text, as earlier pages kept it
const kServerWaitMs = 4000;

// The corner's list as kept (null when it has none).
export const ownList = () => setting(kListKey);

// A list's { names, fault, line } (see readClassList); none for no text.
export const read = (text) =>
  text === null ? Promise.resolve({ names: [], fault: '', line: 0 }) : readClassList(text);

// Keeps `text` as the corner's list, as its names one a line, unless it is
// refused; a list without a name sets the corner's list aside. Resolves
// with what was read of it.
export async function keepOwnList(text) {
  const list = await read(text);
  if (list.fault === '') keepSetting(kListKey, list.names.length ? list.names.join('\n') + '\n' : null);
  return list;
}

// The bytes of a file, kept in a setting as one character a byte.
const asSetting = (bytes) => Array.from(bytes, (b) => String.fromCharCode(b)).join('');
const fromSetting = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));

// The server's list as last seen.
function keptServerFile() {
  const file = setting(kServerKey);
  if (file !== null) return fromSetting(file);
  return setting(kOldServerKey);
}
export const keptServerList = () => read(keptServerFile());

// The server's class.txt, fetched again: its list, or the one seen last
// when the server cannot be reached; none where it has no such file.
export async function serverList() {
  // A server that had a list has one still, most likely: its rules load meanwhile.
  if (keptServerFile() !== null) prepare();
  const stop = new AbortController();
  const timer = setTimeout(() => stop.abort(), kServerWaitMs);
  try {
    const response = await fetch('class.txt', { cache: 'no-cache', signal: stop.signal });
    if (response.status === 404 || response.status === 410) keepSetting(kServerKey, null);
    else if (response.ok) keepSetting(kServerKey, asSetting(new Uint8Array(await response.arrayBuffer())));
    if (response.ok || response.status === 404 || response.status === 410) keepSetting(kOldServerKey, null);
  } catch (e) {
    // Offline: the list seen last.
  } finally {
    clearTimeout(timer);
  }
  return keptServerList();
}

// The list the children choose from at this start, the corner's first:
// { names, fault, line, own }.
export async function listToChooseFrom() {
  const own = ownList();
  const list = own !== null ? await read(own) : await serverList();
  return { ...list, own: own !== null };
}

// Why a list is refused, in the page's words: "line 3: the name is too long".
export function refusal({ fault, line }) {
  const why = say(
    { too_long: 'classTooLong', not_utf8: 'classNotUtf8', control_character: 'classControl' }[fault] || 'classBadName',
  );
  return line > 0 ? say('classAtLine', line, why) : why;
}
