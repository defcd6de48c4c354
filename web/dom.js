// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's elements by id, and the text of one.
export const $ = (id) => document.getElementById(id);
export function tell(id, text) {
  $(id).textContent = text;
}
