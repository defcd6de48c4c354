// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window backend, on SDL's dummy video and audio drivers: the same
// program in real time shows the same screens as the headless runner; and
// without a sound device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "run_kalvo.h"

namespace {

// The device's samples as SDL's disk driver wrote them: 16-bit mono at
// 44,100 Hz, from the last time the device was opened.
std::vector<std::int16_t> device_samples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
  return samples;
}

// The runs of sound in the samples (a square wave has no zero samples), as
// [first, end) sample indices.
std::vector<std::pair<std::size_t, std::size_t>> sounding_runs(const std::vector<std::int16_t>& s) {
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == 0) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < s.size() && s[end] != 0) ++end;
    runs.emplace_back(i, end);
    i = end;
  }
  return runs;
}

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

// After a second of silence at a wait for a key the window closes its audio
// device; the correction's beeps open it again and sound whole, each as long
// as the program held it, the first one too, and the later ones too when the
// program thread wakes late from the silence between them (a busy machine).
TEST(Window, BeepsAfterALongSilenceSoundWhole) {
  replay::RunOptions o;
  o.window = true;
  o.env = {{"SDL_VIDEODRIVER", "dummy"},
           {"SDL_AUDIODRIVER", "disk"},
           {"SDL_DISKAUDIOFILE", "device.raw"}};
  // The tune stops at x; the menu then waits in silence. A wrong answer.
  o.keys = "2 x <wait 2500> 3 2 1 <wait 300> 0 <Enter> <Esc> <Esc> <Esc>";
  auto run = replay::run_kalvo(o);
  ASSERT_EQ(run.exit_code, 0) << run.err;

  // The beeps as the program made them, between the answer's Enter and the
  // next key.
  std::vector<long> lengths_ms;
  long on_at = -1;
  bool answered = false;
  for (const std::string& line : run.trace) {
    std::istringstream in(line);
    long t = 0;
    std::string event, code;
    in >> t >> event >> code;
    if (event == "KEY") answered = code == "13";
    if (!answered) continue;
    if (event == "SOUND") on_at = t;
    if (event == "NOSOUND" && on_at >= 0) {
      lengths_ms.push_back(t - on_at);
      on_at = -1;
    }
  }
  ASSERT_GE(lengths_ms.size(), 10u);

  const auto runs = sounding_runs(device_samples(run.dir + "/device.raw"));
  ASSERT_GE(runs.size(), lengths_ms.size());
  // The file starts where the device opened again: with the first beep,
  // not with the tune a few seconds before.
  EXPECT_LT(runs.front().first, 44100u / 5);
  for (std::size_t i = 0; i < lengths_ms.size(); ++i) {
    const double heard_ms = (runs[i].second - runs[i].first) * 1000.0 / 44100;
    // The trace counts whole milliseconds.
    EXPECT_NEAR(heard_ms, static_cast<double>(lengths_ms[i]), 2.0)
        << "beep " << i << " heard from " << runs[i].first * 1000.0 / 44100 << " ms to "
        << runs[i].second * 1000.0 / 44100 << " ms of the device's sound";
  }
}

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

}  // namespace
