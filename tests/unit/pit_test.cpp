// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The timer's ticks stay exact however far program time has run: a long
// stretch with nothing on the tick interrupt is counted, not stepped through.
#include "platform/timer/pit.h"

#include <gtest/gtest.h>

#include <tuple>

#include "test_machine.h"

namespace {

using platform::Micros;
using platform::ProgrammableTimer;

int g_calls = 0;
void count_tick() {
  ++g_calls;
}

class TimerAfterLongStretch : public testing::TestWithParam<std::tuple<long, Micros>> {};

// A handler installed after the stretch hears the next tick only, on time.
TEST_P(TimerAfterLongStretch, NextTickIsTheOneAfterNow) {
  testing_support::TestMachine m;
  ProgrammableTimer& timer = platform::timer();
  const auto [divisor, t] = GetParam();
  timer.write_port(0x43, 0x36);
  timer.write_port(0x40, static_cast<Byte>(divisor & 0xFF));
  timer.write_port(0x40, static_cast<Byte>(divisor >> 8));
  timer.step(t);
  m.clock.set(t);
  g_calls = 0;
  timer.set_handler(count_tick);
  const Micros next = timer.next_due();
  EXPECT_GT(next, t);
  EXPECT_LE(next, t + (divisor == 0 ? 65536 : divisor) * 1000000 / ProgrammableTimer::kInputHz + 1);
  timer.step(next - 1);
  EXPECT_EQ(g_calls, 0);
  timer.step(next);
  EXPECT_EQ(g_calls, 1);
  timer.set_handler(nullptr);
}

// Up to the longest run a key script can ask for (31 years) and well beyond,
// at the BIOS's rate (divisor 0, that is 65536) and at about 1 kHz.
INSTANTIATE_TEST_SUITE_P(Times, TimerAfterLongStretch,
                         testing::Combine(testing::Values(0L, 1193L),
                                          testing::Values(0, 54924, 54925, 3'600'000'000,
                                                          1'000'000'000'000'000,
                                                          1'000'000'000'000'000'000)));

}  // namespace
