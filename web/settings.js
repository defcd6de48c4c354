// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's settings, kept in the browser's localStorage: the class list,
// the last child, the record's switch, the keys' and the hint's choices. A
// browser may refuse that storage (turned off, full, a private window);
// then a setting reads as never set and is not kept, and the page goes on.

// The storage itself, or null where the browser refuses it.
export function localStore() {
  try {
    return window.localStorage;
  } catch (e) {
    return null;
  }
}

// The setting's text, or null.
export function setting(key) {
  const s = localStore();
  try {
    return s ? s.getItem(key) : null;
  } catch (e) {
    return null;
  }
}

// Keeps `value` (null: forgets the setting); false where it is not kept.
export function keepSetting(key, value) {
  const s = localStore();
  if (!s) return false;
  try {
    if (value === null) s.removeItem(key);
    else s.setItem(key, value);
    return true;
  } catch (e) {
    console.warn('kalvo: a setting is not kept: ' + e.message);
    return false;
  }
}
