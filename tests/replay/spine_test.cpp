// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, the sound choice, the title and the main menu, through the
// headless runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "run_kalvo.h"

namespace fs = std::filesystem;
using replay::expect_matches_golden;
using replay::run_kalvo;
using replay::RunOptions;

namespace {

// Matches only at the beginning of an event, since rfind starts at position 0. A short prefix
// therefore covers a family: "KIT CTVD" takes in both CTVD_INIT and CTVD_TERMINATE.
int count_event(const replay::Run& run, const std::string& prefix) {
  auto ev = run.events();
  return static_cast<int>(std::count_if(
      ev.begin(), ev.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
}

}  // namespace

TEST(Spine, SoundChoiceTitleAndMenuScreens) {
  RunOptions o;
  // The closing Escape matters for the exit code: a script that runs out while the program still
  // waits for a key ends with 3, not 0.
  o.keys = "<shot sound_choice> 2 <wait 1000> <snap 2500 title> <shot main_menu> <Esc>";
  auto run = run_kalvo(o);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  expect_matches_golden(run.shot("sound_choice"), "sound_choice");
  expect_matches_golden(run.shot("title"), "title");
  expect_matches_golden(run.shot("main_menu"), "main_menu");
}

TEST(Spine, EscapeAtMenuEndsWithVoiceDriverShutDown) {
  RunOptions o;
  o.keys = "1 <Esc>";
  auto run = run_kalvo(o);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  auto ev = run.events();
  ASSERT_FALSE(ev.empty());
  EXPECT_EQ(ev.back(), "EXIT 0");
  EXPECT_TRUE(run.has_event("KIT CTVD_INIT 4 = 0"));
  EXPECT_TRUE(run.has_event("KIT CTVD_TERMINATE"));
}

TEST(Spine, NoSoundChoiceLeavesTheVoiceDriverAlone) {
  RunOptions o;
  o.keys = "2 <Esc>";
  auto run = run_kalvo(o);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(count_event(run, "KIT CTVD"), 0);
}

TEST(Spine, CalibrationAtAnExactClockIsOneSecondDelay) {
  RunOptions o;
  o.keys = "2 <Esc>";
  auto run = run_kalvo(o);
  auto ev = run.events();
  ASSERT_GE(ev.size(), 4u);
  // After the kit's start-up: two readings of the clock a nominal second apart.
  EXPECT_EQ(ev[1], "TIME 08:00:00.00");
  // No --clock is given, so this run starts at 08:00:00.00, and the traced delay of 1000 ms moves
  // the clock by exactly one second.
  EXPECT_EQ(ev[2], "DELAY 1000");
  EXPECT_EQ(ev[3], "TIME 08:00:01.00");
  // The title's pause: DELAYF(2200) with a factor of 60 waits 2,100 ms.
  EXPECT_TRUE(run.has_event("DELAY 2100"));
  EXPECT_TRUE(run.has_event("DELAY 295"));
}

TEST(Spine, CalibrationAcrossAMinuteIsMeasuredAgain) {
  RunOptions o;
  o.keys = "2 <Esc>";
  // Half a second before the minute turns: the first measurement runs from 08:00:59.50 to
  // 08:01:00.50, where the seconds fall from 59 to 0. The repeat stays within one minute, so two
  // one-second delays are expected and the title's pause comes out as at an exact clock.
  o.args = {"--clock", "08:00:59.50"};
  auto run = run_kalvo(o);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(count_event(run, "DELAY 1000"), 2);
  EXPECT_TRUE(run.has_event("DELAY 2100"));
}

TEST(Spine, KeyDuringTitleIsTheFirstMenuKey) {
  RunOptions o;
  // Escape typed while the title shows ends the program at the first menu read.
  o.keys = "2 <wait 100> <Esc>";
  auto run = run_kalvo(o);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // 27 is Escape's code. Exactly one shows that the key typed during the title was kept for the
  // menu and not read twice.
  EXPECT_EQ(count_event(run, "KEY 27"), 1);
}

TEST(Spine, ExtendedKeyAtSoundChoiceChoosesCardAndReachesTheMenu) {
  RunOptions o;
  o.keys = "<F1> <Esc>";
  auto run = run_kalvo(o);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  auto ev = run.events();
  // 0 chooses the card; its scan code 59 is the first menu key; Escape ends.
  auto k0 = std::find(ev.begin(), ev.end(), "KEY 0");
  // The next search starts at k0, which proves that 59 came after 0; without a 0 there would be
  // nothing to search.
  ASSERT_NE(k0, ev.end());
  EXPECT_NE(std::find(k0, ev.end(), "KEY 59"), ev.end());
  EXPECT_TRUE(run.has_event("KIT CTVD_TERMINATE"));
}

TEST(Spine, KeyScriptEndingWhileWaitingExitsThree) {
  RunOptions o;
  o.keys = "2";
  auto run = run_kalvo(o);
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_NE(run.err.find("kalvo: key script ended"), std::string::npos);
}

TEST(Spine, MalformedKeyScriptIsRefusedWithPosition) {
  RunOptions o;
  o.keys = "2\n  <Bogus>";
  auto run = run_kalvo(o);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find(":2:3:"), std::string::npos) << run.err;
  // Nothing is traced: the whole script is refused before the program runs, although its first key
  // is valid.
  EXPECT_TRUE(run.trace.empty());
}

TEST(Spine, MissingTileRepeatsThePreviousPicture) {
  RunOptions o;
  o.data_dir = replay::copy_of_data();
  // Only pc1.dat is left of the numbered tiles, so it is the only picture that can be repeated.
  for (int n = 1; n <= 36; ++n)
    if (n != 1) fs::remove(o.data_dir + "/pc" + std::to_string(n) + ".dat");
  o.keys = "2 <wait 1000> <snap 2500 title> <Esc>";
  auto run = run_kalvo(o);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  expect_matches_golden(run.shot("title"), "title_one_picture");
}

TEST(Spine, ShortTileFileStopsWithErrorHundred) {
  RunOptions o;
  o.data_dir = replay::copy_of_data();
  // Every tile is cut short, so it does not matter which one is read first. Unlike remove,
  // resize_file throws when a file is absent, so the copy must hold all 36.
  for (int n = 1; n <= 36; ++n)
    fs::resize_file(o.data_dir + "/pc" + std::to_string(n) + ".dat", 2047);
  o.keys = "2 <Esc>";
  auto run = run_kalvo(o);
  EXPECT_EQ(run.exit_code, 100);
  EXPECT_NE(run.err.find("100"), std::string::npos);
  EXPECT_EQ(run.events().back(), "EXIT 100");
}

TEST(Spine, TwoRunsAreIdentical) {
  RunOptions o;
  o.keys = "1 <wait 3000> <shot menu> 5 x <Esc> <Esc>";
  o.wav = "out.wav";
  auto a = run_kalvo(o);
  auto b = run_kalvo(o);
  EXPECT_EQ(a.exit_code, 0);
  EXPECT_EQ(a.trace, b.trace);
  auto slurp = [](const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(slurp(a.shot("menu")), slurp(b.shot("menu")));
  EXPECT_EQ(slurp(a.dir + "/out.wav"), slurp(b.dir + "/out.wav"));
  // slurp gives an empty string for a file it cannot open, so two missing sound files would have
  // compared equal above.
  EXPECT_FALSE(slurp(a.dir + "/out.wav").empty());
}

TEST(Spine, KeyScriptEndingWhileTheProgramPollsExitsThree) {
  RunOptions o;
  // Addition practice: the answer field's cursor blinks, polling for a key.
  o.keys = "2 3 2 1";
  auto run = run_kalvo(o);
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_NE(run.err.find("kalvo: key script ended"), std::string::npos);
}

TEST(Spine, SoundCardSearchVisitsSixPortsAndKeepsTheFirstHit) {
  // A check gives 0 until a port has answered and 6 from then on. With A220 the second check is
  // the first hit, so the results are 0 and then five 6s; with A260 only the sixth succeeds.
  struct Case {
    const char* blaster;
    std::vector<std::string> checks;  // the six results, in order
    bool driver_started;
  } cases[] = {
      {"A210 I7", {"6", "6", "6", "6", "6", "6"}, true},
      {"A220 I5", {"0", "6", "6", "6", "6", "6"}, true},
      {"A260 I7", {"0", "0", "0", "0", "0", "6"}, true},
      {"none", {"0", "0", "0", "0", "0", "0"}, false},
  };
  for (const Case& c : cases) {
    RunOptions o;
    o.keys = "1 <Esc>";
    o.env = {{"BLASTER", c.blaster}};
    auto run = run_kalvo(o);
    EXPECT_EQ(run.exit_code, 0) << c.blaster << run.err;
    std::vector<std::string> checks;
    // The prefix is 21 characters long, so substr(21) leaves just the result, such as "6".
    for (const std::string& e : run.events())
      if (e.rfind("KIT SBC_CHECK_CARD = ", 0) == 0) checks.push_back(e.substr(21));
    EXPECT_EQ(checks, c.checks) << c.blaster;
    EXPECT_EQ(count_event(run, "KIT CTVD_INIT 4 = 0"), c.driver_started ? 1 : 0) << c.blaster;
    // The driver is shut down whenever the card was chosen, found or not.
    EXPECT_TRUE(run.has_event("KIT CTVD_TERMINATE")) << c.blaster;
  }
}
