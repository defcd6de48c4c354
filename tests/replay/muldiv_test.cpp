// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Multiplication and division through the headless runner: the sub-menus,
// examples and practice screens, the factors each item may give, and the
// judging of typed answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "muldiv_screen.h"
#include "run_kalvo.h"

using replay::expect_matches_golden;
using replay::load_screen;
using replay::run_kalvo;
using replay::RunOptions;

namespace {

// One sub-menu item: its keys, and the rows (first factor or quotient) and
// tiles in a row (second factor or divisor) it may give.
struct Item {
  const char* name;
  const char* keys;  // main menu key, item key
  bool division;
  bool practice;
  int rows_lo, rows_hi, columns_lo, columns_hi;
};

constexpr Item kItems[] = {
    {"mul_example_12", "5 1", false, false, 1, 3, 1, 4},
    {"mul_example_24", "5 2", false, false, 1, 4, 1, 6},
    {"mul_example_60", "5 3", false, false, 1, 6, 1, 10},
    {"mul_practice_12", "5 4", false, true, 1, 3, 1, 4},
    {"mul_practice_24", "5 5", false, true, 2, 4, 3, 6},
    {"mul_practice_60", "5 6", false, true, 2, 6, 4, 10},
    {"div_example_12", "6 1", true, false, 1, 3, 1, 4},
    {"div_example_24", "6 2", true, false, 1, 4, 1, 6},
    {"div_example_60", "6 3", true, false, 1, 6, 1, 10},
    {"div_practice_12", "6 4", true, true, 1, 3, 1, 4},
    {"div_practice_24", "6 5", true, true, 1, 4, 3, 6},
    {"div_practice_60", "6 6", true, true, 1, 6, 4, 10},
};

std::string start_of(const Item& item) {
  return std::string("2 ") + item.keys;
}

int count_of(const replay::Run& run, const std::string& event) {
  std::vector<std::string> events = run.events();
  return static_cast<int>(std::count(events.begin(), events.end(), event));
}

std::string question_of(const Item& item, int rows, int columns) {
  return item.division ? std::to_string(rows * columns) + ":" + std::to_string(columns) + "="
                       : std::to_string(rows) + "X" + std::to_string(columns) + "=";
}

// NMIJPIC writes the product; HLKPIC divides by the rows.
std::string caption_of(const Item& item, int rows, int columns) {
  return item.division ? std::to_string(rows * columns) + ":" + std::to_string(rows) + "=" +
                             std::to_string(columns)
                       : std::to_string(rows) + "X" + std::to_string(columns) + "=" +
                             std::to_string(rows * columns);
}

// The answer a practice question asks for, read from its text.
int answer_to(const Item& item, const std::string& question) {
  std::size_t sign = question.find(item.division ? ':' : 'X');
  EXPECT_NE(sign, std::string::npos) << question;
  if (sign == std::string::npos) return 0;
  int left = std::stoi(question.substr(0, sign)), right = std::stoi(question.substr(sign + 1));
  return item.division ? left / right : left * right;
}

// A grid screen (an example, or the correction after a wrong answer): a full
// rectangle of tiles above its caption, which states the same exercise.
replay::Grid checked_grid(const Item& item, const std::string& shot) {
  replay::Screen s = load_screen(shot);
  replay::Grid g = replay::read_grid(s);
  EXPECT_TRUE(g.rectangular) << shot;
  EXPECT_TRUE(g.clear_above_caption) << shot;
  EXPECT_EQ(replay::read_caption(s), caption_of(item, g.rows, g.columns)) << shot;
  return g;
}

TEST(MulDiv, SubMenusLeadBack) {
  for (const char* menu : {"5", "6"}) {
    SCOPED_TRACE(menu);
    RunOptions o;
    // Other keys redraw the sub-menu; Escape leaves an example, and answers a
    // question (as 0) before leaving it; Escape at the sub-menu leads back.
    o.keys = std::string("2 ") + menu + " <shot menu> x <Right> 7 <shot redrawn> 1 <Esc> " +
             "<shot from_examples> 6 <Esc> <Esc> <shot from_practice> <Esc> <shot main> <Esc>";
    auto run = run_kalvo(o);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::string golden = std::string(menu) == "5" ? "mul_menu" : "div_menu";
    for (const char* shot : {"menu", "redrawn", "from_examples", "from_practice"})
      expect_matches_golden(run.shot(shot), golden);
    expect_matches_golden(run.shot("main"), "main_menu");
    EXPECT_EQ(count_of(run, "SOUND 404"), 1);  // the Escape answer was judged wrong
  }
}

TEST(MulDiv, ExampleScreens) {
  for (const Item& item : kItems) {
    if (item.practice) continue;
    SCOPED_TRACE(item.name);
    RunOptions o;
    o.keys = start_of(item) + " <shot example> <Esc> <Esc> <Esc>";
    auto run = run_kalvo(o);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    checked_grid(item, run.shot("example"));
    expect_matches_golden(run.shot("example"), item.name);
  }
}

// Each practice item is answered right and wrong. The program is run once to
// read the question, then twice more, identically up to the question, with
// the right answer and with one more than it.
TEST(MulDiv, PracticeJudgesTheAnswer) {
  for (const Item& item : kItems) {
    if (!item.practice) continue;
    SCOPED_TRACE(item.name);
    RunOptions probe;
    probe.keys = start_of(item) + " <shot question> <Esc> <Esc> <Esc> <Esc>";
    auto first = run_kalvo(probe);
    ASSERT_EQ(first.exit_code, 0) << first.err;
    std::string question = replay::read_question(load_screen(first.shot("question")));
    int answer = answer_to(item, question);

    for (bool right : {true, false}) {
      SCOPED_TRACE(right ? "right" : "wrong");
      std::string typed = std::to_string(right ? answer : answer + 1);
      RunOptions o;
      o.keys = start_of(item) + " <shot question> " +
               replay::answer_keys(right ? answer : answer + 1) +
               " <shot answered> <Esc> <Esc> <Esc>";
      auto run = run_kalvo(o);
      EXPECT_EQ(run.exit_code, 0) << run.err;
      EXPECT_EQ(count_of(run, "SOUND 204"), right ? 1 : 0);
      EXPECT_EQ(count_of(run, "SOUND 404"), right ? 0 : 1);
      replay::Screen q = load_screen(run.shot("question"));
      EXPECT_EQ(replay::read_question(q), question);
      if (right) {
        // The question stays, with the typed answer in its field.
        replay::Screen a = load_screen(run.shot("answered"));
        EXPECT_EQ(replay::read_question(a), question);
        EXPECT_EQ(replay::read_answer(a), typed);
        EXPECT_EQ(replay::read_grid(a).rows, 0);
      } else {
        replay::Grid g = checked_grid(item, run.shot("answered"));
        EXPECT_EQ(question_of(item, g.rows, g.columns), question);
      }
      if (right) expect_matches_golden(run.shot("question"), std::string(item.name) + "_question");
      expect_matches_golden(run.shot("answered"),
                            std::string(item.name) + (right ? "_right" : "_wrong"));
    }
  }
}

// Many exercises of one item, read back from their screens. Each exercise
// re-seeds from the clock, so the keys come at uneven times; practice is
// answered with Escape (0, always wrong) to bring up the grid.
class MulDivRanges : public testing::TestWithParam<Item> {};

TEST_P(MulDivRanges, FactorsStayInTheirRanges) {
  constexpr int kExercises = 60;
  const Item& item = GetParam();
  std::string keys = start_of(item);
  for (int i = 0; i < kExercises; ++i) {
    std::string n = std::to_string(i);
    keys += " <wait " + std::to_string(130 + 37 * i % 101) + ">";
    if (item.practice) keys += " <shot q" + n + "> <Esc>";
    keys += " <shot g" + n + (i + 1 < kExercises ? "> <Enter>" : "> <Esc>");
  }
  RunOptions o;
  o.keys = keys + " <Esc> <Esc>";
  auto run = run_kalvo(o);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::set<int> rows, columns;
  std::set<std::pair<int, int>> seen;
  for (int i = 0; i < kExercises; ++i) {
    std::string n = std::to_string(i);
    SCOPED_TRACE("exercise " + n);
    replay::Grid g = checked_grid(item, run.shot("g" + n));
    if (item.practice) {
      EXPECT_EQ(replay::read_question(load_screen(run.shot("q" + n))),
                question_of(item, g.rows, g.columns));
    }
    EXPECT_GE(g.rows, item.rows_lo);
    EXPECT_LE(g.rows, item.rows_hi);
    EXPECT_GE(g.columns, item.columns_lo);
    EXPECT_LE(g.columns, item.columns_hi);
    rows.insert(g.rows);
    columns.insert(g.columns);
    seen.insert({g.rows, g.columns});
  }
  // Both ends of each range do come up.
  EXPECT_EQ(*rows.begin(), item.rows_lo);
  EXPECT_EQ(*rows.rbegin(), item.rows_hi);
  EXPECT_EQ(*columns.begin(), item.columns_lo);
  EXPECT_EQ(*columns.rbegin(), item.columns_hi);
  EXPECT_GE(seen.size(), 6u) << "the exercises hardly vary";
}

INSTANTIATE_TEST_SUITE_P(Items, MulDivRanges, testing::ValuesIn(kItems),
                         [](const testing::TestParamInfo<Item>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
