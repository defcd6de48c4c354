// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window backend, on SDL's dummy video and audio drivers: the same
// program in real time shows the same screens as the headless runner; and
// without a sound device.
#include <gtest/gtest.h>

#include <algorithm>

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

// A sound device that cannot be opened (here an ALSA device that does not
// exist, as on a computer without a sound card): the program says so in one
// line, with nothing of ALSA's own search before it, and plays on.
TEST(Window, NoSoundDeviceIsOneLine) {
  replay::RunOptions o;
  o.window = true;
  o.env = {{"SDL_VIDEODRIVER", "dummy"},
           {"SDL_AUDIODRIVER", "alsa"},
           {"AUDIODEV", "kalvo_no_such_device"}};
  o.keys = "2 <Esc>";
  auto run = replay::run_kalvo(o);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err.find("kalvo: no audio device ("), 0u) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}
