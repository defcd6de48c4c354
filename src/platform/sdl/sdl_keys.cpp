#include "sdl_keys.h"

namespace platform {

void translate_key_down(const SDL_Keysym& key, KeyQueue& queue) {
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
}

void translate_text(const char* utf8, KeyQueue& queue) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  while (*s != 0) {
    char32_t cp = 0;
    int extra = 0;
    if (*s < 0x80) {
      cp = *s;
    } else if ((*s & 0xE0) == 0xC0) {
      cp = *s & 0x1F;
      extra = 1;
    } else if ((*s & 0xF0) == 0xE0) {
      cp = *s & 0x0F;
      extra = 2;
    } else {
      cp = *s & 0x07;
      extra = 3;
    }
    ++s;
    for (int k = 0; k < extra && (*s & 0xC0) == 0x80; ++k) cp = (cp << 6) | (*s++ & 0x3F);
    if (cp >= 0x20 && cp < 0x7F)
      queue.push_char(static_cast<std::uint8_t>(cp));
    else if (cp >= 0x05D0 && cp <= 0x05EA)
      queue.push_char(static_cast<std::uint8_t>(0x80 + (cp - 0x05D0)));
  }
}

}  // namespace platform
