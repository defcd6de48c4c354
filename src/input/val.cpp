// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "input/val.h"

#include <cstddef>

namespace {

int digit_value(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

void VAL(const PString& S, Integer& VALUE, Integer& CODE) {
  VALUE = 0;
  std::size_t i = 0;
  while (i < S.size() && S[i] == ' ') ++i;
  bool negative = false;
  if (i < S.size() && (S[i] == '+' || S[i] == '-')) negative = S[i++] == '-';
  bool hex = i < S.size() && S[i] == '$';
  if (hex) ++i;
  // Decimal numbers must fit the signed range; a hexadecimal one may use all
  // 16 bits and is then read as their two's complement.
  const long limit = hex ? 0xFFFF : negative ? 32768 : 32767;
  const long base = hex ? 16 : 10;
  long magnitude = 0;
  const std::size_t first_digit = i;
  for (; i < S.size(); ++i) {
    int d = digit_value(S[i], hex);
    if (d < 0) break;
    magnitude = magnitude * base + d;
    if (magnitude > limit) break;
  }
  if (i < S.size() || i == first_digit) {
    CODE = static_cast<Integer>(i + 1);
    return;
  }
  long value = negative ? -magnitude : magnitude;
  VALUE = static_cast<Integer>(static_cast<Word>(value & 0xFFFF));
  CODE = 0;
}
