// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The integer types and text conventions the program is written in.
//
// Texts are byte strings in CP862 stored in visual order (left to right as
// drawn). Source files keep them readable as UTF-8; the _cp suffix turns such
// a literal into CP862 bytes at compile time, so no conversion runs at run time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/machine/words.h"

namespace cp862 {

// Decodes one UTF-8 sequence at s[i] of a text of n bytes; returns the code
// point and advances i. A sequence cut short ends at the first byte that does
// not continue it, so the text is never read past its end.
constexpr char32_t decode_utf8(const char* s, std::size_t n, std::size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
  char32_t cp = b & (0x3F >> extra);
  ++i;
  for (int k = 0; k < extra && i < n && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  return cp;
}

// CP862 places the 27 Hebrew letters (finals included) at 80h..9Ah in
// Unicode order U+05D0..U+05EA.
constexpr int to_byte(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  if (cp >= 0x05D0 && cp <= 0x05EA) return 0x80 + static_cast<int>(cp - 0x05D0);
  return -1;
}

// A screen text converted at compile time, held by value: at most 255 bytes,
// like the program's strings. It is a temporary at its call site, so it
// converts to a view only for the call it is passed to, and to a PString to
// be kept.
class Text {
 public:
  static constexpr std::size_t kCapacity = 255;

  consteval Text(const char* s, std::size_t n) {
    for (std::size_t i = 0; i < n;) {
      int b = to_byte(decode_utf8(s, n, i));
      // Throwing is not a constant expression: either is a compile error.
      if (b < 0) throw "character has no CP862 code";
      if (size_ == kCapacity) throw "text longer than 255 bytes";
      bytes_[size_++] = static_cast<char>(b);
    }
  }
  constexpr std::string_view view() const& { return {bytes_, size_}; }
  constexpr operator std::string_view() const& { return view(); }
  operator std::string() const { return std::string(bytes_, size_); }
  constexpr std::size_t size() const { return size_; }

 private:
  char bytes_[kCapacity]{};
  std::size_t size_{0};
};

}  // namespace cp862

consteval cp862::Text operator""_cp(const char* s, std::size_t n) {
  return cp862::Text(s, n);
}

// Pascal's string of at most 255 bytes; program strings are plain byte strings.
using PString = std::string;
