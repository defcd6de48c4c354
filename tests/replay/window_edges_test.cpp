// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the desktop may do to the window, in the real window on a private X
// server: resize it to any size, however small or odd (the screen is drawn
// inside it and the program goes on answering keys), destroy it, or cut off
// the program's connection (the run ends as a close does, with 0).
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "run_kalvo.h"
#include "x_server.h"

namespace {

struct Wait {
  const char* name;
  const char* keys;
  const char* reached;  // as for replay::wait_until_reached
  int settle_ms;
  unsigned long answer_key;  // a key the program answers there, and its trace line
  const char* answer_event;
};

const Wait kWaits[] = {
    {"MainMenu", "2 <shot ready>", "shot", 200, XK_3, "KEY 51"},
    // The quick game polls the keyboard between its delays.
    {"QuickGame", "2 0 1", "KEY 49", 1500, XK_5, "KEY 53"},
};

void PrintTo(const Wait& w, std::ostream* os) {
  *os << w.name;
}

class WindowEdges : public ::testing::TestWithParam<Wait> {
 protected:
  static void SetUpTestSuite() {
    x_ = std::make_unique<replay::XServer>();
    if (!x_->start(start_error_)) x_.reset();
  }
  static void TearDownTestSuite() { x_.reset(); }

  // Starts the program in the window and lets it reach the wait.
  static replay::Started start_at(const Wait& w, bool& reached) {
    replay::RunOptions o;
    o.window = true;
    o.env = {{"DISPLAY", x_->display()}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}};
    o.keys = w.keys;
    o.timeout_ms = 30000;
    replay::Started s = replay::start_kalvo(o);
    reached = s.pid >= 0 && replay::wait_until_reached(s, w.reached, 20000);
    std::this_thread::sleep_for(std::chrono::milliseconds(w.settle_ms));
    return s;
  }

  static std::unique_ptr<replay::XServer> x_;
  static std::string start_error_;
};
std::unique_ptr<replay::XServer> WindowEdges::x_;
std::string WindowEdges::start_error_;

TEST_P(WindowEdges, AnySizeDrawsInsideAndKeysStillWork) {
  ASSERT_NE(x_, nullptr) << start_error_;
  const Wait& w = GetParam();
  bool reached = false;
  replay::Started s = start_at(w, reached);
  std::string error;
  bool resized = reached;
  const std::pair<int, int> sizes[] = {{639, 479}, {800, 400}, {3000, 200},  {1, 1000},
                                       {2, 2},     {1, 1},     {1920, 1080}, {640, 480}};
  for (auto [width, height] : sizes) {
    if (!resized) break;
    resized = x_->resize_window("KALVO", width, height, error);
    // Long enough for the program to see the new size and draw into it.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  bool typed = resized && x_->send_key("KALVO", w.answer_key, error);
  bool answered = typed && replay::wait_until_reached(s, w.answer_event, 5000);
  bool closed = answered && x_->close_window("KALVO", 2000, error);
  replay::Run run = replay::finish_kalvo(std::move(s));
  ASSERT_TRUE(reached) << "never reached the wait; stderr:\n" << run.err;
  ASSERT_TRUE(resized) << error;
  ASSERT_TRUE(typed) << error;
  EXPECT_TRUE(answered) << "the key went unanswered; stderr:\n" << run.err;
  EXPECT_TRUE(closed) << error;
  replay::expect_ended_as_a_close(run);
}

TEST_P(WindowEdges, DestroyedWindowEndsTheRunAsAClose) {
  ASSERT_NE(x_, nullptr) << start_error_;
  for (bool kill_client : {false, true}) {
    SCOPED_TRACE(kill_client ? "XKillClient" : "XDestroyWindow");
    const Wait& w = GetParam();
    bool reached = false;
    replay::Started s = start_at(w, reached);
    std::string error;
    bool done = reached && (kill_client ? x_->kill_client("KALVO", error)
                                        : x_->destroy_window("KALVO", error));
    replay::Run run = replay::finish_kalvo(std::move(s));
    ASSERT_TRUE(reached) << "never reached the wait; stderr:\n" << run.err;
    ASSERT_TRUE(done) << error;
    replay::expect_ended_as_a_close(run);
    EXPECT_NE(run.err.find("went away"), std::string::npos) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Waits, WindowEdges, ::testing::ValuesIn(kWaits),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
