// SDL keyboard events as DOS key codes. Characters come from text input, so
// digits, signs and Hebrew letters follow the user's keyboard layout; keys
// that type no text (Enter, Escape, arrows, function keys) come from key
// presses.
#pragma once

#include <SDL.h>

#include "platform/keyboard/keyqueue.h"

namespace platform {

void translate_key_down(const SDL_Keysym& key, KeyQueue& queue);
void translate_text(const char* utf8, KeyQueue& queue);

}  // namespace platform
