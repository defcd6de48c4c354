// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a desktop session: the X server goes away and a stop signal
// comes, in either order and a few milliseconds apart, or the server goes
// while the window is being closed. However the two meet, the run ends at
// once with 0 and its trace's EXIT 0, and never stays behind, spinning on
// the dead connection. Each try has an X server of its own (Xvfb), killed
// with SIGKILL as a session's end kills it; the tries run side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "run_kalvo.h"
#include "x_server.h"

namespace {

using Clock = std::chrono::steady_clock;

enum class Order { kServerThenSignal, kSignalThenServer, kServerWhileClosing };

struct Scenario {
  const char* name;
  Order order;
};

const Scenario kScenarios[] = {
    {"X server killed, then SIGTERM", Order::kServerThenSignal},
    {"SIGTERM, then X server killed", Order::kSignalThenServer},
    {"X server killed while the window closes", Order::kServerWhileClosing},
};

constexpr int kTries = 50;           // of each scenario
constexpr int kMostApartUs = 50000;  // the two events' distance: 0 to 50 ms
constexpr int kEndWithinMs = 5000;   // after that the run counts as stuck and is killed

struct Outcome {
  std::string problem;  // empty: ended as a close
  double end_ms{0};     // from the second event to the program's end
};

Outcome one_try(Order order, int apart_us) {
  Outcome out;
  replay::XServer x;
  std::string error;
  if (!x.start(error)) {
    out.problem = error;
    return out;
  }
  replay::RunOptions o;
  o.window = true;
  o.env = {{"DISPLAY", x.display()}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}};
  o.keys = "<shot ready>";  // at the first screen, waiting for the sound choice
  o.timeout_ms = 30000;
  replay::Started s = replay::start_kalvo(o);
  const bool reached = s.pid >= 0 && replay::wait_until_reached(s, "shot", 20000);
  auto apart = [&] { std::this_thread::sleep_for(std::chrono::microseconds(apart_us)); };
  if (reached) {
    switch (order) {
      case Order::kServerThenSignal:
        x.kill_server();
        apart();
        kill(s.pid, SIGTERM);
        break;
      case Order::kSignalThenServer:
        kill(s.pid, SIGTERM);
        apart();
        x.kill_server();
        break;
      case Order::kServerWhileClosing:
        if (!x.close_window("KALVO", 2000, error)) out.problem = error;
        apart();
        x.kill_server();
        break;
    }
  }
  const auto second_event = Clock::now();
  s.timeout_ms = kEndWithinMs;
  replay::Run run = replay::finish_kalvo(std::move(s));
  out.end_ms = std::chrono::duration<double, std::milli>(run.ended - second_event).count();
  auto events = run.events();
  if (!reached)
    out.problem = "never reached the first screen: " + run.err;
  else if (run.timed_out)
    out.problem = "still running after " + std::to_string(kEndWithinMs) + " ms; killed";
  else if (run.exit_code != 0)
    out.problem = "exit " + std::to_string(run.exit_code) + ": " + run.err;
  else if (events.empty() || events.back() != "EXIT 0")
    out.problem = "the trace ends with " + (events.empty() ? "nothing" : events.back());
  return out;
}

TEST(Logout, EveryOrderOfDisplayEndAndStopSignalEndsTheRunWithZero) {
  struct Try {
    const Scenario* scenario;
    int apart_us;
    Outcome outcome;
  };
  std::vector<Try> tries;
  for (const Scenario& sc : kScenarios)
    for (int i = 0; i < kTries; ++i) tries.push_back({&sc, i * kMostApartUs / (kTries - 1), {}});
  // Scenarios interleaved, so that each meets every load of the machine.
  std::vector<std::size_t> order(tries.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = i % std::size(kScenarios) * kTries + i / std::size(kScenarios);

  const auto started = Clock::now();
  std::atomic<std::size_t> next{0};
  // A try mostly waits (for its server, for the program's first screen), so
  // even a small machine runs ten at once.
  const unsigned workers = 10;
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < workers; ++w)
    pool.emplace_back([&] {
      for (std::size_t k; (k = next++) < order.size();) {
        Try& t = tries[order[k]];
        t.outcome = one_try(t.scenario->order, t.apart_us);
      }
    });
  for (std::thread& t : pool) t.join();
  const double wall_s = std::chrono::duration<double>(Clock::now() - started).count();

  for (const Scenario& sc : kScenarios) {
    int good = 0;
    double slowest = 0;
    std::string first_problem;
    for (const Try& t : tries) {
      if (t.scenario != &sc) continue;
      if (t.outcome.problem.empty()) {
        ++good;
        slowest = std::max(slowest, t.outcome.end_ms);
      } else if (first_problem.empty()) {
        first_problem = t.outcome.problem + " (" + std::to_string(t.apart_us / 1000) + " ms apart)";
      }
    }
    std::printf("%-42s %d/%d ended with 0, slowest %.0f ms after the second event\n", sc.name, good,
                kTries, slowest);
    EXPECT_EQ(good, kTries) << sc.name << ": first failure: " << first_problem;
  }
  std::printf("%zu tries, %u at a time, in %.1f s\n", tries.size(), workers, wall_s);
}

}  // namespace
