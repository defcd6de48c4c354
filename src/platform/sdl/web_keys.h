// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// In a browser page SDL names every key as on the US layout, whatever the
// child's layout; the desktop names a key by what the layout puts on it, and
// a Hebrew letter on a sign key is what makes that key type its sign by
// position. So in a page a sign key is named by what the page saw its layout
// put on it (kalvo.html records that from the key presses and the browser's
// layout map).
#pragma once

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The character the layout last put on the key with this DOM code, or 0.
EM_JS(int, kalvo_layout_letter, (const char* code), {
  var letters = Module["kalvoLayoutLetters"];
  return (letters && letters[UTF8ToString(code)]) || 0;
});
#endif

namespace platform {

inline SDL_Keysym named_by_layout(SDL_Keysym key) {
#ifdef __EMSCRIPTEN__
  const char* code = key.scancode == SDL_SCANCODE_COMMA    ? "Comma"
                     : key.scancode == SDL_SCANCODE_PERIOD ? "Period"
                     : key.scancode == SDL_SCANCODE_EQUALS ? "Equal"
                                                           : nullptr;
  if (code != nullptr) {
    if (int letter = kalvo_layout_letter(code)) key.sym = letter;
  }
#endif
  return key;
}

}  // namespace platform
