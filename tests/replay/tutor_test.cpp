// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The column tutors through the headless runner: reached from the main
// menu's big-numbers menu, they return to it, and one screen of each walk.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "run_kalvo.h"

using replay::expect_matches_golden;
using replay::run_kalvo;
using replay::RunOptions;

namespace {

std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Tutor, BigNumbersMenuRunsBothTutorsAndComesBack) {
  RunOptions o;
  // '9' leaves either tutor at its level menu; Escape leaves the sub-menu.
  o.keys =
      "2 8 <shot big> 1 <shot add> 9 <shot after_add> 2 <shot sub> 9 <shot after_sub> x "
      "<shot after_x> <Esc> <shot main> <Esc>";
  auto run = run_kalvo(o);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::string big = bytes_of(run.shot("big"));
  ASSERT_FALSE(big.empty());
  EXPECT_NE(bytes_of(run.shot("add")), big);
  EXPECT_NE(bytes_of(run.shot("sub")), big);
  EXPECT_NE(bytes_of(run.shot("add")), bytes_of(run.shot("sub")));
  EXPECT_EQ(bytes_of(run.shot("after_add")), big);
  EXPECT_EQ(bytes_of(run.shot("after_sub")), big);
  EXPECT_EQ(bytes_of(run.shot("after_x")), big);
  expect_matches_golden(run.shot("main"), "main_menu");
}

TEST(Tutor, EscapeAtTheClosingPromptLeavesTheTutor) {
  // 20 - 4 at this clock: two columns, then the closing prompt.
  RunOptions o;
  o.args = {"--clock", "08:00:10.00"};
  o.keys = "2 8 2 1 1 <Enter> <Enter> <Esc> <shot big> <Esc> <Esc>";
  auto run = run_kalvo(o);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  RunOptions menu;
  menu.keys = "2 8 <shot big> <Esc> <Esc>";
  auto first = run_kalvo(menu);
  EXPECT_EQ(bytes_of(run.shot("big")), bytes_of(first.shot("big")));
}

// The second column of an addition with a carry, and the second column of a
// subtraction that lent to the first: the explanations of both.
TEST(Tutor, WalkThroughScreens) {
  struct Case {
    const char* golden;
    const char* clock;
    const char* keys;
  } cases[] = {
      {"tutor_add_carry", "08:00:00.00", "2 8 1 2 1 <Enter> <shot walk>"},
      {"tutor_sub_borrow", "08:00:10.00", "2 8 2 1 1 <Enter> <shot walk>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    RunOptions o;
    o.args = {"--clock", c.clock};
    o.keys = c.keys;
    auto run = run_kalvo(o);
    EXPECT_EQ(run.exit_code, 3) << run.err;  // the script ends at the shot
    expect_matches_golden(run.shot("walk"), c.golden);
  }
}

}  // namespace
