// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A 64-bit hash of bytes for the reader's tables, taken 8 bytes at a time:
// a record's lines are hashed by the million, and a byte at a time that
// cost a multiplication each.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace report {

inline std::uint64_t hash_bytes(std::string_view text) {
  constexpr std::uint64_t k1 = 0x9E3779B97F4A7C15ull, k2 = 0xC2B2AE3D27D4EB4Full;
  const char* p = text.data();
  std::size_t n = text.size();
  std::uint64_t h = n * k1;
  auto mix = [&](std::uint64_t w) { h = std::rotl(h ^ (w * k2), 29) * k1; };
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    mix(w);
  }
  if (n > 0) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, n);
    mix(w);
  }
  // A finalising mix, so that every bit of the key moves every bit of the hash.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  return h ^ (h >> 33);
}

}  // namespace report
