// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The device's days as the share keeps them: one file a day, in the
// record's own format, of the answers of every child of this device that
// day; and the note of what the share last took of each day, so that a day
// goes again, whole, only when it changed, and what waits can be counted.
import { keepSetting, setting } from './settings.js';

const kHeader =
  '# kalvo answers, format 1\n' + 'date\ttime\tchild\tactivity\titem\texercise\texpected\ttyped\tresult\tseconds\n';
const kSent = 'kalvo.share.sent';

// records: store.js' records(). Returns [{ date, text, lines }], oldest first.
export function daysOf(records) {
  const byDate = new Map();
  for (const r of records)
    for (const line of r.lines.split('\n')) {
      if (line === '') continue;
      const date = line.slice(0, line.indexOf('\t'));
      if (!/^\d{4}-\d\d-\d\d$/.test(date)) continue;
      if (!byDate.has(date)) byDate.set(date, []);
      byDate.get(date).push(line + '\n');
    }
  return [...byDate.keys()].sort().map((date) => {
    const lines = byDate.get(date);
    return { date, text: kHeader + lines.join(''), lines: lines.length };
  });
}

// A 32-bit FNV-1a, enough to tell a day that changed.
export function hashOf(text) {
  let h = 0x811c9dc5;
  for (let i = 0; i < text.length; ++i) h = Math.imul(h ^ text.charCodeAt(i), 0x01000193) >>> 0;
  return h;
}

// The marks of one folder and device: { days: { date: { length, hash, lines, text? } }, taken }.
export function marksFor(folder, device) {
  let all = {};
  try {
    all = JSON.parse(setting(kSent) || '{}') || {};
  } catch (e) {
    all = {};
  }
  const key = folder + '\n' + device;
  return { key, all, mine: all[key] || { days: {}, taken: 0 } };
}

export function markSent(folder, device, day) {
  const { key, all, mine } = marksFor(folder, device);
  mine.days[day.date] = { length: day.text.length, hash: hashOf(day.text), lines: day.lines };
  mine.taken = Date.now();
  all[key] = mine;
  keepSetting(kSent, JSON.stringify(all)); // where it is not kept, the day goes again: no harm
}

// Whether the share holds the day as it is, and how many of its lines wait.
export function stateOf(day, mark) {
  if (!mark) return { sent: false, waiting: day.lines };
  if (mark.length === day.text.length && mark.hash === hashOf(day.text)) return { sent: true, waiting: 0 };
  const grew = mark.length < day.text.length && hashOf(day.text.slice(0, mark.length)) === mark.hash;
  return { sent: false, waiting: grew ? day.lines - mark.lines : day.lines };
}
