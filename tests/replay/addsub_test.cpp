// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Addition and subtraction to 24 through the headless runner: the example and
// practice screens, and the numbers that each range may give.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "addsub_screen.h"
#include "run_kalvo.h"

using replay::Blocks;
using replay::expect_matches_golden;
using replay::load_screen;
using replay::run_kalvo;
using replay::RunOptions;

namespace {

struct Activity {
  const char* name;
  const char* menu_key;
  bool subtraction;
};

constexpr Activity kActivities[] = {{"add", "3", false}, {"sub", "4", true}};

Blocks blocks_of(const Activity& a, const std::string& shot) {
  replay::Screen s = load_screen(shot);
  return a.subtraction ? replay::subtraction_blocks(s) : replay::addition_blocks(s);
}

int count_of(const replay::Run& run, const std::string& event) {
  int n = 0;
  for (const std::string& e : run.events()) n += e == event;
  return n;
}

TEST(AddSub, ExampleScreen) {
  for (const Activity& a : kActivities) {
    SCOPED_TRACE(a.name);
    RunOptions o;
    o.keys = std::string("2 ") + a.menu_key + " 1 1 <shot example> <Esc> <Esc> <Esc>";
    auto run = run_kalvo(o);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    expect_matches_golden(run.shot("example"), std::string(a.name) + "_example");
  }
}

TEST(AddSub, PracticeScreensBeforeAndAfterTheAnswer) {
  // Range 2 for addition, range 3 for subtraction.
  const char* ranges[] = {"2", "3"};
  for (int i = 0; i < 2; ++i) {
    const Activity& a = kActivities[i];
    SCOPED_TRACE(a.name);
    std::string start = std::string("2 ") + a.menu_key + " 2 " + ranges[i];
    auto run = replay::right_answer_run(RunOptions{}, start, "<shot answered> <Esc> <Esc> <Esc>",
                                        a.subtraction);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    Blocks q = blocks_of(a, run.shot("question"));
    Blocks done = blocks_of(a, run.shot("answered"));
    // The result's tiles appear only once the answer has been judged.
    EXPECT_EQ(q.result, 0);
    EXPECT_EQ(done.first, q.first);
    EXPECT_EQ(done.second, q.second);
    EXPECT_EQ(done.result, a.subtraction ? q.first - q.second : q.first + q.second);
    // Praise, with no clip in the silent mode.
    EXPECT_EQ(count_of(run, "SOUND 204"), 1);
    EXPECT_EQ(count_of(run, "SOUND 404"), 0);
    for (const std::string& e : run.events()) EXPECT_NE(e.rfind("KIT CTVD", 0), 0u) << e;
    expect_matches_golden(run.shot("question"), std::string(a.name) + "_practice_question");
    expect_matches_golden(run.shot("answered"), std::string(a.name) + "_practice_answered");
  }
}

TEST(AddSub, WrongAnswerIsCorrected) {
  RunOptions o;
  o.keys = "2 3 2 1 <Esc> <Esc> <Esc> <Esc>";  // Escape at once reads as 0
  auto run = run_kalvo(o);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(count_of(run, "SOUND 404"), 1);
  EXPECT_EQ(count_of(run, "SOUND 204"), 0);
}

// Many examples in each range, read back from their tiles. Each exercise
// re-seeds from the clock, so the keys come at uneven times.
TEST(AddSub, NumbersStayInTheirRanges) {
  constexpr int kExercises = 30;
  struct Range {
    const char* key;  // Escape, like any key but 1 and 2, is range 3
    int first_lo, first_hi, second_lo, second_hi;
  };
  const Range ranges[] = {{"1", 1, 5, 1, 4}, {"2", 3, 9, 3, 7}, {"<Esc>", 6, 12, 6, 12}};
  for (const Activity& a : kActivities) {
    std::string keys = std::string("2 ") + a.menu_key;
    for (int r = 0; r < 3; ++r) {
      keys += std::string(" 1 ") + ranges[r].key;
      for (int i = 0; i < kExercises; ++i)
        keys += " <wait " + std::to_string(130 + 37 * i % 101) + "> <shot r" + std::to_string(r) +
                "_" + std::to_string(i) + (i + 1 < kExercises ? "> <Enter>" : "> <Esc>");
    }
    keys += " <Esc> <Esc>";
    RunOptions o;
    o.keys = keys;
    auto run = run_kalvo(o);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    for (int r = 0; r < 3; ++r) {
      const Range& range = ranges[r];
      std::set<std::pair<int, int>> seen;
      for (int i = 0; i < kExercises; ++i) {
        SCOPED_TRACE(std::string(a.name) + " range " + std::to_string(r + 1) + " exercise " +
                     std::to_string(i));
        Blocks b = blocks_of(a, run.shot("r" + std::to_string(r) + "_" + std::to_string(i)));
        // Addition shows J1, J2, J1 + J2; subtraction J1 + J2, J1, J2.
        int j1 = a.subtraction ? b.second : b.first;
        int j2 = a.subtraction ? b.result : b.second;
        EXPECT_EQ(a.subtraction ? b.first : b.result, j1 + j2);
        EXPECT_GE(j1, range.first_lo);
        EXPECT_LE(j1, range.first_hi);
        EXPECT_GE(j2, range.second_lo);
        EXPECT_LE(j2, range.second_hi);
        seen.insert({j1, j2});
      }
      EXPECT_GE(seen.size(), 8u) << "the exercises hardly vary";
    }
  }
}

}  // namespace
