// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Closing the window, or SIGTERM or SIGINT, at each kind of wait: the program
// ends at once with 0, whatever it was waiting for. The real window on a
// private X server, with SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "run_kalvo.h"
#include "x_server.h"

namespace {

using Clock = std::chrono::steady_clock;

struct WaitCase {
  const char* name;
  const char* keys;
  // The run is at the wait once these events are in the trace, in this
  // order ('|' between them); "shot" means once the script's <shot ready>
  // was taken, at a request for a key.
  const char* reached;
  int settle_ms;  // then this long into the wait
};

const WaitCase kWaits[] = {
    {"SoundChoice", "<shot ready>", "shot", 200},
    {"Title", "2", "DELAY 2100", 300},
    {"MainMenuWithTheTune", "1 <shot ready>", "shot", 500},
    {"SubMenu", "2 3 <shot ready>", "shot", 200},
    {"ExerciseInTheEditor", "2 3 2 1 <shot ready>", "shot", 300},
    // Escape at the question reads as the answer 0, which is wrong.
    {"ClipPlaying", "1 3 2 1 <Esc>", "KIT CTVD_OUTPUT", 50},
    {"QuickGamePolling", "2 0 1", "KEY 49", 1500},
    // The column tutor's examples blink the digits of a column in delays;
    // its practice blinks the "^" marker while it polls for the digit.
    {"TutorExampleBlink", "2 8 1 2 1", "KEY 56|KEY 49|KEY 50|KEY 49|DELAY 100", 100},
    {"TutorPracticeBlink", "2 8 1 2 2 2 <shot ready>", "shot", 300},
};

struct Ending {
  const char* name;
  int signal;  // 0: the window manager's close
};

const Ending kEndings[] = {{"Close", 0}, {"Sigterm", SIGTERM}, {"Sigint", SIGINT}};

class CloseAtAWait : public ::testing::TestWithParam<std::tuple<WaitCase, Ending>> {
 protected:
  static void SetUpTestSuite() {
    x_ = std::make_unique<replay::XServer>();
    if (!x_->start(start_error_)) x_.reset();
  }
  static void TearDownTestSuite() {
    x_.reset();
    for (const auto& line : figures_) std::printf("%s\n", line.c_str());
  }
  static std::unique_ptr<replay::XServer> x_;
  static std::string start_error_;
  static std::vector<std::string> figures_;
};
std::unique_ptr<replay::XServer> CloseAtAWait::x_;
std::string CloseAtAWait::start_error_;
std::vector<std::string> CloseAtAWait::figures_;

TEST_P(CloseAtAWait, EndsTheProgramWithZero) {
  ASSERT_NE(x_, nullptr) << start_error_;
  const auto& [c, ending] = GetParam();
  replay::RunOptions o;
  o.window = true;
  o.env = {{"DISPLAY", x_->display()}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}};
  o.keys = c.keys;
  o.timeout_ms = 30000;
  replay::Started s = replay::start_kalvo(o);
  ASSERT_GE(s.pid, 0);
  bool reached = replay::wait_until_reached(s, c.reached, 20000);
  std::this_thread::sleep_for(std::chrono::milliseconds(c.settle_ms));
  std::string error = "cannot send the signal";
  bool sent = false;
  if (reached && ending.signal == 0)
    sent = x_->close_window("KALVO", 2000, error);
  else if (reached)
    sent = kill(s.pid, ending.signal) == 0;
  auto closed = Clock::now();
  replay::Run run = replay::finish_kalvo(std::move(s));
  ASSERT_TRUE(reached) << "never reached the wait; stderr:\n" << run.err;
  ASSERT_TRUE(sent) << error;
  auto ms = std::chrono::duration<double, std::milli>(run.ended - closed).count();
  char figure[96];
  std::snprintf(figure, sizeof figure, "%-7s at %-22s -> exit in %6.1f ms", ending.name, c.name,
                ms);
  figures_.push_back(figure);

  replay::expect_ended_as_a_close(run);
}

INSTANTIATE_TEST_SUITE_P(Waits, CloseAtAWait,
                         ::testing::Combine(::testing::ValuesIn(kWaits),
                                            ::testing::ValuesIn(kEndings)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
