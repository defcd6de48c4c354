// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Decimal conversion of a text to an integer, the way typed answers and digit
// keys are read.
#pragma once

#include "platform/units/pascal.h"

// Skips leading blanks, takes an optional '+' or '-', then decimal digits (or
// hexadecimal digits after a '$') up to the end of the text. On success
// VALUE is the number and CODE is 0. Otherwise VALUE is 0 and CODE is the
// 1-based position of the first character that does not fit (one past the
// end when the digits are missing); a number beyond the 16-bit range fails
// at the digit that overflows it (a hexadecimal one may fill all 16 bits).
void VAL(const PString& S, Integer& VALUE, Integer& CODE);
