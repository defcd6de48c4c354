// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Sends this device's days to the class folder, offline first: at the
// start, after an answer at most once a minute, and when the network comes
// back. The answers wait in the device's own record (IndexedDB) until the
// share takes them, and nothing is removed from it. A fault keeps them
// waiting: an unreachable, slow, full or odd server is tried again after a
// pause that grows, a refused password not before the settings change.
// Nothing here touches the program: its screens, sounds and timing go on.
import { Dav, Fault, faultOf } from './share_dav.js';
import { daysOf, marksFor, markSent, stateOf } from './share_days.js';
import * as settings from './share_settings.js';
import { records } from './store.js';

const kPaceMs = 60000;
const kFirstPauseMs = 5000;
const kLongestPauseMs = 5 * 60000;

const state = { waiting: 0, taken: 0, fault: null, status: 0, sending: false };
const watchers = [];
let timer = null,
  lastSend = 0,
  pause = kFirstPauseMs,
  stopped = false,
  running = null,
  again = false;

function tell() {
  for (const w of watchers) w({ ...state });
}

function soon(ms) {
  if (stopped) return;
  clearTimeout(timer);
  timer = setTimeout(
    () => {
      timer = null;
      run();
    },
    Math.max(0, ms),
  );
}

const segment = (name) => encodeURIComponent(name);

async function sendDay(dav, s, day) {
  const folder = s.folder + segment(s.device) + '/';
  const url = folder + day.date + '.tsv';
  let r = await dav.put(url, day.text);
  let f = faultOf('PUT', r);
  if (f === Fault.noFolder) {
    // The device's folder, and the class folder first where it is missing too.
    for (const u of [folder, s.folder, folder]) {
      const m = await dav.mkcol(u);
      const mf = faultOf('MKCOL', m);
      if (mf === Fault.none && u === folder) break;
      if (mf === Fault.none || (mf === Fault.noFolder && u === folder)) continue;
      return { fault: mf === Fault.noFolder ? Fault.noFolder : mf, status: m.status };
    }
    r = await dav.put(url, day.text);
    f = faultOf('PUT', r);
  }
  if (f === Fault.none) markSent(s.folder, s.device, day);
  return { fault: f, status: r.status };
}

// Sends every day the share does not hold as it is; returns the fault.
async function sendAll() {
  const s = settings.load();
  if (!s.folder) return { fault: Fault.none, sent: 0 };
  const days = daysOf(await records());
  const dav = new Dav(s);
  let sent = 0,
    result = { fault: Fault.none };
  for (const day of days) {
    if (stateOf(day, marksFor(s.folder, s.device).mine.days[day.date]).sent) continue;
    const r = await sendDay(dav, s, day);
    if (r.fault === Fault.none) {
      ++sent;
      continue;
    }
    result = r;
    // A day too large for the server waits; the others still go.
    if (r.fault !== Fault.tooLarge) break;
  }
  return { ...result, sent, bytes: dav.sent };
}

// What waits, and when the share last took any.
export async function count() {
  const s = settings.load();
  if (!s.folder) return Object.assign(state, { waiting: 0, taken: 0 });
  const { mine } = marksFor(s.folder, s.device);
  const days = daysOf(await records());
  state.waiting = days.reduce((n, d) => n + stateOf(d, mine.days[d.date]).waiting, 0);
  state.taken = mine.taken || 0;
  return state;
}

async function run() {
  if (running) {
    again = true;
    return running;
  }
  running = (async () => {
    state.sending = true;
    tell();
    const r = await sendAll().catch((e) => ({ fault: Fault.unreachable, error: e }));
    state.sending = false;
    state.fault = r.fault === Fault.none ? null : r.fault;
    state.status = r.status || 0;
    if (r.sent > 0) lastSend = Date.now();
    await count().catch(() => {});
    tell();
    if (r.fault === Fault.unauthorized) {
      stopped = true; // until the settings change
    } else if (r.fault !== Fault.none) {
      soon(pause);
      pause = Math.min(pause * 2, kLongestPauseMs);
    } else {
      pause = kFirstPauseMs;
    }
  })();
  await running;
  running = null;
  if (again) {
    again = false;
    answered();
  }
}

// An answer was kept: it goes at once, or a minute after the last send.
export function answered() {
  if (stopped || timer !== null || state.fault !== null) return count().then(tell, () => {});
  soon(lastSend + kPaceMs - Date.now());
}

export function watch(fn) {
  watchers.push(fn);
  fn({ ...state });
}

export function start() {
  // New settings are a new share: the next answer goes at once.
  settings.watch(() => {
    stopped = false;
    lastSend = 0;
    pause = kFirstPauseMs;
    state.fault = null;
    soon(0);
  });
  // The network back: what waits goes now.
  window.addEventListener('online', () => {
    if (state.fault !== null) {
      pause = kFirstPauseMs;
      soon(0);
    }
  });
  soon(0);
}
