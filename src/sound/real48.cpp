// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/real48.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int kExponentBias = 129;
constexpr int kMantissaBits = 39;  // stored; a hidden leading 1 makes 40
constexpr int kMinExponent = 1 - kExponentBias;

}  // namespace

Real DECODE_REAL48(const Byte* bytes) {
  if (bytes[0] == 0) return 0.0;
  std::uint64_t mantissa = bytes[5] & 0x7Fu;
  for (int i = 4; i >= 1; --i) mantissa = (mantissa << 8) | bytes[i];
  const double magnitude =
      std::ldexp(static_cast<double>((std::uint64_t{1} << kMantissaBits) | mantissa),
                 bytes[0] - kExponentBias - kMantissaBits);
  return (bytes[5] & 0x80u) != 0 ? -magnitude : magnitude;
}

Real ROUND_TO_REAL48(double value) {
  if (value == 0.0 || !std::isfinite(value)) return value;
  int exponent = 0;
  const double fraction =
      std::frexp(value, &exponent);  // value = fraction * 2^exponent, |fraction| in [0.5, 1)
  const double rounded = std::ldexp(std::nearbyint(std::ldexp(fraction, kMantissaBits + 1)),
                                    exponent - kMantissaBits - 1);
  // The smallest 6-byte real is 2^-128 (exponent byte 1).
  if (std::fabs(rounded) < std::ldexp(1.0, kMinExponent)) return 0.0;
  return rounded;
}
