// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's look-ups by bytes, done a word at a time: a record's lines
// are hashed and compared by the million, and a byte at a time (as the
// page's C library compares) that cost a step each.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace report {

// A 64-bit hash, taken 16 bytes at a time in two lanes that do not wait for
// each other.
inline std::uint64_t hash_bytes(std::string_view text) {
  constexpr std::uint64_t k1 = 0x9E3779B97F4A7C15ull, k2 = 0xC2B2AE3D27D4EB4Full;
  const char* p = text.data();
  std::size_t n = text.size();
  std::uint64_t a = n * k1, b = ~n * k2;
  auto mix = [](std::uint64_t h, std::uint64_t w) { return std::rotl(h ^ (w * k2), 29) * k1; };
  auto word = [](const char* at) {
    std::uint64_t w;
    std::memcpy(&w, at, 8);
    return w;
  };
  for (; n >= 16; p += 16, n -= 16) {
    a = mix(a, word(p));
    b = mix(b, word(p + 8));
  }
  if (n >= 8) {
    a = mix(a, word(p));
    p += 8;
    n -= 8;
  }
  if (n > 0) {  // the last bytes, the first of them lowest, as a word's load has them
    std::uint64_t w = 0;
    for (std::size_t i = n; i-- > 0;) w = w << 8 | static_cast<unsigned char>(p[i]);
    b = mix(b, w);
  }
  // A finalising mix, so that every bit of the key moves every bit of the hash.
  std::uint64_t h = a ^ std::rotl(b, 31);
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  return h ^ (h >> 33);
}

// Whether `a` and `b` hold the same bytes.
inline bool same_bytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  std::size_t i = 0;
  for (; i + 8 <= a.size(); i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) return false;
  }
  for (; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace report
