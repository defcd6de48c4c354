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

using Integer = std::int16_t;
using Word = std::uint16_t;
using Longint = std::int32_t;
using Byte = std::uint8_t;
using Shortint = std::int8_t;

namespace cp862 {

// A compile-time UTF-8 literal. N counts the terminating zero.
template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  constexpr Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
};

// Decodes one UTF-8 sequence at s[i]; returns the code point and advances i.
// A sequence cut short ends at the first byte that does not continue it, so
// a zero-terminated text is never read past its end.
constexpr char32_t decode_utf8(const char* s, std::size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
  char32_t cp = b & (0x3F >> extra);
  ++i;
  for (int k = 0; k < extra && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; ++k)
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

template <Utf8Literal L>
struct Encoded {
  static constexpr std::size_t count() {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 1 < sizeof(L.bytes);) {
      decode_utf8(L.bytes, i);
      ++n;
    }
    return n;
  }
  struct Bytes {
    char data[count() + 1]{};
  };
  static constexpr Bytes make() {
    Bytes out{};
    std::size_t n = 0;
    for (std::size_t i = 0; i + 1 < sizeof(L.bytes);) {
      int b = to_byte(decode_utf8(L.bytes, i));
      if (b < 0) throw "character has no CP862 code";  // a compile error in constant evaluation
      out.data[n++] = static_cast<char>(b);
    }
    return out;
  }
  static constexpr Bytes value = make();
};

}  // namespace cp862

template <cp862::Utf8Literal L>
constexpr std::string_view operator""_cp() {
  return {cp862::Encoded<L>::value.data, cp862::Encoded<L>::count()};
}

// Pascal's string of at most 255 bytes; program strings are plain byte strings.
using PString = std::string;
