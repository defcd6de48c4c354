// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs of many practice exercises: the keys that answer them, and the
// feedback's verdicts read from the trace (GOOD opens with a 204 Hz beep, BAD
// with 404 Hz).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "run_kalvo.h"

namespace replay {

// "q" and 3 give "q3". Built by appending: GCC 12 at -O3 warns, wrongly, of
// overlapping copies when a text is put in front of a temporary string.
inline std::string numbered(const char* prefix, int i) {
  std::string out = prefix;
  return out += std::to_string(i);
}

// One letter an answer, in order: 'G' praised, 'B' corrected.
inline std::string verdicts(const Run& run) {
  std::string out;
  for (const std::string& e : run.events()) {
    if (e == "SOUND 204") out += 'G';
    if (e == "SOUND 404") out += 'B';
  }
  return out;
}

// The key script token that waits `ms` milliseconds of program time.
inline std::string wait_token(int ms) {
  std::string wait = "<wait ";
  wait += std::to_string(ms);
  return wait += ">";
}

// Waits that differ from one exercise to the next, so that the exercises
// re-seeded from the clock differ too.
inline std::string uneven_wait(int i) {
  return wait_token(130 + 37 * i % 101);
}

struct PracticeKeys {
  int count;
  std::function<std::string(int)> answer;  // the keys that answer exercise i
  bool uneven = true;                      // an uneven wait before each answer
  int settle_ms = 0;                       // a wait after each answer
};

// Exercise i is shot as qI before its answer and aI after; Enter goes on to
// the next one, Esc ends the last.
inline std::string practice_keys(const PracticeKeys& p) {
  std::string keys;
  for (int i = 0; i < p.count; ++i) {
    std::string n = std::to_string(i);
    keys += " <shot q" + n + "> " + (p.uneven ? uneven_wait(i) + " " : "") + p.answer(i);
    if (p.settle_ms > 0) {
      keys += " ";
      keys += wait_token(p.settle_ms);
    }
    keys += " <shot a" + n + "> " + (i + 1 < p.count ? "<Enter>" : "<Esc>");
  }
  return keys;
}

// A screen the keys lead to, shot as "s", against its golden; the keys end
// the program from the main menu.
struct ScreenCase {
  const char* golden;
  std::string keys;
};

inline void expect_screen(const ScreenCase& c) {
  SCOPED_TRACE(c.keys);
  RunOptions o;
  o.keys = c.keys;
  Run run = run_kalvo(o);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  expect_matches_golden(run.shot("s"), c.golden);
}

}  // namespace replay
