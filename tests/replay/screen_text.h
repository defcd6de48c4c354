// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading DefaultFont text back from a screenshot: each character cell is
// sampled in the middle of its size x size blocks and matched against the
// font's own glyphs, so a test can read what the program wrote on the screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "addsub_screen.h"
#include "platform/machine/framebuffer.h"
#include "platform/machine/machine.h"
#include "platform/units/graph.h"

namespace replay {

using Glyph = std::array<std::uint8_t, 8>;  // one byte a row, bit 7 leftmost

// The glyph of one byte code, as the graphics unit draws it.
inline Glyph font_glyph(unsigned char code) {
  static std::array<Glyph, 256> table = [] {
    std::array<Glyph, 256> t{};
    const platform::Framebuffer& fb = platform::machine().screen;
    SETTEXTSTYLE(DefaultFont, HorizDir, 1);
    SETCOLOR(White);
    SETFILLSTYLE(SolidFill, Black);
    for (int c = 0; c < 256; ++c) {
      BAR(0, 0, 7, 7);
      OUTTEXTXY(0, 0, std::string(1, static_cast<char>(c)));
      for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
          if (fb.at(col, row) != Black) t[c][row] |= static_cast<std::uint8_t>(0x80 >> col);
    }
    return t;
  }();
  return table[code];
}

// The pixels of colour `rgb` in the character cell at (x, y).
inline Glyph glyph_at(const Screen& s, int x, int y, int size, std::uint32_t rgb) {
  Glyph g{};
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col) {
      int px = x + col * size + size / 2, py = y + row * size + size / 2;
      if (s.rgb[static_cast<std::size_t>(py * s.width + px)] == rgb)
        g[row] |= static_cast<std::uint8_t>(0x80 >> col);
    }
  return g;
}

// The printable ASCII character in the cell, or '?' when none matches.
inline char char_at(const Screen& s, int x, int y, int size, std::uint32_t rgb) {
  Glyph g = glyph_at(s, x, y, size, rgb);
  for (int c = ' '; c <= '~'; ++c)
    if (font_glyph(static_cast<unsigned char>(c)) == g) return static_cast<char>(c);
  return '?';
}

// The printable characters of a line drawn in `colour` in DefaultFont at
// `size` with its top-left corner at (x, y), up to `count` characters,
// trailing blanks cut; a cell that matches no character reads as '?'.
inline std::string read_text(const Screen& s, int x, int y, int size, int count, Word colour) {
  std::string out;
  for (int k = 0; k < count; ++k)
    out += char_at(s, x + 8 * size * k, y, size, platform::kPalette[colour]);
  return out.substr(0, out.find_last_not_of(' ') + 1);
}

// Whether the CP862 text stands drawn in `colour` at (x, y), every cell of
// it, blanks and Hebrew letters too.
inline bool text_is(const Screen& s, int x, int y, int size, std::string_view text, Word colour) {
  for (std::size_t k = 0; k < text.size(); ++k)
    if (glyph_at(s, x + 8 * size * static_cast<int>(k), y, size, platform::kPalette[colour]) !=
        font_glyph(static_cast<unsigned char>(text[k])))
      return false;
  return true;
}

}  // namespace replay
