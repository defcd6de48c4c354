// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the keyboard's layout puts on each key, unshifted: the program names
// the sign keys by it as the desktop does. A key not yet typed without
// Shift is looked up in the browser's layout map, where there is one; what
// the key typed itself wins. The on-screen keys type as a US keyboard and
// teach it nothing.
export const layoutLetters = {}; // KeyboardEvent.code -> code point

let layoutMap = null;
function readLayout() {
  if (navigator.keyboard && navigator.keyboard.getLayoutMap)
    navigator.keyboard.getLayoutMap().then(
      (m) => {
        layoutMap = m;
      },
      () => {},
    );
}
readLayout();
window.addEventListener(
  'keydown',
  (e) => {
    if (e.ctrlKey || e.altKey || e.metaKey || !e.isTrusted) return;
    const own =
      !e.shiftKey && [...e.key].length === 1 ? e.key : !layoutLetters[e.code] && layoutMap && layoutMap.get(e.code);
    if (own) layoutLetters[e.code] = own.codePointAt(0);
    readLayout(); // the child may switch layouts
  },
  true,
);
