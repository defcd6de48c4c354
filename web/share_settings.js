// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The share's settings, kept on this device only (localStorage): the class
// folder's address, the user and the password (never shown again once
// saved), this device's name, and whether the report reads the class.
// Nothing is sent before a grown-up sets an address.
import { checkAddress } from './share_dav.js';
import { keepSetting, setting } from './settings.js';

const kSettings = 'kalvo.share';
const kPassword = 'kalvo.share.password';
const kDevice = 'kalvo.device';
const watchers = [];

// { folder, user, password, device, readClass, made }; folder "" when unset.
export function load() {
  let kept = {};
  try {
    kept = JSON.parse(setting(kSettings) || '{}') || {};
  } catch (e) {
    kept = {};
  }
  const { name, made } = deviceName();
  return {
    folder: kept.folder || '',
    user: kept.user || '',
    password: setting(kPassword) || '',
    device: name,
    readClass: kept.readClass === true,
    made,
  };
}

export function validDevice(name) {
  return /^[\p{L}\p{N}_-]{1,40}$/u.test(name);
}

// The device's name: the one stored, else a short new one, stored. The
// files the corner makes are named after it too (device.js).
export function deviceName() {
  const stored = setting(kDevice);
  if (stored && validDevice(stored)) return { name: stored, made: false };
  const alphabet = 'abcdefghjkmnpqrstuvwxyz23456789';
  const bytes = crypto.getRandomValues(new Uint8Array(8));
  const name = 'tab-' + Array.from(bytes, (b) => alphabet[b % alphabet.length]).join('');
  keepSetting(kDevice, name); // where it is not kept, the name is made again next time
  return { name, made: true };
}

// Saves { address, user, password, device, readClass }: password undefined
// keeps the one kept. Returns the word of what is wrong, or null.
export function save({ address, user, password, device, readClass }) {
  let folder = '';
  if (address) {
    const checked = checkAddress(address.trim());
    if (checked.error) return checked.error;
    folder = checked.folder;
  }
  if (device !== undefined && !validDevice(device)) return 'badDevice';
  const kept =
    keepSetting(kSettings, JSON.stringify({ folder, user: (user || '').trim(), readClass: !!readClass })) &&
    (password === undefined || keepSetting(kPassword, password)) &&
    (folder || keepSetting(kPassword, null)) &&
    (device === undefined || keepSetting(kDevice, device));
  if (!kept) return 'notKept';
  for (const w of watchers) w(load());
  return null;
}

export function watch(fn) {
  watchers.push(fn);
}
