// Reading texts back from a screenshot: DefaultFont draws each glyph of the
// 8 x 8 font as blocks of size x size pixels, so sampling the middle of each
// block gives the glyph back.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "addsub_screen.h"
#include "platform/units/font8x8.inc"

namespace replay {

inline std::uint32_t pixel(const Screen& s, int x, int y) {
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) return 0;
  return s.rgb[static_cast<std::size_t>(y * s.width + x)];
}

// The glyph rows of the character cell at (x, y): ink is anything but `paper`.
inline void glyph_at(const Screen& s, int x, int y, int size, std::uint32_t paper,
                     unsigned char rows[8]) {
  for (int r = 0; r < 8; ++r) {
    rows[r] = 0;
    for (int c = 0; c < 8; ++c)
      if (pixel(s, x + c * size + size / 2, y + r * size + size / 2) != paper)
        rows[r] = static_cast<unsigned char>(rows[r] | (0x80 >> c));
  }
}

// `length` characters from (x, y), each the one of `alphabet` whose glyph is
// drawn there, or '?'.
inline std::string text_at(const Screen& s, int x, int y, int size, int length,
                           std::string_view alphabet, std::uint32_t paper = 0) {
  std::string out;
  for (int i = 0; i < length; ++i) {
    unsigned char rows[8];
    glyph_at(s, x + 8 * size * i, y, size, paper, rows);
    char found = '?';
    for (char ch : alphabet)
      if (std::memcmp(kFont8x8[static_cast<unsigned char>(ch)], rows, 8) == 0) {
        found = ch;
        break;
      }
    out += found;
  }
  return out;
}

// Whether `text` (CP862) stands drawn at (x, y) in that size.
inline bool text_is(const Screen& s, int x, int y, int size, std::string_view text,
                    std::uint32_t paper = 0) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char rows[8];
    glyph_at(s, x + 8 * size * static_cast<int>(i), y, size, paper, rows);
    if (std::memcmp(kFont8x8[static_cast<unsigned char>(text[i])], rows, 8) != 0) return false;
  }
  return true;
}

// The number whose digits stand from (x, y), blanks around it ignored; -1
// when something else stands there.
inline int number_at(const Screen& s, int x, int y, int size, int length, std::uint32_t paper = 0) {
  std::string t = text_at(s, x, y, size, length, "0123456789 ", paper);
  auto first = t.find_first_not_of(' ');
  auto last = t.find_last_not_of(' ');
  if (first == std::string::npos) return -1;
  std::string digits = t.substr(first, last - first + 1);
  if (digits.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(digits);
}

}  // namespace replay
