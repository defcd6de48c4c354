// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The names of the files the corner makes: every export is named after its
// device and the moment it was made, kalvo-<device>-2027-01-04-1030.tsv,
// so that the files of a class's tablets copied into one folder never
// replace each other. The device's name is the share's (share_settings.js:
// set in the corner, else a short one made and kept).
import { fileName } from './report_module.js';
import { deviceName } from './share_settings.js';

// The moment as the files' names carry it: "2027-01-04-1030", local time.
export function stamp(d) {
  const two = (n) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}-${two(d.getHours())}${two(d.getMinutes())}`;
}

// "kalvo-<device>-YYYY-MM-DD-HHMM.<ext>": the device's name as the record
// writes a child's file name, so that any name makes a file name.
export async function exportName(ext, when = new Date()) {
  const device = (await fileName(deviceName().name)).replace(/\.tsv$/, '');
  return `kalvo-${device}-${stamp(when)}.${ext}`;
}
