// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal conversion of typed texts.
#include "input/val.h"

#include <gtest/gtest.h>

namespace {

// Runs VAL over accepted and rejected texts; code is 0 on success, otherwise the 1-based position
// of the failure, which is one past the end when the text runs out.
TEST(ValTest, ConvertsOrGivesZeroAndTheFailingPosition) {
  struct Case {
    const char* text;
    Integer value, code;
  } cases[] = {
      {"7", 7, 0},           {"12", 12, 0},    {"  3", 3, 0},
      {"+4", 4, 0},          {"-5", -5, 0},    {"$A", 10, 0},
      {"$ff", 255, 0},       {"-$10", -16, 0}, {"32767", 32767, 0},
      {"-32768", -32768, 0}, {"$FFFF", -1, 0}, {"7x", 0, 2},
      {"x", 0, 1},           {"", 0, 1},       {" ", 0, 2},
      {"  ", 0, 3},          {"-", 0, 2},      {"$", 0, 2},
      {"1 ", 0, 2},          {"32768", 0, 5},  {"$G", 0, 2},
      {"1.5", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Neither 99 is an expected result, so a VAL that left an output unwritten would fail.
    Integer value = 99, code = 99;
    VAL(c.text, value, code);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(code, c.code);
  }
}

}  // namespace
