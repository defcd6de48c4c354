// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The answer feedback and the spoken clip: the beeps and pauses of GOOD and
// BAD, the style they leave, and the keys that steer a clip while it sounds.
#include "sound/feedback.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/machine/doshandles.h"
#include "platform/machine/machine.h"
#include "platform/machine/trace.h"
#include "platform/units/graph.h"
#include "platform/units/sbkit.h"
#include "shell/kl1var.h"
#include "sound/voice.h"
#include "test_machine.h"
#include "voc_builder.h"

namespace {

namespace fs = std::filesystem;
using platform::Micros;

constexpr std::uint32_t kRate = 10000;  // 10 samples a millisecond
constexpr Micros kMs = 1000;

// Half a second of sound, as long as the real clips.
test_voc::Bytes half_second_clip() {
  test_voc::Bytes f = test_voc::header();
  test_voc::new_sound(f, kRate, test_voc::Bytes(5000, 0xC0));
  test_voc::terminator(f);
  return f;
}

// 300 ms of sound repeated ten times.
test_voc::Bytes looped_clip() {
  test_voc::Bytes f = test_voc::header();
  test_voc::repeat_start(f, 10);
  test_voc::new_sound(f, kRate, test_voc::Bytes(3000, 0xC0));
  test_voc::repeat_end(f);
  test_voc::terminator(f);
  return f;
}

// Types keys at given program times, as a person at the keyboard would.
class Typist final : public platform::TimedDevice {
 public:
  struct Key {
    Micros at;
    std::uint8_t code;
    bool extended;
  };
  explicit Typist(std::vector<Key> keys) : keys_(std::move(keys)) {
    platform::add_device(this);
    // The typist stays at the keyboard after the last key, so a program
    // polling for keys while a clip plays goes on polling; one that waits
    // for a key nobody types ends the run, as nothing else is due.
    platform::set_key_request_hook([](Micros) { return true; });
  }
  ~Typist() override {
    platform::set_key_request_hook({});
    platform::remove_device(this);
  }
  void step(Micros now) override {
    for (; next_ < keys_.size() && keys_[next_].at <= now; ++next_) {
      if (keys_[next_].extended)
        platform::machine().key_queue.push_extended(keys_[next_].code);
      else
        platform::machine().key_queue.push_char(keys_[next_].code);
    }
  }
  Micros next_due() const override {
    return next_ < keys_.size() ? keys_[next_].at : platform::Clock::kForever;
  }

 private:
  std::vector<Key> keys_;
  std::size_t next_{0};
};

class Feedback : public ::testing::Test {
 protected:
  void SetUp() override {
    Integer d = Detect, m = 0;
    INITGRAPH(d, m, "");
    dir_ = fs::temp_directory_path() / ("kalvo_feedback_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    saved_dir_ = platform::machine().data_dir;
    platform::machine().data_dir = dir_.string();
    ::unsetenv("BLASTER");
    sbc_tp6::SBC_TP6_INIT();
    CZ1 = 60;
    std::string trace_error;
    ASSERT_TRUE(platform::trace_open((dir_ / "trace.txt").string(), trace_error)) << trace_error;
  }
  void TearDown() override {
    sbc_tp6::CTVD_TERMINATE();
    platform::trace_close();
    platform::dos_close_all();
    platform::machine().data_dir = saved_dir_;
    fs::remove_all(dir_);
  }

  void choose_card() {
    SWRM = '2';
    VOICE_PRESENT = true;
    ASSERT_EQ(sbc_tp6::CTVD_INIT(4), 0);
  }
  void choose_silence() {
    SWRM = '3';
    VOICE_PRESENT = false;
  }
  void write_clip(const std::string& name, const test_voc::Bytes& bytes) {
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  }
  // The trace so far, with or without its time stamps.
  std::vector<std::string> lines(bool with_time = false) {
    platform::trace_close();
    std::ifstream in(dir_ / "trace.txt");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
      out.push_back(with_time ? line : line.substr(line.find(' ') + 1));
    return out;
  }
  std::vector<std::string> of(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : lines())
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }

  testing_support::TestMachine machine_;
  fs::path dir_;
  std::string saved_dir_;
};

std::vector<std::string> beeps(int base_hz, int tone_ms, int pause_ms) {
  std::vector<std::string> out;
  for (int k = 1; k <= 14; ++k) {
    out.push_back("SOUND " + std::to_string(4 * k + base_hz));
    out.push_back("DELAY " + std::to_string(tone_ms));
    out.push_back("NOSOUND");
    out.push_back("DELAY " + std::to_string(pause_ms));
  }
  return out;
}

TEST_F(Feedback, GoodAndBadBeepFourteenRisingTonesAndLeaveTheirStyle) {
  choose_silence();
  // Under a factor of 60: DELAYF(20) = 19, (10) = 9, (25) = 24, (50) = 49.
  struct Case {
    void (*feedback)();
    std::vector<std::string> trace;
  } cases[] = {{GOOD, beeps(200, 19, 9)}, {BAD, beeps(400, 24, 49)}};
  for (const Case& c : cases) {
    std::string trace_error;
    ASSERT_TRUE(platform::trace_open((dir_ / "trace.txt").string(), trace_error)) << trace_error;
    CLEARDEVICE();
    SETCOLOR(LightRed);
    SETTEXTSTYLE(DefaultFont, HorizDir, 1);
    c.feedback();
    EXPECT_EQ(K, 14);
    EXPECT_EQ(GETCOLOR(), Yellow);
    EXPECT_EQ(TEXTHEIGHT("A"), 32);  // size 4
    // The last copy, in Yellow, lies on top at (24, 414).
    EXPECT_EQ(platform::machine().screen.at(24 + 3, 414 + 31), Black);
    int yellow = 0, blue = 0;
    for (int y = 400; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        yellow += platform::machine().screen.at(x, y) == Yellow;
        blue += platform::machine().screen.at(x, y) == Blue;
      }
    EXPECT_GT(yellow, 100);
    EXPECT_GT(blue, 0);  // the first copy shows one pixel above and left
    EXPECT_EQ(lines(), c.trace);
  }
}

TEST_F(Feedback, NoClipWhenSilenceWasChosen) {
  write_clip("tov.voc", half_second_clip());
  choose_silence();
  GOOD();
  EXPECT_TRUE(of("KIT").empty());
  EXPECT_EQ(platform::now(), 14 * 28 * kMs);
}

TEST_F(Feedback, RightAnswerSpeaksAfterTheBeepsAndHoldsTheCallerTillTheEnd) {
  write_clip("tov.voc", half_second_clip());
  choose_card();
  Typist nobody_types({});  // at the keyboard, but typing nothing
  GOOD();
  auto trace = lines();
  ASSERT_GE(trace.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(trace.end() - 4, trace.end()),
            (std::vector<std::string>{"KIT CTVD_SPEAKER 1", "KIT CTVD_OUTPUT 5 = 0",
                                      "KIT CTVD_DRV_ERROR = 0", "KIT CTVD_SPEAKER 0"}));
  EXPECT_EQ(platform::now(), 14 * 28 * kMs + 500 * kMs);
  EXPECT_EQ(sbc_tp6::CT_VOICE_STATUS, 0);
}

TEST_F(Feedback, KeysDuringAClip) {
  struct Case {
    const char* name;
    std::vector<std::tuple<int, std::uint8_t, bool>> keys;  // ms, code, extended
    test_voc::Bytes clip;
    std::vector<std::string> out;  // the kit's control calls and the lines written
    Micros ends_ms;
  } cases[] = {
      {"no key", {}, half_second_clip(), {}, 500},
      {"Escape stops",
       {{100, 27, false}},
       half_second_clip(),
       {"KIT CTVD_STOP", "STDOUT      Voice Stopped ...."},
       100},
      {"Space pauses; Escape resumes and is not acted on",
       {{100, 32, false}, {400, 27, false}},
       half_second_clip(),
       {"KIT CTVD_PAUSE", "STDOUT      Pause ....", "STDOUT      Press any key to continue ....",
        "KIT CTVD_CONTINUE"},
       800},
      {"an extended key is read whole and ignored",
       {{100, 1, true}},  // Alt+Esc: 0, then the scan code of Esc
       half_second_clip(),
       {},
       500},
      {"Enter leaves the loop at once",
       {{100, 13, false}},
       looped_clip(),
       {"KIT CTVD_BREAK_LOOP 1", "STDOUT      Break-out takes place immediately ...."},
       100},
      {"Tab leaves it after the pass",
       {{100, 9, false}},
       looped_clip(),
       {"KIT CTVD_BREAK_LOOP 0",
        "STDOUT      Break-out takes place after the current loop finishes ...."},
       300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string trace_error;
    ASSERT_TRUE(platform::trace_open((dir_ / "trace.txt").string(), trace_error)) << trace_error;
    write_clip("clip.voc", c.clip);
    choose_card();
    Micros start = platform::now();
    std::vector<Typist::Key> keys;
    for (auto [ms, code, extended] : c.keys) keys.push_back({start + ms * kMs, code, extended});
    Typist typist(keys);
    OUTPUT_FILE("clip.voc");
    EXPECT_NEAR(static_cast<double>(platform::now() - start), c.ends_ms * 1000.0, 2000.0);
    EXPECT_TRUE(platform::machine().key_queue.empty());
    std::vector<std::string> steering;
    for (const std::string& l : lines()) {
      bool control = l.rfind("KIT CTVD_", 0) == 0 && l.rfind("KIT CTVD_SPEAKER", 0) != 0 &&
                     l.rfind("KIT CTVD_OUTPUT", 0) != 0 && l.rfind("KIT CTVD_DRV_ERROR", 0) != 0 &&
                     l.rfind("KIT CTVD_INIT", 0) != 0;
      if (control || l.rfind("STDOUT", 0) == 0) steering.push_back(l);
    }
    EXPECT_EQ(steering, c.out);
    EXPECT_EQ(sbc_tp6::CT_VOICE_STATUS, 0);
    platform::machine().key_queue.clear();
    platform::dos_close_all();
  }
}

TEST_F(Feedback, MissingClipIsReportedAndNothingPlays) {
  choose_card();
  BAD();
  EXPECT_EQ(of("STDOUT"), std::vector<std::string>{"STDOUT Open taut.voc error ..."});
  EXPECT_TRUE(of("KIT CTVD_SPEAKER").empty());
  EXPECT_TRUE(of("KIT CTVD_OUTPUT").empty());
}

TEST_F(Feedback, DriverErrorsAreReported) {
  struct Case {
    const char* name;
    test_voc::Bytes clip;
    bool driver_ready;
    std::vector<std::string> out;
  } cases[] = {
      {"not a voice file",
       test_voc::Bytes(40, 'x'),
       true,
       {"STDOUT Driver error = 5", "STDOUT DOS error = 0"}},
      // A block the card cannot play (16-bit data): the operating system
      // had no part in it, so no DOS error line.
      {"data the card cannot play",
       [] {
         test_voc::Bytes f = test_voc::header();
         test_voc::new_sound(f, kRate, test_voc::Bytes(100, 0), 16);
         return f;
       }(),
       true,
       {"STDOUT Driver error = 6"}},
      {"driver never started",
       half_second_clip(),
       false,
       {"STDOUT Driver error = 1", "STDOUT DOS error = 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string trace_error;
    ASSERT_TRUE(platform::trace_open((dir_ / "trace.txt").string(), trace_error)) << trace_error;
    write_clip("clip.voc", c.clip);
    if (c.driver_ready) {
      choose_card();
    } else {
      sbc_tp6::CTVD_TERMINATE();
      SWRM = '2';
    }
    VC("clip.voc");
    EXPECT_EQ(of("STDOUT"), c.out);
    // The speaker goes off and the handle is closed whatever happened.
    auto trace = lines();
    ASSERT_GE(trace.size(), 1u);
    EXPECT_EQ(trace.back(), "KIT CTVD_SPEAKER 0");
    std::uint16_t error = 0;
    EXPECT_EQ(platform::dos_open("clip.voc", error), 5);  // the first handle is free again
    platform::dos_close_all();
  }
}

}  // namespace
