// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: help, version, bad options and values.
#include <gtest/gtest.h>

#include "run_kalvo.h"

namespace {

// Starts kalvo with chosen arguments through replay::run_kalvo, then checks the exit code and the
// text in run.out and run.err. A refused option, value or key script must give exit code 2 with
// its message in run.err; help and version must give 0 with their text in run.out. The tests share
// no state, since the options are built anew in each test or loop pass, so table cases can be
// added or reordered freely.
TEST(Launcher, BadCommandLinesExitTwoWithUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"-x"},
      {"--clock", "25:00:00.00"},
      {"--clock", "8:00"},
      {"--clock"},
      {"--data", "/nonexistent-kalvo-data"},
      {"--opl", "ken"},
      {"--opl"},
      // Only two digits in each field of hh:mm:ss.hh.
      {"--clock", " 8:0:0.0"},
      {"--clock", "+8:+0:+0.+0"},
      {"--clock", "8:00:00.00"},
      {"--clock", "08:00:00.0a"},
  };
  for (const auto& args : cases) {
    replay::RunOptions o;
    // DosSwitchIsNotAnOption ends with exit code 0 on these same keys, so a bad option accepted by
    // mistake shows up here as 0 instead of 2.
    o.keys = "2 <Esc>";
    o.args = args;
    auto run = replay::run_kalvo(o);
    // The label is only the option's name, so the several --clock cases read alike when one fails.
    EXPECT_EQ(run.exit_code, 2) << args[0];
    EXPECT_NE(run.err.find("usage: kalvo"), std::string::npos) << args[0];
  }
}

// What the command line was given is shown as it was typed, but never acts
// on the terminal: controls, bytes that are no UTF-8 and direction overrides
// come out as escapes. An empty value is no value.
TEST(Launcher, MessagesShowValuesSafely) {
  struct Case {
    std::vector<std::string> args;
    std::string keys;
    std::string first_line;  // DIR stands for the run's directory
  } cases[] = {
      {{"--keys", ""}, "", "kalvo: option --keys needs a value"},
      {{"--keys="}, "", "kalvo: option --keys needs a value"},
      {{"--trace", ""}, "", "kalvo: option --trace needs a value"},
      {{"--wav", ""}, "", "kalvo: option --wav needs a value"},
      {{"--shot-dir", ""}, "", "kalvo: option --shot-dir needs a value"},
      {{"--data", ""}, "", "kalvo: option --data needs a value"},
      {{"--opl", ""}, "", "kalvo: option --opl needs a value"},
      {{"--clock="}, "", "kalvo: option --clock needs a value"},
      {{"--opl", "\x1b[31mred"},
       "",
       "kalvo: unknown --opl \\x1B[31mred (want tatsuyuki, mame, woody or nuked)"},
      {{"--data",
        "\xe2\x80\xae"
        "atad"},
       "",
       "kalvo: no data directory \\u202Eatad"},
      {{"--clock",
        "\x9b"
        "31m"},
       "",
       "kalvo: bad --clock \\x9B31m (want HH:MM:SS.hh)"},
      {{"--bogus\r\\"}, "", "kalvo: unknown option --bogus\\x0D\\\\"},
      {{},
       "2 <shot \x1b[2Jx>",
       "kalvo: DIR/keys.txt:1:3: bad picture name '\\x1B[2Jx' "
       "(letters, digits, '-', '_', '.'; no '..')"},
      {{},
       "2 \xe2\x80\xae <Esc>",
       "kalvo: DIR/keys.txt:1:3: character U+202E '\\u202E' is not a key"},
      {{},
       "2 <wait \x07>",
       "kalvo: DIR/keys.txt:1:3: bad number '\\x07' (milliseconds, 0..1000000000)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_line);
    replay::RunOptions o;
    o.keys = c.keys.empty() ? "2 <Esc>" : c.keys;
    o.args = c.args;
    auto run = replay::run_kalvo(o);
    EXPECT_EQ(run.exit_code, 2);
    // Only the first line is compared; without a newline, find gives npos and substr keeps the
    // whole text.
    std::string line = run.err.substr(0, run.err.find('\n'));
    // Cases that fail on an option have no directory in their message and keep the line as it is.
    if (auto at = line.find(run.dir); at != std::string::npos)
      line.replace(at, run.dir.size(), "DIR");
    EXPECT_EQ(line, c.first_line);
  }
}

// Help is help wherever it stands, even after an error.
TEST(Launcher, HelpWinsOverABadOption) {
  // The first list spells out its type because the type of the braced range is deduced from it;
  // the bare lists after it convert to that type.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--opl", "bogus", "--help"},
                                               {"--help", "--opl", "bogus"},
                                               {"--bogus", "--help"},
                                               {"--keys", "", "--help"}}) {
    replay::RunOptions o;
    o.args = args;
    auto run = replay::run_kalvo(o);
    EXPECT_EQ(run.exit_code, 0) << args[0];
    // rfind with position 0 can match only at the start, so text printed before the usage fails
    // the test.
    EXPECT_EQ(run.out.rfind("usage: kalvo", 0), 0u) << run.out;
    EXPECT_EQ(run.err, "");
  }
}

TEST(Launcher, UnwritableWavIsRefusedBeforeTheRun) {
  replay::RunOptions o;
  o.keys = "2 <Esc>";
  o.args = {"--wav", "/nonexistent-kalvo-dir/out.wav"};
  auto run = replay::run_kalvo(o);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("cannot write the WAV file"), std::string::npos) << run.err;
  // The empty trace is tested first, so that back() is not reached when the run left no trace.
  EXPECT_TRUE(run.trace.empty() || run.events().back() != "EXIT 0");
}

TEST(Launcher, HelpAndVersion) {
  replay::RunOptions o;
  o.args = {"--version"};
  auto run = replay::run_kalvo(o);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out.rfind("kalvo ", 0), 0u) << run.out;
  // Assigning replaces the whole list, so --version is not passed again.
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

// What the program would otherwise ignore without a word is refused with
// the reason: a switch it does not read, a second one, and what only a run
// takes given to the report. The switches it reads stay as they are: /B
// with any port (a port it does not know is 220h) and whatever starts /S.
TEST(Launcher, OptionsTheRunWouldIgnoreAreRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;  // empty: accepted
  };
  const Case cases[] = {
      {{"/Q"}, "unknown switch /Q (want /B2x0 or /S)"},
      {{"S"}, "unknown switch S"},
      {{"/S", "/B240"}, "one switch only: /B240 follows /S"},
      {{"/B240", "notes.txt"}, "one switch only: notes.txt follows /B240"},
      {{"--report", "--headless"}, "--headless is no option of --report"},
      {{"--report", "--keys", "k.txt"}, "--keys is no option of --report"},
      {{"--report", "--wav=a.wav"}, "--wav is no option of --report"},
      {{"--report", "--opl", "nuked"}, "--opl is no option of --report"},
      {{"--report", "--clock", "08:00:00.00"}, "--clock is no option of --report"},
      {{"--report", "--no-record"}, "--no-record is no option of --report"},
      {{"--report", "--record", "r.tsv"}, "--record is no option of --report"},
      {{"--report", "--days", "100001"}, "want a number of days from 1 to 100000"},
      {{"/B240"}, ""},
      {{"/B270"}, ""},
      {{"/B2"}, ""},
      {{"/s"}, ""},
      {{"/SX"}, ""},
      {{"--report", "--child", "dana", "--days", "100000"}, ""},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const auto& a : c.args) name += a + " ";
    replay::RunOptions o;
    o.keys = "2 <Esc>";
    o.args = c.args;
    o.env = {{"XDG_STATE_HOME", replay::make_temp_dir()}};
    auto run = replay::run_kalvo(o);
    if (*c.reason == '\0') {
      EXPECT_EQ(run.exit_code, 0) << name << run.err;
      continue;
    }
    EXPECT_EQ(run.exit_code, 2) << name;
    EXPECT_EQ(run.err.find(std::string("kalvo: ")), 0u) << name << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << name << run.err;
    EXPECT_NE(run.err.find("usage: kalvo"), std::string::npos) << name;
  }
}
