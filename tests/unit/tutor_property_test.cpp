// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Many exercises of each tutor and level: the result line is always the true
// sum or difference, every auxiliary exercise adds up, the operands keep to
// their ranges, and in practice the tutor accepts the true digit of each
// column at once.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "platform/units/runtime.h"
#include "test_machine.h"
#include "tutor/ukl1.h"
#include "tutor_screen.h"

namespace {

using tutor_test::cell_number;
using tutor_test::cell_text;
using tutor_test::Framebuffer;
using tutor_test::run_tutor;
using tutor_test::text_at;

constexpr int kEnter = 13, kEsc = 27;
constexpr int kExercises = 400;

struct Level {
  const char* name;
  void (*tutor)();
  bool subtraction;
  char key;
  int top_lo, top_hi;  // the bottom operand lies between 1 and the top one
};

const Level kLevels[] = {
    {"addition to 99", ADD2, false, '1', 1, 49},
    {"addition to 999", ADD2, false, '2', 1, 499},
    {"subtraction to 99", SUB2, true, '1', 2, 99},
    {"subtraction to 999", SUB2, true, '2', 2, 999},
};

// The result line as the tutor should write it: the sum's digits, or the
// difference with zeros in front up to the top operand's length.
std::string true_result(const Level& level, int top, int bottom) {
  if (!level.subtraction) return std::to_string(top + bottom);
  std::string d = std::to_string(top - bottom);
  return std::string(std::to_string(top).size() - d.size(), '0') + d;
}

// The auxiliary exercise of a column, as "10 + 3 - 8 = 5" from cell (13, 12):
// true when what it shows adds up.
bool adds_up(const std::string& row) {
  std::istringstream in(row);
  std::string token;
  int value = 0, sign = 1;
  bool seen_equals = false;
  while (in >> token) {
    if (token == "+" || token == "-") {
      sign = token == "+" ? 1 : -1;
    } else if (token == "=") {
      seen_equals = true;
    } else if (seen_equals) {
      return std::stoi(token) == value;
    } else {
      value += sign * std::stoi(token);
    }
  }
  return false;
}

bool prompt_is(const Framebuffer& s, std::string_view start) {
  return text_at(s, 24, 400, static_cast<int>(start.size())) == start;
}

class TutorProperty : public ::testing::Test {
 protected:
  void SetUp() override {
    Integer d = Detect, m = 0;
    INITGRAPH(d, m, "");
    CLEARDEVICE();
    RandSeed = 20261222;
  }
  testing_support::TestMachine machine_;
};

TEST_F(TutorProperty, ExamplesWriteTheTrueResult) {
  for (const Level& level : kLevels) {
    SCOPED_TRACE(level.name);
    std::string menu_keys = std::string(1, level.key) + "1";
    std::size_t menu_given = 0;
    int done = 0;
    std::set<std::pair<int, int>> seen;
    bool ok = run_tutor(level.tutor, [&](const Framebuffer& s) {
      if (menu_given < menu_keys.size()) return int{menu_keys[menu_given++]};
      if (!prompt_is(s, "Esc")) {  // the prompt after a column
        std::string row = cell_text(s, 13, 12, 15);
        EXPECT_TRUE(adds_up(row)) << row;
        return kEnter;
      }
      int top = cell_number(s, 6, 7, 4), bottom = cell_number(s, 6, 9, 4);
      SCOPED_TRACE(std::to_string(top) + " and " + std::to_string(bottom));
      std::string want = true_result(level, top, bottom);
      int width = static_cast<int>(want.size());
      EXPECT_EQ(cell_text(s, 10 - width, 12, width), want);
      EXPECT_EQ(cell_text(s, 9 - width, 12, 1), " ");
      EXPECT_GE(top, level.top_lo);
      EXPECT_LE(top, level.top_hi);
      EXPECT_GE(bottom, 1);
      EXPECT_LE(bottom, level.subtraction ? top - 1 : top);
      seen.insert({top, bottom});
      return ++done == kExercises ? kEsc : kEnter;
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(done, kExercises);
    EXPECT_GE(seen.size(), 300u) << "the exercises hardly vary";
  }
}

TEST_F(TutorProperty, PracticeAcceptsTheTrueDigitAtOnce) {
  for (const Level& level : kLevels) {
    SCOPED_TRACE(level.name);
    // Practice without auxiliary exercises.
    std::string menu_keys = std::string(1, level.key) + "2x";
    std::size_t menu_given = 0;
    int done = 0, column = 0, attempts = 0;
    std::string want;
    bool typed = false;
    bool ok = run_tutor(level.tutor, [&](const Framebuffer& s) {
      if (menu_given < menu_keys.size()) return int{menu_keys[menu_given++]};
      if (prompt_is(s, "Esc")) {
        EXPECT_EQ(
            cell_text(s, 10 - static_cast<int>(want.size()), 12, static_cast<int>(want.size())),
            want);
        want.clear();
        return ++done == kExercises ? kEsc : kEnter;
      }
      if (prompt_is(s, "ךשמ"_cp)) {  // after a column: one attempt was enough
        EXPECT_EQ(attempts, 1) << "column " << column + 1 << " of " << want;
        ++column;
        attempts = 0;
        return kEnter;
      }
      if (want.empty()) {
        want = true_result(level, cell_number(s, 6, 7, 4), cell_number(s, 6, 9, 4));
        column = 0;
      }
      typed = !typed;
      if (!typed) {
        ++attempts;
        return kEnter;
      }
      // Give up on a column that will not take the true digit.
      if (attempts > 1) return -1;
      return int{want[want.size() - 1 - static_cast<std::size_t>(column)]};
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(done, kExercises);
  }
}

}  // namespace
