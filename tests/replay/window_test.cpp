// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window backend, on SDL's dummy video and audio drivers: the same
// program in real time shows the same screens as the headless runner.
#include <gtest/gtest.h>

#include "run_kalvo.h"

namespace {

TEST(Window, MainMenuInRealTimeMatchesTheHeadlessScreen) {
  replay::RunOptions o;
  o.window = true;
  o.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
  o.keys = "2 <shot main_menu> <Esc>";
  auto run = replay::run_kalvo(o);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  replay::expect_matches_golden(run.shot("main_menu"), "main_menu");
  auto ev = run.events();
  ASSERT_FALSE(ev.empty());
  EXPECT_EQ(ev.back(), "EXIT 0");
  EXPECT_TRUE(run.has_event("KEY 27"));
}

}  // namespace
