// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// This device's name, for the files it makes: every export is named after
// its device and the moment it was made, kalvo-<device>-2027-01-04-1030.tsv,
// so that the files of a class's tablets copied into one folder never
// replace each other. The name is set in the corner; until it is, the
// device makes a short one of its own and keeps it.
import { fileName } from './report_module.js';
import { keepSetting, setting } from './settings.js';

const kKey = 'kalvo.device';
const kLetters = 'abcdefghjkmnpqrstuvwxyz23456789'; // none that reads as another

function madeName() {
  const bytes = new Uint8Array(4);
  crypto.getRandomValues(bytes);
  return 'device-' + Array.from(bytes, (b) => kLetters[b % kLetters.length]).join('');
}

// The name set, or the one made for the device.
export function deviceName() {
  const name = setting(kKey);
  if (name !== null && name.trim() !== '') return name;
  const made = madeName();
  keepSetting(kKey, made);
  return made;
}

// Sets the name (blank: a name is made again); returns the name now.
export function setDeviceName(name) {
  keepSetting(kKey, name.trim() === '' ? null : name.trim());
  return deviceName();
}

// The moment as the files' names carry it: "2027-01-04-1030", local time.
export function stamp(d) {
  const two = (n) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}-${two(d.getHours())}${two(d.getMinutes())}`;
}

// "kalvo-<device>-YYYY-MM-DD-HHMM.<ext>": the device's name as the record
// writes a child's file name, so that any name makes a file name.
export async function exportName(ext, when = new Date()) {
  const device = (await fileName(deviceName())).replace(/\.tsv$/, '');
  return `kalvo-${device}-${stamp(when)}.${ext}`;
}
