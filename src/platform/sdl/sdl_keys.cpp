// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sdl_keys.h"

#include <cstring>

#include "host/cp862.h"
#include "host/utf8.h"

namespace platform {

namespace {

// The sign on a key of the US layout, unshifted and shifted; 0 for a key
// that is not one of the sign keys.
char sign_by_position(SDL_Scancode scancode, bool shift) {
  switch (scancode) {
    case SDL_SCANCODE_COMMA:
      return shift ? '<' : ',';
    case SDL_SCANCODE_PERIOD:
      return shift ? '>' : '.';
    case SDL_SCANCODE_EQUALS:
      return shift ? '+' : '=';
    default:
      return 0;
  }
}

}  // namespace

void KeyTranslator::key_down(const SDL_Keysym& key, KeyQueue& queue) {
  // Every key press sends its own text after it, if any.
  drop_next_text_ = false;
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return queue.push_char(13);
    case SDLK_ESCAPE:
      return queue.push_char(27);
    case SDLK_BACKSPACE:
      return queue.push_char(8);
    case SDLK_TAB:
      return queue.push_char(9);
    case SDLK_HOME:
      return queue.push_extended(71);
    case SDLK_UP:
      return queue.push_extended(72);
    case SDLK_PAGEUP:
      return queue.push_extended(73);
    case SDLK_LEFT:
      return queue.push_extended(75);
    case SDLK_RIGHT:
      return queue.push_extended(77);
    case SDLK_END:
      return queue.push_extended(79);
    case SDLK_DOWN:
      return queue.push_extended(80);
    case SDLK_PAGEDOWN:
      return queue.push_extended(81);
    case SDLK_INSERT:
      return queue.push_extended(82);
    case SDLK_DELETE:
      return queue.push_extended(83);
    default:
      break;
  }
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10)
    return queue.push_extended(static_cast<std::uint8_t>(59 + (key.sym - SDLK_F1)));
  // With Ctrl, Alt or the system key held the layout types no text either.
  if (cp862::is_hebrew_letter(static_cast<char32_t>(key.sym)) &&
      (key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0) {
    if (char sign = sign_by_position(key.scancode, (key.mod & KMOD_SHIFT) != 0)) {
      queue.push_char(static_cast<std::uint8_t>(sign));
      drop_next_text_ = true;
    }
  }
}

void KeyTranslator::text(const char* utf8, KeyQueue& queue) {
  const std::string_view text(utf8);
  // A byte that is no UTF-8 (no system sends one) is passed over alone.
  auto next = [&](std::size_t& i) {
    std::optional<char32_t> cp = decode_utf8(text, i);
    if (!cp) ++i;
    return cp;
  };
  std::size_t i = 0;
  if (drop_next_text_ && !text.empty()) next(i);
  drop_next_text_ = false;
  while (i < text.size()) {
    const std::optional<char32_t> cp = next(i);
    if (!cp) continue;
    // Printable ASCII and the Hebrew letters; anything else types nothing.
    const int code = *cp >= 0x20 && *cp < 0x7F ? static_cast<int>(*cp)
                     : *cp < 0x80              ? -1
                                               : cp862::to_byte(*cp);
    if (code >= 0) queue.push_char(static_cast<std::uint8_t>(code));
  }
}

}  // namespace platform
