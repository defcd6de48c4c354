// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Turbo Pascal's 6-byte real, the number type of the music unit's tempo and
// pitch arithmetic. Values are held in a double, always rounded to what the
// 6-byte real can hold: 40 significant bits (39 stored plus the hidden one),
// exponents 2^-128 .. 2^126.
#pragma once

#include "platform/units/pascal.h"

using Real = double;

// Byte 0 is the exponent biased by 129 (0 means the value 0); bytes 1..5 the
// mantissa, least significant byte first, with the sign in the top bit of
// byte 5: +-(1 + m / 2^39) * 2^(e - 129). Every such value fits a double exactly.
Real DECODE_REAL48(const Byte* bytes);

// The nearest value a 6-byte real holds (ties to even); 0 below its range.
Real ROUND_TO_REAL48(double value);
