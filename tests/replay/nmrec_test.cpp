// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Number recognition through the headless runner: the numbers each item
// shows, the tiles a typed digit draws, and the two practices judged by the
// feedback.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/units/graph.h"
#include "practice_run.h"
#include "run_kalvo.h"
#include "screen_text.h"

using replay::expect_matches_golden;
using replay::load_screen;
using replay::run_kalvo;
using replay::RunOptions;

namespace {

// Silent mode, then main menu key 1.
const std::string kStart = "2 1 ";

int tiles(const replay::Screen& s) {
  return replay::tiles_in_block(s, 0, 10);
}

// The practices ask their question across the fourth tile row, below the
// at most three rows of tiles.
int practice_tiles(const replay::Screen& s) {
  int n = 0;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 10; ++column) n += replay::tile_at(s, column, row);
  return n;
}

// The caption under the tiles, size 5 at (319, 420).
int caption(const replay::Screen& s) {
  std::string t = replay::read_text(s, 319, 420, 5, 2, Yellow);
  return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos ? std::stoi(t) : -1;
}

TEST(NumberRecognition, Screens) {
  const std::string start = kStart, end = " <Esc>";
  const replay::ScreenCase cases[] = {
      {"nmrec_menu", start + "<shot s> <Esc>" + end},
      // keys without an item only redraw
      {"nmrec_menu", start + "7 8 9 0 x <shot s> <Esc>" + end},
      {"nmrec_units", start + "1 <Enter> <Enter> <shot s> <Esc> <Esc>" + end},
      {"nmrec_to_28", start + "2 <Enter> <Enter> <Enter> <shot s> <Esc> <Esc>" + end},
      {"nmrec_tens",
       start + "3 <Enter> <Enter> <Enter> <Enter> <Enter> <shot s> <Esc> <Esc>" + end},
      {"nmrec_typed", start + "4 7 <shot s> <Esc> <Esc>" + end},
  };
  for (const auto& c : cases) replay::expect_screen(c);
}

// Each showing item runs through its numbers, one screen each with the tiles
// and the caption, then returns to the sub-menu by itself.
TEST(NumberRecognition, ShowingItemsRunThroughTheirNumbers) {
  struct Item {
    const char* key;
    int first, last, step;
  };
  const Item items[] = {{"1", 1, 9, 1}, {"2", 10, 28, 1}, {"3", 10, 60, 10}};
  for (const Item& item : items) {
    SCOPED_TRACE(std::string("item ") + item.key);
    std::string keys = kStart + item.key;
    std::vector<int> numbers;
    for (int n = item.first; n <= item.last; n += item.step) {
      keys += replay::numbered(" <shot n", n) + "> <Enter>";
      numbers.push_back(n);
    }
    RunOptions o;
    o.keys = keys + " <shot after> <Esc> <Esc>";
    auto run = run_kalvo(o);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    int beeps = 0;
    for (int n : numbers) {
      SCOPED_TRACE(n);
      replay::Screen s = load_screen(run.shot(replay::numbered("n", n)));
      EXPECT_EQ(tiles(s), n);
      EXPECT_EQ(caption(s), n);
      beeps += n % 10;  // the units come one by one, each with its beep
    }
    int low_beeps = 0;
    for (const std::string& e : run.events()) low_beeps += e == "SOUND 240";
    EXPECT_EQ(low_beeps, beeps);
    expect_matches_golden(run.shot("after"), "nmrec_menu");
  }
}

TEST(NumberRecognition, EscLeadsBackToTheSubMenuThenTheMainMenu) {
  RunOptions o;
  o.keys = kStart + "2 <Enter> <Esc> <shot after> <Esc> <shot menu> <Esc>";
  auto run = run_kalvo(o);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  expect_matches_golden(run.shot("after"), "nmrec_menu");
  expect_matches_golden(run.shot("menu"), "main_menu");
}

TEST(NumberRecognition, TypedKeyDrawsThatManyTiles) {
  struct Case {
    const char* key;
    int tiles;
  };
  // Any key answers; a key that is not a digit counts as 0, Esc too.
  const Case cases[] = {{"7", 7}, {"a", 0}, {"0", 0}, {"9", 9}, {"<Esc>", 0}, {"1", 1}};
  std::string keys = kStart + "4";
  for (std::size_t i = 0; i < std::size(cases); ++i)
    keys += std::string(" ") + cases[i].key + replay::numbered(" <shot t", i) + ">" +
            (i + 1 < std::size(cases) ? " <Enter>" : " <Esc>");
  RunOptions o;
  o.keys = keys + " <Esc> <Esc>";
  auto run = run_kalvo(o);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].key);
    replay::Screen s = load_screen(run.shot(replay::numbered("t", i)));
    EXPECT_EQ(tiles(s), cases[i].tiles);
    EXPECT_EQ(caption(s), cases[i].tiles);
  }
}

// Many exercises of each practice: first all answered wrong (Esc, which
// reads as 0), then, with the same numbers, all answered right. The items do
// not re-seed, so the same keys up to the item give the same numbers.
TEST(NumberRecognition, PracticesAskTheirRangeAndJudgeTheCount) {
  constexpr int kExercises = 30;
  struct Practice {
    const char* key;
    int lo, hi;
    bool typed_with_enter;  // item 6 reads its answer through the line editor
    const char* golden;
  };
  const Practice practices[] = {{"5", 1, 9, false, "nmrec_practice_units"},
                                {"6", 10, 28, true, "nmrec_practice_tens"}};
  for (const Practice& p : practices) {
    SCOPED_TRACE(std::string("item ") + p.key);
    auto keys_for = [&](const std::vector<int>& answers) {
      auto answer = [&](int i) {
        if (answers.empty()) return std::string("<Esc>");
        int n = answers[static_cast<std::size_t>(i)];
        return p.typed_with_enter ? replay::answer_keys(n) : std::to_string(n);
      };
      return kStart + p.key + replay::practice_keys({kExercises, answer}) + " <Esc> <Esc>";
    };

    RunOptions wrong;
    wrong.keys = keys_for({});
    auto first = run_kalvo(wrong);
    ASSERT_EQ(first.exit_code, 0) << first.err;
    EXPECT_EQ(replay::verdicts(first), std::string(kExercises, 'B'));
    std::vector<int> counts;
    for (int i = 0; i < kExercises; ++i) {
      SCOPED_TRACE(i);
      int n = practice_tiles(load_screen(first.shot(replay::numbered("q", i))));
      EXPECT_GE(n, p.lo);
      EXPECT_LE(n, p.hi);
      counts.push_back(n);
      // The answer is shown after a wrong one too.
      EXPECT_EQ(caption(load_screen(first.shot(replay::numbered("a", i)))), n);
    }
    EXPECT_GE(std::set<int>(counts.begin(), counts.end()).size(), 6u) << "the numbers hardly vary";

    RunOptions right;
    right.keys = keys_for(counts);
    auto second = run_kalvo(right);
    ASSERT_EQ(second.exit_code, 0) << second.err;
    EXPECT_EQ(replay::verdicts(second), std::string(kExercises, 'G'));
    for (int i = 0; i < kExercises; ++i)
      EXPECT_EQ(practice_tiles(load_screen(second.shot(replay::numbered("q", i)))),
                counts[static_cast<std::size_t>(i)]);
    expect_matches_golden(second.shot("q0"), std::string(p.golden) + "_question");
    expect_matches_golden(second.shot("a0"), std::string(p.golden) + "_answered");
  }
}

}  // namespace
