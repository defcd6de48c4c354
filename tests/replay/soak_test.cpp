// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A random-key soak: many headless runs, each a child hammering at the keys
// of one activity, then a run of Escapes that must bring back the main menu
// and end the program with 0. Every run is fixed by its seed, so a failure
// prints the key script and the command line that replays it.
//
// The short form runs with the tests; scripts/soak.sh runs the full form
// (KALVO_SOAK_KEYS keys in all, from KALVO_SOAK_SEED).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/units/pascal.h"
#include "run_kalvo.h"
#include "screen_text.h"

namespace {

constexpr int kShards = 6;
constexpr int kShortFormKeys = 9000;  // in all, over every shard
constexpr int kKeysPerRun = 250;
// The way out: Escape climbs one screen at a time, and at the main menu
// ends the program. The column tutors' menus take no Escape (it draws the
// menu again) but leave on '9'. Any other screen is left by fewer Escapes
// than a step has, before its '9' could open something anew. The one place
// no key but the right one leaves is the column tutors' practice, which
// waits for the right digit: a run that ends there is told apart by its
// screen.
constexpr const char* kWayOutStep = " <Esc> <Esc> <Esc> <Esc> <Esc> <Esc> 9";
constexpr int kWayOutSteps = 4;
constexpr int kRunTimeoutMs = 60000;

long env_number(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != 0 ? std::strtol(v, nullptr, 10) : fallback;
}

// The standard distributions differ between libraries; a plain modulus keeps
// every seed's script the same everywhere.
struct Dice {
  std::mt19937 rng;
  explicit Dice(std::uint32_t seed) : rng(seed) {}
  std::uint32_t below(std::uint32_t n) { return rng() % n; }
  template <typename T>
  const T& pick(const std::vector<T>& v) {
    return v[below(static_cast<std::uint32_t>(v.size()))];
  }
};

// What a child in the first grade presses, roughly as often.
struct KeyClass {
  int weight;
  std::vector<std::string> keys;
};

const std::vector<KeyClass>& key_classes() {
  static const std::vector<KeyClass> classes = {
      {32, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
      {14, {"<Enter>"}},
      {3, {"<Esc>"}},
      {6, {"<BS>"}},
      {8, {"<Left>", "<Right>", "<Up>", "<Down>"}},
      {7, {"+", "-", "=", "<lt>", ">", "*", "/", ":", "?", ".", ","}},
      {9, {"a", "b", "k", "m", "q", "s", "x", "z", "A", "Q", "Z"}},
      {5, {"א", "ב", "ג", "ד", "ה", "כ", "ל", "מ", "ש", "ת"}},
      {4, {"<Space>", "<Tab>"}},
      {3, {"<Home>", "<End>", "<Del>", "<Ins>", "<PgUp>", "<PgDn>", "<F1>", "<F10>"}},
  };
  return classes;
}

std::string random_key(Dice& dice) {
  int total = 0;
  for (const auto& c : key_classes()) total += c.weight;
  int roll = static_cast<int>(dice.below(static_cast<std::uint32_t>(total)));
  for (const auto& c : key_classes()) {
    if (roll < c.weight) return dice.pick(c.keys);
    roll -= c.weight;
  }
  return "<Enter>";
}

// Midnight and the turn of a minute change what the calibration measures
// and what the random generator is seeded with; most clocks fall anywhere.
std::string random_clock(Dice& dice) {
  int h = static_cast<int>(dice.below(24)), m = static_cast<int>(dice.below(60));
  int s = static_cast<int>(dice.below(60)), hs = static_cast<int>(dice.below(100));
  switch (dice.below(4)) {
    case 0:
      h = 23, m = 59, s = 50 + static_cast<int>(dice.below(10));
      break;
    case 1:
      s = 59;
      break;
    default:
      break;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", h, m, s, hs);
  return text;
}

struct SoakRun {
  std::uint32_t seed;
  std::string clock;
  std::string keys;
  std::string dos_switch;  // empty: none
  std::string blaster;     // empty: the default card
};

// Both sound modes and every main-menu key are taken in turn; the random
// keys that follow wander on from there, to other activities as well. Some
// machines play the tune on the speaker, some have no card to speak with.
SoakRun make_run(std::uint32_t seed, int index) {
  Dice dice(seed);
  SoakRun r{seed, random_clock(dice), {}, {}, {}};
  switch (dice.below(3)) {
    case 1:
      r.dos_switch = "/S";
      break;
    case 2:
      r.blaster = "none";
      break;
    default:
      break;
  }
  std::ostringstream keys;
  keys << ((index / 10) % 2 == 0 ? "1" : "2") << " <wait 1000> " << index % 10;
  for (int i = 0; i < kKeysPerRun; ++i) {
    // Now and then the child stops to watch: timed screens run out.
    if (dice.below(12) == 0)
      keys << " <wait " << 1 + dice.below(dice.below(8) == 0 ? 20000 : 2500) << ">";
    keys << " " << random_key(dice);
  }
  for (int i = 0; i < kWayOutSteps; ++i) keys << kWayOutStep;
  r.keys = keys.str();
  return r;
}

int count_events(const replay::Run& run, const std::string& prefix) {
  int n = 0;
  for (const std::string& e : run.events())
    if (e.rfind(prefix, 0) == 0) ++n;
  return n;
}

// The first beep of the praise and of the correction.
const std::string kPraise = "SOUND 204", kCorrection = "SOUND 404";

// Program time, the first field of each trace line, never runs backwards.
bool time_runs_forward(const replay::Run& run, std::string& where) {
  long long last = 0;
  for (const std::string& line : run.trace) {
    long long t = std::strtoll(line.c_str(), nullptr, 10);
    if (t < last) {
      where = line;
      return false;
    }
    last = t;
  }
  return true;
}

// The practice headers of the column tutors, in whatever colour is in force.
bool in_column_practice(const std::string& shot) {
  if (!std::filesystem::exists(shot)) return false;
  replay::Screen screen = replay::load_screen(shot);
  const std::string headers[] = {" רוביח יליגרת"_cp, " רוסיח יליגרת"_cp};
  for (const std::string& header : headers)
    for (Word colour = 1; colour < 16; ++colour)
      if (replay::text_is(screen, 180, 10, 2, header, colour)) return true;
  return false;
}

std::string replay_hint(const SoakRun& r, const replay::Run& run) {
  std::ostringstream s;
  s << "seed " << r.seed << "; replay with:\n  " << (r.blaster.empty() ? "" : "BLASTER=none ")
    << "kalvo --headless --clock " << r.clock << " --keys keys.txt " << r.dos_switch
    << "  (the script is " << run.dir << "/keys.txt)\nkey script:\n"
    << r.keys << "\nstderr:\n"
    << run.err;
  return s.str();
}

class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, RandomKeysNeverCrashHangOrLoseTheWayOut) {
  const int shard = GetParam();
  const long total = env_number("KALVO_SOAK_KEYS", kShortFormKeys);
  const auto base = static_cast<std::uint32_t>(env_number("KALVO_SOAK_SEED", 1));
  const long target = (total + kShards - 1) / kShards;
  long keys_taken = 0;
  int runs = 0, early_ends = 0, in_practice = 0;
  // By the main-menu key a run started with: answers typed at random are
  // sometimes right, in every activity that asks for one.
  int praised[10] = {}, corrected[10] = {};
  for (int index = shard; keys_taken < target; index += kShards, ++runs) {
    const std::uint32_t seed = base * 1000003u + static_cast<std::uint32_t>(index);
    SoakRun r = make_run(seed, index);
    replay::RunOptions o;
    o.keys = r.keys;
    o.args = {"--clock", r.clock};
    if (!r.dos_switch.empty()) o.args.push_back(r.dos_switch);
    if (!r.blaster.empty()) o.env["BLASTER"] = r.blaster;
    o.timeout_ms = kRunTimeoutMs;
    replay::Run run = replay::run_kalvo(o);
    bool left_in_practice = false;
    if (run.exit_code == 3) {
      // Out of keys: once more, to see where it stands.
      o.keys += " <shot end>";
      replay::Run again = replay::run_kalvo(o);
      left_in_practice = again.exit_code == 3 && in_column_practice(again.shot("end"));
    }
    const auto ev = run.events();
    std::string where;
    bool ended = left_in_practice || (run.exit_code == 0 && !ev.empty() && ev.back() == "EXIT 0");
    bool ok = !run.timed_out && ended && run.err.find("Sanitizer") == std::string::npos &&
              run.err.find("runtime error") == std::string::npos && time_runs_forward(run, where);
    ASSERT_TRUE(ok) << "exit " << run.exit_code << (run.timed_out ? " (hung)" : "")
                    << (where.empty() ? "" : "; time ran backwards at " + where) << "\n"
                    << replay_hint(r, run);
    in_practice += left_in_practice;
    const int taken = count_events(run, "KEY ");
    praised[index % 10] += count_events(run, kPraise);
    corrected[index % 10] += count_events(run, kCorrection);
    // A random Escape at the main menu ends a run before its keys do.
    if (taken < kKeysPerRun / 2) ++early_ends;
    keys_taken += taken;
  }
  std::printf(
      "soak shard %d: %d runs, %ld keys taken, %d ended early at the main menu, %d left in the "
      "column practice\n",
      shard, runs, keys_taken, early_ends, in_practice);
  std::printf("soak answers shard %d (first key: right/wrong):", shard);
  for (int k = 0; k < 10; ++k) std::printf(" %d:%d/%d", k, praised[k], corrected[k]);
  std::printf("\n");
}

INSTANTIATE_TEST_SUITE_P(Shards, Soak, ::testing::Range(0, kShards));

}  // namespace
