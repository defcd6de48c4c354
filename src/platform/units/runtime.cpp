// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/units/runtime.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/messages.h"
#include "platform/machine/machine.h"
#include "platform/machine/trace.h"
#include "platform/units/dos.h"
#include "platform/units/runerror.h"

// Holds the random generator's state, standard output, the single program parameter and the
// run-time error exit. Random advances the shared RandSeed on every call, so the order of draws
// decides their values.
Longint RandSeed = 0;

Word Random(Word n) {
  // Unsigned arithmetic gives the wrap modulo 2^32 that the sequence relies on.
  auto seed = static_cast<std::uint32_t>(RandSeed) * 134775813u + 1u;
  RandSeed = static_cast<Longint>(seed);
  // Scales the seed to 0..n-1. From seed 0 the second step gives 134,775,814, and Random(100) then
  // returns 3; n = 0 returns 0.
  return static_cast<Word>((static_cast<std::uint64_t>(seed) * n) >> 32);
}

void Randomize() {
  Word h = 0, m = 0, s = 0, hs = 0;
  GETTIME(h, m, s, hs);
  RandSeed = ((static_cast<Longint>(h) * 60 + m) * 60 + s) * 100 + hs;
}

void WRITELN(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  platform::trace("STDOUT " + std::string(text));
}

namespace {
std::string g_first_param;
bool g_has_param = false;
}  // namespace

void set_program_params(const std::string& first) {
  g_first_param = first;
  g_has_param = true;
}

Integer ParamCount() {
  return g_has_param ? 1 : 0;
}

PString ParamStr(Integer index) {
  return index == 1 && g_has_param ? g_first_param : PString();
}

namespace platform {

void run_error(int code, const std::string& what) {
  end_run(code, message(_("kalvo: run-time error %d (%s)"), code, what.c_str()));
}

}  // namespace platform
