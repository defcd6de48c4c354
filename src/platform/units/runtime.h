// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The language runtime the program relies on: the random generator, standard
// output and the command line.
#pragma once

#include <string>
#include <string_view>

#include "platform/units/pascal.h"

// The generator: a 32-bit linear congruential sequence,
//   seed := seed * 134775813 + 1 (mod 2^32),
// and Random(n) = (seed * n) div 2^32, taken after each step. It starts at
// seed 0, so an unseeded run always draws the same numbers.
extern Longint RandSeed;
Word Random(Word n);
// Re-seeds from the time of day: seed = ((hour * 60 + minute) * 60 + second)
// * 100 + hundredths of the program clock.
void Randomize();

// A line on standard output (also traced as STDOUT).
void WRITELN(std::string_view text);

// The command line as the program sees it: parameter 1 is the first argument
// that is neither an option nor an option's value.
Integer ParamCount();
PString ParamStr(Integer index);
void set_program_params(const std::string& first);
