// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The PC's Hebrew code page, CP862, as far as the program uses it: ASCII,
// and the 27 Hebrew letters (finals included) at 80h..9Ah in Unicode order
// U+05D0..U+05EA. Its other signs are the font's own business.
#pragma once

namespace cp862 {

inline constexpr unsigned char kFirstLetter = 0x80;
inline constexpr unsigned char kLastLetter = 0x9A;

constexpr bool is_hebrew_letter(char32_t cp) {
  return cp >= 0x05D0 && cp <= 0x05EA;
}

// The byte of an ASCII character or a Hebrew letter; -1 for any other.
constexpr int to_byte(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  if (is_hebrew_letter(cp)) return kFirstLetter + static_cast<int>(cp - 0x05D0);
  return -1;
}

// The Hebrew letter of a byte from 80h to 9Ah.
constexpr char32_t letter_of(unsigned char byte) {
  return 0x05D0 + (byte - kFirstLetter);
}

}  // namespace cp862
