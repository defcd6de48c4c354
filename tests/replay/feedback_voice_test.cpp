// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The spoken answer through the real program: what a right answer sounds
// like with the sound card, and what happens when the clip or the card is
// missing or broken.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "addsub_screen.h"
#include "run_kalvo.h"

namespace fs = std::filesystem;
using replay::run_kalvo;
using replay::RunOptions;

namespace {

// The card, addition practice, range 1: up to the question.
constexpr const char* kToQuestion = "1 3 2 1";
// After the answer: time for the clip to end before the prompt's key.
constexpr const char* kAfterClip = "<wait 3000> <shot answered> <Esc> <Esc> <Esc>";

// Trace lines as (ms, event).
struct Event {
  long ms;
  std::string text;
};

std::vector<Event> timed(const replay::Run& run) {
  std::vector<Event> out;
  for (const std::string& line : run.trace) {
    auto sp = line.find(' ');
    out.push_back({std::stol(line.substr(0, sp)), line.substr(sp + 1)});
  }
  return out;
}

std::vector<std::string> starting_with(const replay::Run& run, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& e : run.events())
    if (e.rfind(prefix, 0) == 0) out.push_back(e);
  return out;
}

std::vector<std::int16_t> wav_samples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::int16_t> out;
  auto at = bytes.find("data");
  if (at == std::string::npos) return out;
  out.resize((bytes.size() - at - 8) / 2);
  std::memcpy(out.data(), bytes.data() + at + 8, out.size() * 2);
  return out;
}

constexpr double kRate = 44100.0;

struct Stretch {
  double rms;
  double hz;  // from the spacing of upward crossings of the mean; 0 if none
};

Stretch measure(const std::vector<std::int16_t>& s, double from_ms, double to_ms) {
  auto a = static_cast<std::size_t>(from_ms * kRate / 1000);
  auto b = std::min(s.size(), static_cast<std::size_t>(to_ms * kRate / 1000));
  if (a >= b) return {0, 0};
  double mean = 0, sq = 0;
  for (std::size_t i = a; i < b; ++i) mean += s[i];
  mean /= static_cast<double>(b - a);
  for (std::size_t i = a; i < b; ++i) sq += (s[i] - mean) * (s[i] - mean);
  std::vector<double> ups;
  for (std::size_t i = a + 1; i < b; ++i)
    if (s[i - 1] < mean && s[i] >= mean) ups.push_back(static_cast<double>(i));
  double hz =
      ups.size() < 2 ? 0 : kRate * static_cast<double>(ups.size() - 1) / (ups.back() - ups.front());
  return {std::sqrt(sq / static_cast<double>(b - a)), hz};
}

TEST(FeedbackVoice, RightAnswerBeepsFourteenTimesThenSpeaks) {
  RunOptions o;
  o.wav = "out.wav";
  auto run = replay::right_answer_run(o, kToQuestion, kAfterClip, false);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  auto ev = timed(run);
  std::vector<long> tones, offs;
  long output_ms = -1, speaker_off_ms = -1, prompt_key_ms = -1;
  for (const Event& e : ev) {
    if (e.text.rfind("SOUND ", 0) == 0) tones.push_back(e.ms);
    if (e.text == "NOSOUND") offs.push_back(e.ms);
    if (e.text.rfind("KIT CTVD_OUTPUT", 0) == 0) output_ms = e.ms;
    if (e.text == "KIT CTVD_SPEAKER 0" && output_ms >= 0 && speaker_off_ms < 0)
      speaker_off_ms = e.ms;
    if (e.text == "KEY 27" && speaker_off_ms >= 0 && prompt_key_ms < 0) prompt_key_ms = e.ms;
  }
  ASSERT_EQ(tones.size(), 14u);
  ASSERT_EQ(offs.size(), 14u);
  EXPECT_TRUE(run.has_event("KIT CTVD_OUTPUT 5 = 0"));
  EXPECT_EQ(starting_with(run, "STDOUT"), std::vector<std::string>{});
  // The caller is held for the whole clip (about half a second).
  EXPECT_GE(speaker_off_ms - output_ms, 400);
  EXPECT_LE(speaker_off_ms - output_ms, 1000);
  EXPECT_GE(prompt_key_ms, speaker_off_ms);

  auto wav = wav_samples(run.dir + "/out.wav");
  ASSERT_GT(wav.size(), static_cast<std::size_t>((speaker_off_ms + 200) * kRate / 1000));
  for (int k = 0; k < 14; ++k) {
    SCOPED_TRACE("beep " + std::to_string(k + 1));
    Stretch beep = measure(wav, tones[k] + 1, offs[k] - 1);
    EXPECT_GT(beep.rms, 2000);
    EXPECT_NEAR(beep.hz, 4 * (k + 1) + 200, 4);
    long next = k + 1 < 14 ? tones[k + 1] : output_ms;
    EXPECT_LT(measure(wav, offs[k] + 1, next - 1).rms, 50) << "silence after the beep";
  }
  Stretch voice = measure(wav, output_ms + 20, speaker_off_ms - 50);
  EXPECT_GT(voice.rms, 300);
  EXPECT_LT(measure(wav, speaker_off_ms + 5, speaker_off_ms + 200).rms, 50);
  EXPECT_LT(measure(wav, tones[0] - 200, tones[0] - 1).rms, 50);
}

TEST(FeedbackVoice, WithoutACardTheClipIsRefusedAndTheExerciseGoesOn) {
  RunOptions o;
  o.env["BLASTER"] = "none";
  // Two wrong answers: each opens the clip, is refused, and closes it again,
  // so the second gets the same handle.
  o.keys = std::string(kToQuestion) + " <Esc> <Enter> <Esc> <Esc> <Esc> <Esc>";
  auto run = run_kalvo(o);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(starting_with(run, "KIT CTVD_OUTPUT"),
            (std::vector<std::string>{"KIT CTVD_OUTPUT 5 = 1", "KIT CTVD_OUTPUT 5 = 1"}));
  std::string lines = "Driver error = 1\nDOS error = 0\n";
  EXPECT_EQ(run.out, lines + lines);
  EXPECT_EQ(starting_with(run, "STDOUT"),
            (std::vector<std::string>{"STDOUT Driver error = 1", "STDOUT DOS error = 0",
                                      "STDOUT Driver error = 1", "STDOUT DOS error = 0"}));
  // Returns at once: no time passes between the last pause and the prompt.
  auto ev = timed(run);
  long last_delay = -1, speaker_off = -1;
  for (const Event& e : ev) {
    if (e.text.rfind("DELAY", 0) == 0 && speaker_off < 0) last_delay = e.ms;
    if (e.text == "KIT CTVD_SPEAKER 0" && speaker_off < 0) speaker_off = e.ms;
  }
  EXPECT_EQ(speaker_off, last_delay + 49);  // BAD's last pause
}

TEST(FeedbackVoice, MissingOrBrokenClipIsReportedAndTheExerciseGoesOn) {
  struct Case {
    const char* name;
    void (*spoil)(const std::string& data_dir);
    std::string out;
  } cases[] = {
      {"missing", [](const std::string& d) { fs::remove(d + "/tov.voc"); },
       "Open tov.voc error ...\n"},
      // A directory does not open, as on DOS: it is no clip to decode.
      {"a directory",
       [](const std::string& d) {
         fs::remove(d + "/tov.voc");
         fs::create_directory(d + "/tov.voc");
       },
       "Open tov.voc error ...\n"},
      {"not a voice file",
       [](const std::string& d) { std::ofstream(d + "/tov.voc") << "RIFF....WAVEfmt "; },
       "Driver error = 5\nDOS error = 0\n"},
      {"cut inside its first block",
       [](const std::string& d) { fs::resize_file(d + "/tov.voc", 40); }, "Driver error = 6\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunOptions o;
    o.data_dir = replay::copy_of_data();
    c.spoil(o.data_dir);
    auto run = replay::right_answer_run(o, kToQuestion, kAfterClip, false);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
    // The praise was shown and the sum's tiles drawn after it.
    EXPECT_TRUE(run.has_event("SOUND 256"));
    replay::Screen s = replay::load_screen(run.shot("answered"));
    EXPECT_GT(replay::addition_blocks(s).result, 0);
  }
}

}  // namespace

TEST(FeedbackVoice, ClipsRecordedWithSoxPlayAtTheirPitchAndLength) {
  // Half a second of 440 Hz, as sox writes it (tools/make_test_clips.sh).
  // At 8 bits sox keeps the old sound data block, whose one-byte time
  // constant turns 22,050 Hz into 22,222 Hz: the clip plays a little faster.
  struct Case {
    const char* file;
    double hz;
    double ms;
  };
  const Case cases[] = {
      {"sine440_8bit_8000.voc", 440, 500},
      {"sine440_8bit_22050.voc", 440 * 22222.0 / 22050, 500 * 22050 / 22222.0},
      {"sine440_16bit_8000.voc", 440, 500},
      {"sine440_16bit_22050.voc", 440, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    RunOptions o;
    o.data_dir = replay::copy_of_data();
    fs::copy_file(std::string(KALVO_TEST_FIXTURES) + "/clips/" + c.file, o.data_dir + "/tov.voc",
                  fs::copy_options::overwrite_existing);
    o.wav = "out.wav";
    auto run = replay::right_answer_run(o, kToQuestion, kAfterClip, false);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(starting_with(run, "STDOUT"), std::vector<std::string>{});
    long output_ms = -1;
    for (const Event& e : timed(run))
      if (e.text.rfind("KIT CTVD_OUTPUT", 0) == 0) output_ms = e.ms;
    ASSERT_GE(output_ms, 0);

    // Where the clip sounds: 2 ms steps louder than a quiet floor.
    auto wav = wav_samples(run.dir + "/out.wav");
    double first = -1, last = -1;
    for (double t = output_ms; t < output_ms + 2000; t += 2)
      if (measure(wav, t, t + 2).rms > 1000) {
        if (first < 0) first = t;
        last = t + 2;
      }
    ASSERT_GE(first, 0) << "the clip is silent";
    EXPECT_NEAR(last - first, c.ms, 8);
    Stretch tone = measure(wav, first + 20, last - 20);
    EXPECT_NEAR(tone.hz, c.hz, 2);
  }
}
