// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The title tune through the headless runner: which card and port the
// command line picks, the timer and vector traffic around the tune, and what
// the tune sounds like on the speaker and on the FM synthesiser.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "run_kalvo.h"

using replay::run_kalvo;
using replay::RunOptions;

namespace {

constexpr int kRate = 44100;

std::vector<std::int16_t> wav_samples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples;
  for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
    samples.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                (static_cast<std::uint8_t>(bytes[i + 1]) << 8)));
  return samples;
}

std::size_t sample_at(long ms) {
  return static_cast<std::size_t>(ms) * kRate / 1000;
}

// Program time of the first trace line that is exactly `event`, or -1.
long time_of(const replay::Run& run, const std::string& event, long after = -1) {
  auto events = run.events();
  for (std::size_t i = 0; i < events.size(); ++i) {
    long t = std::stol(run.trace[i]);
    if (t > after && events[i] == event) return t;
  }
  return -1;
}

int count_prefix(const replay::Run& run, const std::string& prefix) {
  auto ev = run.events();
  return static_cast<int>(std::count_if(
      ev.begin(), ev.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
}

// The events from the first `first` on, `count` of them.
std::vector<std::string> events_from(const replay::Run& run, const std::string& first,
                                     std::size_t count) {
  auto ev = run.events();
  auto it = std::find(ev.begin(), ev.end(), first);
  std::vector<std::string> out;
  for (; it != ev.end() && out.size() < count; ++it) out.push_back(*it);
  return out;
}

// Power of the samples [begin, end) in the band [lo, hi] Hz, in bins 2 Hz
// apart (Goertzel's recurrence per bin).
double band_power(const std::vector<std::int16_t>& s, std::size_t begin, std::size_t end, double lo,
                  double hi) {
  double total = 0;
  for (double f = lo; f <= hi; f += 2.0) {
    const double c = 2 * std::cos(2 * M_PI * f / kRate);
    double s1 = 0, s2 = 0;
    for (std::size_t i = begin; i < end; ++i) {
      const double next = s[i] + c * s1 - s2;
      s2 = s1;
      s1 = next;
    }
    total += s1 * s1 + s2 * s2 - c * s1 * s2;
  }
  return total;
}

TEST(Music, CommandLineChoosesThePortAndTheOutput) {
  struct Case {
    std::vector<std::string> args;
    const char* blaster;
    const char* detection;
    bool fm;
  } cases[] = {
      {{}, "A220 I7", "KIT SBC_SCAN_CARD = 6", true},
      {{}, "none", "KIT SBC_SCAN_CARD = 0", false},
      {{"/B240"}, "A240 I5", "KIT SBC_CHECK_CARD = 6", true},
      {{"/B240"}, "A220 I7", "KIT SBC_CHECK_CARD = 0", false},  // only 240h is checked
      {{"/B2405"}, "A240 I5", "KIT SBC_CHECK_CARD = 6", true},  // the sixth character is not read
      {{"/b210"}, "A210 I7", "KIT SBC_CHECK_CARD = 6", true},
      {{"/B270"}, "A220 I7", "KIT SBC_CHECK_CARD = 6", true},  // malformed: 220h
      {{"/B"}, "A220 I7", "KIT SBC_CHECK_CARD = 6", true},
      {{"/B2"}, "A240 I5", "KIT SBC_CHECK_CARD = 0", false},  // 220h, not where the card is
      {{"/S"}, "A220 I7", "KIT SBC_SCAN_CARD = 6", false},
      {{"/s"}, "A220 I7", "KIT SBC_SCAN_CARD = 6", false},
      {{"/SX"}, "A220 I7", "KIT SBC_SCAN_CARD = 6", true},  // not exactly /S
  };
  for (const Case& c : cases) {
    const std::string name = (c.args.empty() ? "none" : c.args[0]) + " BLASTER=" + c.blaster;
    RunOptions o;
    o.keys = "2 <Esc>";  // no sound choice: the voice driver does not look for the card
    o.args = c.args;
    o.env = {{"BLASTER", c.blaster}};
    auto run = run_kalvo(o);
    ASSERT_EQ(run.exit_code, 0) << name << run.err;
    EXPECT_EQ(count_prefix(run, "KIT SBC_SCAN_CARD") + count_prefix(run, "KIT SBC_CHECK_CARD"), 1)
        << name;
    EXPECT_TRUE(run.has_event(c.detection)) << name;
    if (c.fm) {
      EXPECT_TRUE(run.has_event("KIT SBFD_NOTE_ON 0 67 96")) << name;
      EXPECT_EQ(count_prefix(run, "SOUND"), 0) << name;
    } else {
      EXPECT_EQ(count_prefix(run, "KIT SBFD"), 0) << name;
      EXPECT_TRUE(run.has_event("SOUND 784")) << name;
    }
  }
}

TEST(Music, TimerVectorAndFirstTickAroundTheTune) {
  RunOptions o;
  o.keys = "2 <Esc>";
  auto run = run_kalvo(o);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<std::string> start = {"KIT SBC_SCAN_CARD = 6",
                                          "KIT SBFD_INIT",
                                          "KIT SBFD_INSTRUMENT",
                                          "PORT 43 36",
                                          "PORT 40 FF",
                                          "PORT 40 FF",  // the standard rate
                                          "VEC 1C set",
                                          "PORT 43 36",
                                          "PORT 40 FF",
                                          "PORT 40 7F",  // 32,767: twice as fast
                                          "DELAY 295",
                                          "KIT SBFD_PROGRAM_CHANGE 0 0",
                                          "KIT SBFD_NOTE_ON 0 67 96",
                                          "KIT SBFD_PROGRAM_CHANGE 1 10",
                                          "KIT SBFD_NOTE_ON 1 67 112",
                                          "KIT SBFD_PROGRAM_CHANGE 2 2",
                                          "KIT SBFD_NOTE_ON 2 60 80",
                                          "KIT SBFD_PROGRAM_CHANGE 3 39",
                                          "KIT SBFD_NOTE_ON 3 64 48"};
  EXPECT_EQ(events_from(run, start[0], start.size()), start);
  const long set = time_of(run, "VEC 1C set");
  EXPECT_EQ(time_of(run, "KIT SBFD_NOTE_ON 0 67 96") - set, 27);  // one tick of 27.46 ms

  const std::vector<std::string> stop = {"KEY 27",
                                         "KIT SBFD_NOTE_OFF 0 67 96",
                                         "KIT SBFD_NOTE_OFF 1 67 112",
                                         "KIT SBFD_NOTE_OFF 2 60 80",
                                         "KIT SBFD_NOTE_OFF 3 64 48",
                                         "PORT 43 36",
                                         "PORT 40 FF",
                                         "PORT 40 FF",
                                         "VEC 1C restore",
                                         "KIT SBFD_NOTE_OFF 0 67 96",
                                         "KIT SBFD_NOTE_OFF 1 67 112",
                                         "KIT SBFD_NOTE_OFF 2 60 80",
                                         "KIT SBFD_NOTE_OFF 3 64 48",
                                         "KIT SBFD_MUSIC_OFF",
                                         "KIT SBFD_RESET",
                                         "PORT 43 36",
                                         "PORT 40 FF",
                                         "PORT 40 FF",
                                         "KIT SBC_DSP_RESET = 0",
                                         "EXIT 0"};
  EXPECT_EQ(events_from(run, stop[0], stop.size()), stop);
}

TEST(Music, KeyDuringTheTitleStopsTheTuneForGood) {
  RunOptions o;
  // 'x' is typed while the title shows: the first menu key, with no activity.
  o.keys = "2 <wait 100> x <wait 5000> <Esc>";
  o.args = {"/S"};
  auto run = run_kalvo(o);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const long set = time_of(run, "VEC 1C set");
  const long key = time_of(run, "KEY 120");
  EXPECT_EQ(key - set, 295);  // read at once, after the title's last pause
  auto ev = run.events();
  std::size_t after_key = 0;
  for (std::size_t i = 0; i < ev.size(); ++i)
    if (std::stol(run.trace[i]) >= key && ev[i].rfind("SOUND", 0) == 0) ++after_key;
  EXPECT_EQ(after_key, 0u);
  EXPECT_EQ(count_prefix(run, "VEC 1C restore"), 2);
  EXPECT_EQ(count_prefix(run, "VEC 1C set"), 1);
}

TEST(Music, SpeakerMelodyStaysInItsOctaveAndLoops) {
  RunOptions o;
  o.keys = "2 <wait 24500> x <wait 300> <Esc>";  // a whole pass and a bit
  o.env = {{"BLASTER", "none"}};
  o.wav = "out.wav";
  auto run = run_kalvo(o);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(count_prefix(run, "KIT SBFD"), 0);

  // One tone a tick, and the second pass repeats the first.
  std::vector<std::string> per_tick;
  for (const std::string& e : run.events())
    if (e.rfind("SOUND ", 0) == 0) per_tick.push_back(e);
  ASSERT_GT(per_tick.size(), 768u + 30);
  for (std::size_t i = 0; i + 768 < per_tick.size(); ++i)
    ASSERT_EQ(per_tick[i], per_tick[i + 768]) << i;
  const std::set<std::string> tones(per_tick.begin(), per_tick.end());
  EXPECT_EQ(tones, (std::set<std::string>{"SOUND 523", "SOUND 587", "SOUND 659", "SOUND 698",
                                          "SOUND 784", "SOUND 880", "SOUND 988", "SOUND 1047"}));

  const long start = time_of(run, "VEC 1C set");
  const long key = time_of(run, "KEY 120");
  // 1,193,182 / 32,767 ticks a second.
  EXPECT_NEAR(static_cast<double>(per_tick.size()), (key - start) * 1193182.0 / 32767 / 1000, 1.0);

  const auto wav = wav_samples(run.dir + "/out.wav");
  ASSERT_GT(wav.size(), sample_at(key + 300) - 1);
  // Frequency over 16 periods of the square wave, from rising edge to rising edge.
  std::vector<std::size_t> rising;
  for (std::size_t i = sample_at(start) + 1; i < sample_at(key); ++i)
    if (wav[i - 1] <= 0 && wav[i] > 0) rising.push_back(i);
  ASSERT_GT(rising.size(), 20u * 500);  // sounding all through, no gaps
  double lowest = 1e9, highest = 0;
  for (std::size_t k = 0; k + 16 < rising.size(); ++k) {
    const double hz = 16.0 * kRate / static_cast<double>(rising[k + 16] - rising[k]);
    lowest = std::min(lowest, hz);
    highest = std::max(highest, hz);
  }
  EXPECT_GE(lowest, 523 * 0.997);
  EXPECT_LE(highest, 1047 * 1.003);
  for (std::size_t i = sample_at(key + 5); i < wav.size(); ++i) ASSERT_EQ(wav[i], 0) << i;
}

TEST(Music, FmVoicesSoundAndFallSilentAtTheFirstKey) {
  // Through the default FM emulator and the others the program offers.
  for (const char* opl : {"", "nuked", "tatsuyuki", "mame"}) {
    SCOPED_TRACE(opl);
    RunOptions o;
    o.keys = "2 <wait 5000> x <wait 500> <Esc>";
    o.wav = "out.wav";
    if (*opl != 0) o.args = {"--opl", opl};
    auto run = run_kalvo(o);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto wav = wav_samples(run.dir + "/out.wav");
    const long start = time_of(run, "VEC 1C set");
    const long key = time_of(run, "KEY 120");
    ASSERT_GT(wav.size(), sample_at(key + 400));
    for (int v = 0; v < 4; ++v)
      EXPECT_GT(count_prefix(run, "KIT SBFD_NOTE_ON " + std::to_string(v)), 0) << v;

    // The first bars, on the C major chord: the accompaniment below the
    // melody's octave, the melody within it. Two seconds, as where the voices
    // start in unison the emulators differ in how their phases meet.
    const std::size_t begin = sample_at(start + 100), end = begin + 2 * kRate;
    const double low = band_power(wav, begin, end, 250, 500);
    const double melody = band_power(wav, begin, end, 520, 1050);
    const double all = band_power(wav, begin, end, 50, 4000);
    EXPECT_GT(low / all, 0.1);
    EXPECT_GT(melody / all, 0.1);

    for (std::size_t i = sample_at(key + 5); i < wav.size(); ++i) ASSERT_EQ(wav[i], 0) << i;
  }
}

}  // namespace

namespace {

// The time of day that the first reading after key `code` gave, in hundredths.
long time_of_day_after_key(const replay::Run& run, int code) {
  auto events = run.events();
  auto key = std::find(events.begin(), events.end(), "KEY " + std::to_string(code));
  auto time = std::find_if(key, events.end(),
                           [](const std::string& e) { return e.rfind("TIME ", 0) == 0; });
  if (time == events.end()) return -1;
  int h = 0, m = 0, s = 0, hs = 0;
  if (std::sscanf(time->c_str(), "TIME %d:%d:%d.%d", &h, &m, &s, &hs) != 4) return -1;
  return ((h * 60L + m) * 60 + s) * 100 + hs;
}

}  // namespace

TEST(Music, TimeOfDayRunsTwiceAsFastWhileTheTunePlays) {
  // Two runs that stay 3 s and 5 s at the menu with the tune on, then open
  // addition, whose sub-menu re-seeds the generator from the time of day.
  long seeds[2];
  int wait_ms[2] = {3000, 5000};
  for (int i = 0; i < 2; ++i) {
    RunOptions o;
    o.keys = "2 <wait " + std::to_string(wait_ms[i]) + "> 3 <wait 500> 1 <Esc> <Esc> <Esc>";
    auto run = run_kalvo(o);
    seeds[i] = time_of_day_after_key(run, '1');
    ASSERT_GE(seeds[i], 0) << run.err;
  }
  // 2 s more of program time under the tune: 4 s more of the time of day,
  // still there after the tune has stopped.
  EXPECT_EQ(seeds[1] - seeds[0], 400);
}
