// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: help, version, bad options and values.
#include <gtest/gtest.h>

#include "run_kalvo.h"

namespace {

TEST(Launcher, BadCommandLinesExitTwoWithUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},         {"-x"},      {"--clock", "25:00:00.00"},
      {"--clock", "8:00"}, {"--clock"}, {"--data", "/nonexistent-kalvo-data"},
      {"--opl", "ken"},    {"--opl"},
  };
  for (const auto& args : cases) {
    replay::RunOptions o;
    o.keys = "2 <Esc>";
    o.args = args;
    auto run = replay::run_kalvo(o);
    EXPECT_EQ(run.exit_code, 2) << args[0];
    EXPECT_NE(run.err.find("usage: kalvo"), std::string::npos) << args[0];
  }
}

TEST(Launcher, UnwritableWavIsRefusedBeforeTheRun) {
  replay::RunOptions o;
  o.keys = "2 <Esc>";
  o.args = {"--wav", "/nonexistent-kalvo-dir/out.wav"};
  auto run = replay::run_kalvo(o);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("cannot write the WAV file"), std::string::npos) << run.err;
  EXPECT_TRUE(run.trace.empty() || run.events().back() != "EXIT 0");
}

TEST(Launcher, HelpAndVersion) {
  replay::RunOptions o;
  o.args = {"--version"};
  auto run = replay::run_kalvo(o);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out.rfind("kalvo ", 0), 0u) << run.out;
  o.args = {"--help"};
  run = replay::run_kalvo(o);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.out.find("--headless"), std::string::npos);
  EXPECT_NE(run.out.find("--opl NAME"), std::string::npos);
}

TEST(Launcher, DosSwitchIsNotAnOption) {
  replay::RunOptions o;
  o.keys = "2 <Esc>";
  o.args = {"/S"};
  auto run = replay::run_kalvo(o);
  EXPECT_EQ(run.exit_code, 0) << run.err;
}

}  // namespace
