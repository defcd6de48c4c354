// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The quick exercises game through the headless runner: the speed key, the
// scoring of typed answers, the pace of the exercises and its screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addsub_screen.h"
#include "run_kalvo.h"

using replay::expect_matches_golden;
using replay::load_screen;
using replay::run_kalvo;
using replay::RunOptions;

namespace {

#include "platform/units/font8x8.inc"

// Reads the decimal number that DefaultFont size 4 shows from (x, y), digit
// cell by digit cell, up to the first cell that is not a digit; -1 if none.
int number_at(const replay::Screen& s, int x, int y) {
  int value = -1;
  for (int cell = 0;; ++cell) {
    int digit = -1;
    for (int d = 0; d <= 9 && digit < 0; ++d) {
      bool same = true;
      for (int row = 0; row < 8 && same; ++row)
        for (int col = 0; col < 8 && same; ++col) {
          int px = x + 32 * cell + 4 * col + 2, py = y + 4 * row + 2;
          bool ink = px < s.width && s.rgb[static_cast<std::size_t>(py * s.width + px)] != 0;
          same = ink == ((kFont8x8['0' + d][row] & (0x80 >> col)) != 0);
        }
      if (same) digit = d;
    }
    if (digit < 0) return value;
    value = (value < 0 ? 0 : value * 10) + digit;
  }
}

int running_score(const std::string& shot) {
  return number_at(load_screen(shot), 300, 400);
}
int final_score(const std::string& shot) {
  return number_at(load_screen(shot), 100, 400);
}

int count_of(const replay::Run& run, const std::string& event) {
  int n = 0;
  for (const std::string& e : run.events()) n += e == event;
  return n;
}

// Reaching the game: silent mode, main menu key '0'.
const std::string kStart = "2 0 ";
// After the game: a key for the final score, Escape at the main menu.
const std::string kEnd = " <shot final> x <Esc>";

// The sum of the first exercise, found the way a child could: every digit in
// turn, the praise telling which one was right. The game never re-seeds, so
// every run shows the same first exercise.
int first_sum() {
  RunOptions o;
  o.keys = kStart + "1 0 1 2 3 4 5 6 7 8 9 <Esc>" + kEnd;
  replay::Run run = run_kalvo(o);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::vector<std::string> events = run.events();
  std::string last_key;
  for (const std::string& e : events) {
    if (e.rfind("KEY ", 0) == 0) last_key = e.substr(4);
    if (e == "SOUND 204") return std::stoi(last_key) - '0';
  }
  ADD_FAILURE() << "no digit was praised";
  return -1;
}

std::string digit(int n) {
  return std::string(1, static_cast<char>('0' + n));
}

TEST(QuickEx, SpeedKeySetsThePoints) {
  const int sum = first_sum();
  ASSERT_GE(sum, 0);
  struct Case {
    const char* key;
    int points;
  };
  // Only '1' to '9' choose a speed; any other key plays at speed 1.
  const Case cases[] = {{"9", 19}, {"5", 15}, {"1", 11}, {"0", 11}, {"a", 11}, {"<Esc>", 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    RunOptions o;
    o.keys = kStart + c.key + " " + digit(sum) + " <shot scored> <Esc>" + kEnd;
    auto run = run_kalvo(o);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(running_score(run.shot("scored")), c.points);
    EXPECT_EQ(final_score(run.shot("final")), c.points);
    EXPECT_EQ(count_of(run, "SOUND 204"), 1);
  }
}

TEST(QuickEx, WrongKeyThenRightOneScoresOnce) {
  const int sum = first_sum();
  ASSERT_GE(sum, 0);
  RunOptions o;
  o.keys = kStart + "1 " + digit((sum + 1) % 10) + " " + digit(sum) + " <shot scored> <Esc>" + kEnd;
  auto run = run_kalvo(o);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(running_score(run.shot("scored")), 11);
  EXPECT_EQ(final_score(run.shot("final")), 11);
  // The wrong key shows nothing: no correction, one praise.
  EXPECT_EQ(count_of(run, "SOUND 204"), 1);
  EXPECT_EQ(count_of(run, "SOUND 404"), 0);
}

// The delays the game waits, in order, with the program time of each.
struct Delay {
  long at_ms;
  int ms;
};
// The game's delays come after its speed key, the last of `keys_before_game`,
// and before the next key.
std::vector<Delay> game_delays(const replay::Run& run, int keys_before_game) {
  std::vector<Delay> out;
  int keys = 0;
  for (const std::string& line : run.trace) {
    auto sp = line.find(' ');
    std::string event = line.substr(sp + 1);
    if (event.rfind("KEY ", 0) == 0 && ++keys > keys_before_game) break;
    if (keys == keys_before_game && event.rfind("DELAY ", 0) == 0)
      out.push_back({std::stol(line.substr(0, sp)), std::stoi(event.substr(6))});
  }
  return out;
}

TEST(QuickEx, UntouchedGameShows99ExercisesAtTheSpeedsPace) {
  for (int speed : {1, 9}) {
    SCOPED_TRACE(speed);
    RunOptions o;
    // The key for the final score comes long after the game is over.
    o.keys = kStart + digit(speed) + " <wait 400000>" + kEnd;
    auto run = run_kalvo(o);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(final_score(run.shot("final")), 0);
    // 29 polls an exercise, each a DELAYF(120 - 10 * speed) and a look at
    // the keyboard that finds nothing (1 ms); the headless calibration
    // measures an exact second, so DELAYF(ms) waits 59 * ms / 60.
    std::vector<Delay> delays = game_delays(run, 3);
    ASSERT_EQ(delays.size(), 99u * 29u);
    const int pause = 59 * (120 - 10 * speed) / 60;
    for (const Delay& d : delays) ASSERT_EQ(d.ms, pause);
    EXPECT_EQ(delays.back().at_ms - delays.front().at_ms, (99L * 29 - 1) * (pause + 1));
    // The boxes keep clear of the band of the feedback and the score.
    replay::Screen s = load_screen(run.shot("final"));
    for (int x = 0; x < s.width; ++x)
      ASSERT_EQ(s.rgb[static_cast<std::size_t>(399 * s.width + x)], 0u) << x;
  }
}

TEST(QuickEx, EscapeInTheFirstExerciseEndsTheGameWithItsScore) {
  const int sum = first_sum();
  ASSERT_GT(sum, 0) << "on 0+0 Escape would count as the answer";
  RunOptions o;
  o.keys = kStart + "1 <Esc>" + kEnd;
  auto run = run_kalvo(o);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(game_delays(run, 3).size(), 1u);  // taken at the first poll
  EXPECT_EQ(final_score(run.shot("final")), 0);
  EXPECT_EQ(count_of(run, "SOUND 204"), 0);
}

TEST(QuickEx, Screens) {
  RunOptions o;
  // The third exercise is on the screen 7 s into the game at speed 1.
  o.keys = kStart + "<shot instructions> 1 <wait 7000> <shot game> <Esc>" + kEnd;
  auto run = run_kalvo(o);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  expect_matches_golden(run.shot("instructions"), "quickex_instructions");
  expect_matches_golden(run.shot("game"), "quickex_game");
  expect_matches_golden(run.shot("final"), "quickex_final");
}

}  // namespace
