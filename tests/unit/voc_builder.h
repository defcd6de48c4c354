// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Builds Creative Voice Files in memory, for the decoder's and the voice
// driver's tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace test_voc {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void put32(Bytes& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// The standard 26-byte header, version 1.10.
inline Bytes header(unsigned version = 0x010A, unsigned header_bytes = 26) {
  const char sig[] = "Creative Voice File\x1A";
  Bytes b(sig, sig + 20);
  put16(b, header_bytes);
  put16(b, version);
  put16(b, (~version + 0x1234) & 0xFFFF);
  b.resize(header_bytes < 26 ? 26 : header_bytes, 0);
  return b;
}

// A block: type, 24-bit length of the body, body.
inline void block(Bytes& b, std::uint8_t type, const Bytes& body) {
  b.push_back(type);
  b.push_back(static_cast<std::uint8_t>(body.size()));
  b.push_back(static_cast<std::uint8_t>(body.size() >> 8));
  b.push_back(static_cast<std::uint8_t>(body.size() >> 16));
  b.insert(b.end(), body.begin(), body.end());
}

// 8-bit unsigned samples as the 16-bit signed ones that round back to them.
inline Bytes wide(const Bytes& narrow) {
  Bytes out;
  for (std::uint8_t v : narrow) put16(out, static_cast<unsigned>((v - 128) * 256) & 0xFFFF);
  return out;
}

inline void sound(Bytes& b, std::uint8_t time_constant, const Bytes& samples,
                  std::uint8_t pack = 0) {
  Bytes body{time_constant, pack};
  body.insert(body.end(), samples.begin(), samples.end());
  block(b, 1, body);
}

inline void new_sound(Bytes& b, std::uint32_t rate_hz, const Bytes& samples, std::uint8_t bits = 8,
                      std::uint8_t channels = 1, unsigned codec = 0) {
  Bytes body;
  put32(body, rate_hz);
  body.push_back(bits);
  body.push_back(channels);
  put16(body, codec);
  put32(body, 0);
  body.insert(body.end(), samples.begin(), samples.end());
  block(b, 9, body);
}

inline void silence(Bytes& b, unsigned samples, std::uint8_t time_constant) {
  Bytes body;
  put16(body, samples - 1);
  body.push_back(time_constant);
  block(b, 3, body);
}

inline void repeat_start(Bytes& b, unsigned count) {
  Bytes body;
  put16(body, count);
  block(b, 6, body);
}

inline void repeat_end(Bytes& b) {
  block(b, 7, {});
}

inline void terminator(Bytes& b) {
  b.push_back(0);
}

// A ramp of n samples: easy to tell one part of a clip from another.
inline Bytes ramp(std::size_t n, std::uint8_t from = 0) {
  Bytes s(n);
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<std::uint8_t>(from + i);
  return s;
}

}  // namespace test_voc
