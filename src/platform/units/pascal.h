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
#include <optional>
#include <string>
#include <string_view>

#include "host/cp862.h"
#include "host/utf8.h"
#include "platform/machine/words.h"

namespace cp862 {

// A screen text converted at compile time, held by value: at most 255 bytes,
// like the program's strings. It is a temporary at its call site, so it
// converts to a view only for the call it is passed to, and to a PString to
// be kept.
class Text {
 public:
  static constexpr std::size_t kCapacity = 255;

  consteval Text(const char* s, std::size_t n) {
    const std::string_view text(s, n);
    for (std::size_t i = 0; i < n;) {
      const std::optional<char32_t> cp = platform::decode_utf8(text, i);
      // Throwing is not a constant expression: each is a compile error.
      if (!cp) throw "text is not UTF-8";
      const int b = to_byte(*cp);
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
