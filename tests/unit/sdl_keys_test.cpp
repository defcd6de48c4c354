// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Key presses in the window as the program reads them, under the US and the
// Israeli keyboard layouts: SDL sends a key-down event with the layout's
// unshifted symbol, then the typed text.
#include "platform/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Press {
  SDL_Scancode scancode;
  SDL_Keycode layout_symbol;
  Uint16 mod;
  const char* text;  // what the layout types, nullptr for none
};

std::vector<int> typed(const std::vector<Press>& presses) {
  platform::KeyTranslator keys;
  platform::KeyQueue queue;
  for (const Press& p : presses) {
    SDL_Keysym sym{};
    sym.scancode = p.scancode;
    sym.sym = p.layout_symbol;
    sym.mod = p.mod;
    keys.key_down(sym, queue);
    if (p.text != nullptr) keys.text(p.text, queue);
  }
  std::vector<int> codes;
  while (!queue.empty()) codes.push_back(queue.pop());
  return codes;
}

constexpr SDL_Keycode kTav = 0x05EA;
constexpr SDL_Keycode kFinalTsadi = 0x05E5;
constexpr SDL_Keycode kAlef = 0x05D0;

TEST(SdlKeys, SignKeysTypeThePrintedSign) {
  struct Case {
    const char* name;
    Press press;
    int code;
  };
  const Case cases[] = {
      {"us comma", {SDL_SCANCODE_COMMA, ',', 0, ","}, ','},
      {"us less", {SDL_SCANCODE_COMMA, ',', KMOD_LSHIFT, "<"}, '<'},
      {"us period", {SDL_SCANCODE_PERIOD, '.', 0, "."}, '.'},
      {"us greater", {SDL_SCANCODE_PERIOD, '.', KMOD_RSHIFT, ">"}, '>'},
      {"us equals", {SDL_SCANCODE_EQUALS, '=', 0, "="}, '='},
      {"hebrew comma", {SDL_SCANCODE_COMMA, kTav, 0, "ת"}, ','},
      {"hebrew less", {SDL_SCANCODE_COMMA, kTav, KMOD_LSHIFT, ">"}, '<'},
      {"hebrew period", {SDL_SCANCODE_PERIOD, kFinalTsadi, 0, "ץ"}, '.'},
      {"hebrew greater", {SDL_SCANCODE_PERIOD, kFinalTsadi, KMOD_LSHIFT, "<"}, '>'},
      {"hebrew equals", {SDL_SCANCODE_EQUALS, '=', 0, "="}, '='},
      {"hebrew letter key", {SDL_SCANCODE_T, kAlef, 0, "א"}, 0x80},
      {"hebrew digit", {SDL_SCANCODE_7, '7', 0, "7"}, '7'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(typed({c.press}), std::vector<int>{c.code});
  }
}

TEST(SdlKeys, OnlyTheSignKeysOwnTextIsReplaced) {
  // A sign key whose text never came must not swallow the next key's text;
  // with Ctrl held a Hebrew layout types nothing, and nothing is replaced.
  EXPECT_EQ(typed({{SDL_SCANCODE_COMMA, kTav, 0, nullptr}, {SDL_SCANCODE_1, '1', 0, "1"}}),
            (std::vector<int>{',', '1'}));
  EXPECT_EQ(typed({{SDL_SCANCODE_COMMA, kTav, KMOD_LCTRL, nullptr}}), std::vector<int>{});
  EXPECT_EQ(typed({{SDL_SCANCODE_PERIOD, kFinalTsadi, 0, "ץ"}, {SDL_SCANCODE_T, kAlef, 0, "א"}}),
            (std::vector<int>{'.', 0x80}));
}

TEST(SdlKeys, KeysWithoutTextStillAnswer) {
  EXPECT_EQ(typed({{SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, nullptr}}), std::vector<int>{27});
  EXPECT_EQ(typed({{SDL_SCANCODE_LEFT, SDLK_LEFT, 0, nullptr}}), (std::vector<int>{0, 75}));
  EXPECT_EQ(typed({{SDL_SCANCODE_F1, SDLK_F1, 0, nullptr}}), (std::vector<int>{0, 59}));
}

}  // namespace
