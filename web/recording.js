// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The record's switch, which the corner turns, and the program's way in:
// each answer's line goes to the device's store (store.js) while it is on.
import { keepSetting, setting } from './settings.js';
import { append } from './store.js';

const kSwitchKey = 'kalvo.recording'; // "off": nothing is recorded

export const recording = () => setting(kSwitchKey) !== 'off';

// False where the browser does not keep the switch.
export const setRecording = (on) => keepSetting(kSwitchKey, on ? 'on' : 'off');

// One answer's line, under the header when the child's record starts.
export function record(name, header, line) {
  if (!recording()) return;
  append(name, header, line);
  window.dispatchEvent(new Event('kalvo-answer')); // the share sends it soon
}
