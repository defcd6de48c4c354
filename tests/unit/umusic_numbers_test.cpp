// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The music unit's numbers: the 6-byte real of a tune's tempo factor, the
// timer divisors and the speaker's note frequencies.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/timer/pit.h"
#include "sound/real48.h"
#include "sound/umusic.h"
#include "sound/umusic_state.h"
#include "test_machine.h"

namespace {

TEST(Real48, DecodesExponentMantissaAndSign) {
  const double ulp = std::ldexp(1.0, -39);
  struct Case {
    Byte bytes[6];
    double value;
  } cases[] = {
      {{0x82, 0, 0, 0, 0, 0}, 2.0},
      {{0x81, 0, 0, 0, 0, 0}, 1.0},
      {{0x80, 0, 0, 0, 0, 0x80}, -0.5},
      {{0x82, 0, 0, 0, 0, 0x40}, 3.0},
      {{0x85, 0, 0, 0, 0, 0x08}, 17.0},
      {{0x81, 0x01, 0, 0, 0, 0}, 1.0 + ulp},              // lowest mantissa byte first
      {{0x81, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, 2.0 - ulp},  // the sign bit is not mantissa
      {{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0.0},        // exponent 0 is zero
      {{0x01, 0, 0, 0, 0, 0}, std::ldexp(1.0, -128)},
  };
  for (const Case& c : cases) EXPECT_EQ(DECODE_REAL48(c.bytes), c.value) << c.value;
}

TEST(Real48, RoundsToFortySignificantBits) {
  const double ulp = std::ldexp(1.0, -39);
  EXPECT_EQ(ROUND_TO_REAL48(1.0 + ulp), 1.0 + ulp);
  EXPECT_EQ(ROUND_TO_REAL48(1.0 + ulp / 4), 1.0);
  EXPECT_EQ(ROUND_TO_REAL48(1.0 + ulp * 3 / 4), 1.0 + ulp);
  EXPECT_EQ(ROUND_TO_REAL48(-(1.0 + ulp * 3 / 4)), -(1.0 + ulp));
  EXPECT_EQ(ROUND_TO_REAL48(std::ldexp(1.0, -130)), 0.0);
}

TEST(SetTimer0, DivisorFollowsTheRate) {
  testing_support::TestMachine m;
  struct Case {
    Real rate;
    long divisor;
  } cases[] = {
      {1.0, 65535},  {0.5, 65535}, {0.0, 65535},
      {-3.0, 65535}, {2.0, 32767},  // the quotient lies a hair below 32,767.5
      {1.5, 43690},  {3.0, 21845}, {4.0, 16384},
  };
  for (const Case& c : cases) {
    SET_TIMER0(c.rate);
    EXPECT_EQ(platform::timer().divisor(), c.divisor) << c.rate;
  }
}

TEST(SpeakerPitch, NoteFrequencies) {
  struct Case {
    Byte note;
    Word hz;
  } cases[] = {
      {57, 440}, {69, 880}, {45, 220}, {60, 523}, {72, 1047}, {67, 784}, {64, 659}, {0, 16},
  };
  for (const Case& c : cases) EXPECT_EQ(NOTE_HZ(c.note), c.hz) << int{c.note};
  EXPECT_EQ(SEMITONE_POWER(0), 1.0);
  EXPECT_NEAR(SEMITONE_POWER(12), 2.0, 1e-9);
  EXPECT_NEAR(SEMITONE_POWER(-12), 0.5, 1e-9);
}

}  // namespace
