// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Relations through the headless runner: the sign between two groups of
// pictures, shown and typed, and the sign between two sums.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine/framebuffer.h"
#include "platform/units/graph.h"
#include "platform/units/pascal.h"
#include "practice_run.h"
#include "run_kalvo.h"
#include "screen_text.h"

using replay::expect_matches_golden;
using replay::load_screen;
using replay::run_kalvo;
using replay::RunOptions;
using replay::Screen;

namespace {

char relation(int left, int right) {
  return left > right ? '>' : left < right ? '<' : '=';
}

std::string relation_line(int left, char sign, int right) {
  std::string line = std::to_string(left);
  line += "  ";
  line += sign;
  line += "  ";
  return line += std::to_string(right);
}

// A picture exercise: the groups in columns 0-3 and 6-9, the sign between.
struct Groups {
  int left, right;
  char sign;  // as drawn at (315, 100), ' ' for none
};

// Texts without a colour of their own keep the one in force: LightRed after
// the sub-menu, then the LightCyan the continue prompt leaves.
Word colour_in_force(int exercise) {
  return exercise == 0 ? LightRed : LightCyan;
}

// The sign is read in `colour`. Practice groups are read from their four
// rows only: the prompt lies below.
Groups groups_of(const Screen& s, Word colour, int rows = 6) {
  auto block = [&](int first_column) {
    int n = 0;
    for (int row = 0; row < rows; ++row)
      for (int c = first_column; c < first_column + 4; ++c) n += replay::tile_at(s, c, row);
    return n;
  };
  return {block(0), block(6), replay::char_at(s, 315, 100, 3, platform::kPalette[colour])};
}

// The key that answers `sign`: every other time ',' for '<' and '.' for '>'.
std::string sign_key(char sign, int& unshifted_turn) {
  if (sign == '=') return "=";
  bool unshifted = unshifted_turn++ % 2 == 0;
  if (sign == '<') return unshifted ? "," : "<lt>";
  return unshifted ? "." : ">";
}

TEST(Relations, Screens) {
  const replay::ScreenCase cases[] = {
      {"relpic_menu", "2 2 <shot s> <Esc> <Esc>"},
      {"relpic_menu", "2 2 3 x <shot s> <Esc> <Esc>"},  // keys without a loop only redraw
      {"relpic_example", "2 2 1 <Enter> <shot s> <Esc> <Esc> <Esc>"},
  };
  for (const auto& c : cases) replay::expect_screen(c);
}

// Every example shows the sign of its groups, in the gap and in the line.
TEST(Relations, ExamplesShowTheSignOfTheirGroups) {
  constexpr int kExamples = 40;
  std::string keys = "2 2 1";
  for (int i = 0; i < kExamples; ++i)
    keys += replay::numbered(" <shot e", i) + "> " + replay::uneven_wait(i) +
            (i + 1 < kExamples ? " <Enter>" : " <Esc>");
  RunOptions o;
  o.keys = keys + " <Esc> <Esc>";
  auto run = run_kalvo(o);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::set<char> signs;
  std::set<std::pair<int, int>> pairs;
  for (int i = 0; i < kExamples; ++i) {
    SCOPED_TRACE(i);
    Screen s = load_screen(run.shot(replay::numbered("e", i)));
    Groups g = groups_of(s, colour_in_force(i));
    EXPECT_GE(g.left, 1);
    EXPECT_LE(g.left, 24);
    EXPECT_GE(g.right, 1);
    EXPECT_LE(g.right, 24);
    EXPECT_EQ(g.sign, relation(g.left, g.right));
    std::string line = relation_line(g.left, g.sign, g.right);
    EXPECT_TRUE(replay::text_is(s, 213, 420, 3, line, colour_in_force(i))) << line;
    signs.insert(g.sign);
    pairs.insert({g.left, g.right});
  }
  EXPECT_EQ(signs.size(), 3u);
  EXPECT_GE(pairs.size(), 15u) << "the examples hardly vary";
}

// Many practice exercises answered '=' and then, with the same exercises,
// each with its right sign. Each exercise re-seeds from the clock; the long
// wait after the answer outlasts either feedback, so the next exercise comes
// at the same time in both runs.
TEST(Relations, PracticeJudgesTheTypedSign) {
  constexpr int kExercises = 30;
  auto keys_for = [&](const std::vector<std::string>& answers) {
    auto answer = [&](int i) {
      return answers.empty() ? std::string("=") : answers[static_cast<std::size_t>(i)];
    };
    std::string keys = "2 2 2";
    keys += replay::practice_keys({kExercises, answer, true, 2000});
    return keys += " <Esc> <Esc>";
  };
  const std::string prompt = "סחיה ןמיס תא שקה"_cp;
  const std::string choices = "> וא  =  וא  <"_cp;

  RunOptions o;
  o.keys = keys_for({});
  auto first = run_kalvo(o);
  ASSERT_EQ(first.exit_code, 0) << first.err;
  std::vector<Groups> exercises;
  std::string expected;
  for (int i = 0; i < kExercises; ++i) {
    SCOPED_TRACE(i);
    Screen q = load_screen(first.shot(replay::numbered("q", i)));
    Groups g = groups_of(q, colour_in_force(i), 4);
    EXPECT_EQ(g.sign, ' ');  // the child types it
    EXPECT_GE(g.left, 1);
    EXPECT_LE(g.left, 16);
    EXPECT_GE(g.right, 1);
    EXPECT_LE(g.right, 16);
    // The groups never reach the prompt below their fourth row.
    EXPECT_TRUE(replay::text_is(q, 20, 300, 3, prompt, colour_in_force(i)));
    EXPECT_TRUE(replay::text_is(q, 20, 340, 3, choices, colour_in_force(i)));
    EXPECT_EQ(replay::read_text(q, 213, 420, 3, 9, colour_in_force(i)),
              std::to_string(g.left) + "     " + std::to_string(g.right));
    g.sign = relation(g.left, g.right);
    exercises.push_back(g);
    expected += g.sign == '=' ? 'G' : 'B';
  }
  EXPECT_EQ(replay::verdicts(first), expected);

  std::vector<std::string> answers;
  int turn = 0;
  for (const Groups& g : exercises) answers.push_back(sign_key(g.sign, turn));
  o.keys = keys_for(answers);
  auto second = run_kalvo(o);
  ASSERT_EQ(second.exit_code, 0) << second.err;
  EXPECT_EQ(replay::verdicts(second), std::string(kExercises, 'G'));
  for (int i = 0; i < kExercises; ++i) {
    SCOPED_TRACE(i);
    const Groups& want = exercises[static_cast<std::size_t>(i)];
    Screen a = load_screen(second.shot(replay::numbered("a", i)));
    Groups g = groups_of(a, colour_in_force(i), 4);
    EXPECT_EQ(g.left, want.left);
    EXPECT_EQ(g.right, want.right);
    // ',' and '.' are drawn as the signs they stand for.
    EXPECT_EQ(g.sign, want.sign);
    EXPECT_TRUE(replay::text_is(a, 213, 420, 3, relation_line(want.left, want.sign, want.right),
                                LightMagenta));
  }
  expect_matches_golden(second.shot("q0"), "relpic_practice_question");
  expect_matches_golden(second.shot("a0"), "relpic_practice_answered");
}

TEST(Relations, PracticeTakesAnyOtherKeyAsAWrongSign) {
  for (const char* key : {"<Esc>", "x", "<Enter>"}) {
    SCOPED_TRACE(key);
    RunOptions o;
    // CH holds the exercise's sign, never Esc: the main menu comes back.
    o.keys = std::string("2 2 2 ") + key + " <Esc> <Esc> <shot menu> <Esc>";
    auto run = run_kalvo(o);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(replay::verdicts(run), "B");
    expect_matches_golden(run.shot("menu"), "main_menu");
  }
}

// The two sums of an expression screen, read from their boxes.
struct Sums {
  int k1, k2, k3, k4;
};

Sums sums_of(const Screen& s) {
  auto addends = [&](int x) {
    std::string t = replay::read_text(s, x, 200, 4, 3, Black);
    if (t.size() != 3) return std::pair{-1, -1};
    return t[1] == '+' ? std::pair{t[0] - '0', t[2] - '0'} : std::pair{-1, -1};
  };
  auto [k1, k2] = addends(160);
  auto [k3, k4] = addends(440);
  return {k1, k2, k3, k4};
}

// RELEXP never re-seeds, so the same keys before it give the same sums:
// first every screen answered '=', then each with its right sign.
TEST(Relations, ExpressionsAreJudgedByTheirSums) {
  constexpr int kScreens = 30;
  auto keys_for = [&](const std::vector<std::string>& answers) {
    auto answer = [&](int i) {
      return answers.empty() ? std::string("=") : answers[static_cast<std::size_t>(i)];
    };
    std::string keys = "2 9";
    keys += replay::practice_keys({kScreens, answer, false});
    return keys += " <Esc>";  // at the main menu
  };
  RunOptions o;
  o.keys = keys_for({});
  auto first = run_kalvo(o);
  ASSERT_EQ(first.exit_code, 0) << first.err;
  std::vector<Sums> screens;
  std::string expected;
  std::set<char> signs;
  for (int i = 0; i < kScreens; ++i) {
    SCOPED_TRACE(i);
    Sums s = sums_of(load_screen(first.shot(replay::numbered("q", i))));
    for (int k : {s.k1, s.k2, s.k3, s.k4}) {
      EXPECT_GE(k, 3);
      EXPECT_LE(k, 6);
    }
    char sign = relation(s.k1 + s.k2, s.k3 + s.k4);
    signs.insert(sign);
    expected += sign == '=' ? 'G' : 'B';
    // The typed '=' between the boxes; the right relation below, whatever
    // was typed.
    Screen a = load_screen(first.shot(replay::numbered("a", i)));
    EXPECT_EQ(replay::char_at(a, 320, 200, 4, platform::kPalette[Yellow]), '=');
    std::string line = std::to_string(s.k1 + s.k2) + sign + std::to_string(s.k3 + s.k4);
    EXPECT_EQ(replay::read_text(a, 272, 280, 4, 5, LightCyan), line);
    screens.push_back(s);
  }
  EXPECT_EQ(replay::verdicts(first), expected);
  EXPECT_EQ(signs.size(), 3u);

  std::vector<std::string> answers;
  std::string drawn;
  int turn = 0;
  for (const Sums& s : screens) {
    char sign = relation(s.k1 + s.k2, s.k3 + s.k4);
    answers.push_back(sign_key(sign, turn));
    drawn += sign;
  }
  o.keys = keys_for(answers);
  auto second = run_kalvo(o);
  ASSERT_EQ(second.exit_code, 0) << second.err;
  EXPECT_EQ(replay::verdicts(second), std::string(kScreens, 'G'));
  std::string typed_signs;
  for (int i = 0; i < kScreens; ++i)
    typed_signs += replay::char_at(load_screen(second.shot(replay::numbered("a", i))), 320, 200, 4,
                                   platform::kPalette[Yellow]);
  EXPECT_EQ(typed_signs, drawn);  // ',' and '.' drawn as '<' and '>'
  expect_matches_golden(second.shot("q0"), "relexp_question");
  expect_matches_golden(second.shot("a0"), "relexp_answered");
}

// The credit line keeps the colour in force: the main menu's LightGreen on
// the first screen, the Green of this screen's own prompt on the next.
TEST(Relations, ExpressionCreditTakesTheColourInForce) {
  RunOptions o;
  o.keys = "2 9 <shot q0> = <Enter> <shot q1> <Esc> <Esc> <Esc>";
  auto run = run_kalvo(o);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string credit = "          ZUQ";
  EXPECT_EQ(replay::read_text(load_screen(run.shot("q0")), 1, 1, 1, 15, LightGreen), credit);
  EXPECT_EQ(replay::read_text(load_screen(run.shot("q1")), 1, 1, 1, 15, Green), credit);
}

TEST(Relations, EscAtTheSignIsWrongAndOnlyTheContinuePromptLeaves) {
  for (const char* key : {"<Esc>", "x"}) {
    SCOPED_TRACE(key);
    RunOptions o;
    // The sign, Esc at the prompt, then the main menu again, Esc there.
    o.keys = std::string("2 9 ") + key + " <Esc> <shot menu> <Esc>";
    auto run = run_kalvo(o);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(replay::verdicts(run), "B");
    expect_matches_golden(run.shot("menu"), "main_menu");
  }
}

}  // namespace
