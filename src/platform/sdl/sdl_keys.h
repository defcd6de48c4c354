// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// SDL keyboard events as DOS key codes. Characters come from text input, so
// digits, signs and Hebrew letters follow the user's keyboard layout; keys
// that type no text (Enter, Escape, arrows, function keys) come from key
// presses.
//
// The exception: where a Hebrew layout puts a letter on a sign key (the
// Israeli layout types 'ת' and 'ץ' on ',' and '.', and mirrored '>' and '<'
// with Shift), that key types the sign printed on it, by its position. No
// answer in the program is a Hebrew letter, but every relation is one of
// these signs.
#pragma once

#include <SDL.h>

#include "platform/machine/keyqueue.h"

namespace platform {

class KeyTranslator {
 public:
  void key_down(const SDL_Keysym& key, KeyQueue& queue);
  void text(const char* utf8, KeyQueue& queue);

 private:
  // A sign key typed by position: the text its layout sends next is not
  // the child's.
  bool drop_next_text_ = false;
};

}  // namespace platform
