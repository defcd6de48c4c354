// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The calibrated delay and the calibration's arithmetic.
#include <gtest/gtest.h>

#include "platform/machine/machine.h"
#include "platform/units/crt.h"
#include "shell/kalvo.h"
#include "shell/kl1var.h"
#include "test_machine.h"

namespace {

TEST(Calibration, MeasurementsAndTheirValues) {
  struct Case {
    Word first, second, value;
  } cases[] = {
      {0, 60, 60},        // an exact second
      {3590, 30, 61976},  // 59.50 s to 0.30 s: wraps, measured again
      {100, 104, 59},     // a measured 4
      {100, 102, 65534},  // a measured 2: measured again
      {100, 100, 65532},  // nothing measured
      {100, 105, 1},     {100, 115, 11}, {100, 116, 16}, {0, 500, 500}, {0, 501, 501},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CALIBRATION_VALUE(c.first, c.second), c.value) << c.first << " " << c.second;
}

TEST(Delayf, ScalesByTheFactor) {
  testing_support::TestMachine m;
  struct Case {
    Word cz1;
    Integer ms;
    platform::Micros waited_ms;
  } cases[] = {
      {60, 100, 98},  {60, 300, 295}, {60, 2200, 2100}, {60, 499, 490},
      {60, 500, 400}, {60, 599, 400}, {59, 100, 100},   {59, 2250, 2200},
      {30, 100, 196}, {500, 5, 0},    {60, 0, 0},
  };
  for (const Case& c : cases) {
    CZ1 = c.cz1;
    platform::Micros before = platform::now();
    DELAYF(c.ms);
    EXPECT_EQ(platform::now() - before, c.waited_ms * 1000) << c.cz1 << " " << c.ms;
  }
}

TEST(Cst, ShortestDecimalText) {
  EXPECT_EQ(CST(0), "0");
  EXPECT_EQ(CST(-12), "-12");
  EXPECT_EQ(CST(2147483647), "2147483647");
}

}  // namespace
