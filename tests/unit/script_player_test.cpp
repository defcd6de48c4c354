// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "launcher/script_player.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "host/png_writer.h"
#include "platform/machine/virtual_clock.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr Micros kMs = 1000;

std::vector<ScriptStep> parse(const char* script) {
  std::vector<ScriptStep> steps;
  ParseError error;
  EXPECT_TRUE(parse_key_script(script, steps, error)) << error.message;
  return steps;
}

class ScriptPlayerTest : public testing::Test {
 protected:
  void SetUp() override {
    machine().key_queue.clear();
    machine().screen.fill(0);
  }
  void TearDown() override {
    machine().key_queue.clear();
    machine().clock = nullptr;
    fs::remove_all(dir_);
  }
  // Picture files written since the last call, as "#name" words.
  std::string new_pictures() {
    std::string out;
    if (!fs::exists(dir_)) return out;
    std::set<std::string> now;
    for (const auto& entry : fs::directory_iterator(dir_)) now.insert(entry.path().stem().string());
    for (const std::string& name : now)
      if (!seen_.contains(name)) out += " #" + name;
    seen_ = now;
    return out;
  }

  fs::path dir_ = fs::temp_directory_path() / ("kalvo-player-" + std::to_string(::getpid()));
  std::set<std::string> seen_;
};

// What the program does, in order: ask for a key ('R'), let time pass ('S'),
// or look at when the player next needs a step ('D').
struct Event {
  char what;
  std::int64_t ms;
};

struct PlayCase {
  const char* script;
  std::vector<Event> events;
  // Per event: R gives +/- (hook result) then the keys queued ("k<code>");
  // D gives "D<ms>" or "Dinf"; every event adds the pictures it saved.
  std::vector<std::string> transcript;
};

// Test listings show the script, not the case's bytes.
void PrintTo(const PlayCase& c, std::ostream* os) {
  for (const char* p = c.script; *p != 0; ++p) *os << (*p > ' ' && *p < 127 ? *p : '_');
}

class ScriptPlayerPlays : public ScriptPlayerTest, public testing::WithParamInterface<PlayCase> {};

TEST_P(ScriptPlayerPlays, Transcript) {
  const Micros start = 5000 * kMs;  // not zero, so times are seen to count from the start
  ScriptPlayer player(parse(GetParam().script), dir_.string(), start);
  std::vector<std::string> transcript;
  for (const Event& e : GetParam().events) {
    std::string line;
    Micros t = start + e.ms * kMs;
    if (e.what == 'R') {
      line = player.on_key_request(t) ? "+" : "-";
      while (!machine().key_queue.empty()) line += " k" + std::to_string(machine().key_queue.pop());
    } else if (e.what == 'S') {
      player.step(t);
      line = "S";
    } else {
      Micros due = player.next_due();
      line = due == Clock::kForever ? "Dinf" : "D" + std::to_string((due - start) / kMs);
    }
    transcript.push_back(line + new_pictures());
  }
  EXPECT_EQ(transcript, GetParam().transcript);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptPlayerPlays,
    testing::Values(
        PlayCase{"", {{'D', 0}, {'R', 0}}, {"Dinf", "-"}},
        // One key per request; a key already due waits for the program (no past due time).
        PlayCase{"<wait 100> a b",
                 {{'R', 0}, {'D', 0}, {'S', 100}, {'D', 0}, {'R', 100}, {'R', 100}, {'R', 100}},
                 {"+", "D100", "S", "Dinf", "+ k97", "+ k98", "-"}},
        // A wait counts from when the previous step was taken, not from when it was due.
        PlayCase{"a <wait 50> b",
                 {{'R', 200}, {'D', 0}, {'R', 249}, {'R', 250}},
                 {"+ k97", "D250", "+", "+ k98"}},
        PlayCase{"<F1> <Esc>", {{'R', 0}, {'R', 0}}, {"+ k0 k59", "+ k27"}},
        // A shot needs a key request; the key after it comes in the same one.
        PlayCase{"<wait 10> <shot s> <Enter>",
                 {{'S', 10}, {'D', 0}, {'R', 10}, {'R', 10}},
                 {"S", "Dinf", "+ k13 #s", "-"}},
        PlayCase{"a <shot s>", {{'R', 0}, {'R', 0}}, {"+ k97", "- #s"}},
        PlayCase{"<shot a> <shot b> <snap 0 c> x", {{'R', 0}}, {"+ k120 #a #b #c"}},
        // A snap is taken by time alone, and holds back the steps after it.
        PlayCase{"<snap 300 p> a",
                 {{'D', 0}, {'S', 299}, {'R', 299}, {'S', 300}, {'R', 300}},
                 {"D300", "S", "+", "S #p", "+ k97"}},
        // A snap due only after its time is taken as soon as it is due.
        PlayCase{"a <wait 100> <snap 50 p>",
                 {{'R', 20}, {'D', 0}, {'S', 119}, {'S', 120}, {'D', 0}, {'R', 120}},
                 {"+ k97", "D120", "S", "S #p", "Dinf", "-"}},
        PlayCase{"<snap 40 p>", {{'R', 50}}, {"- #p"}},
        // A trailing wait keeps the script going until it has passed.
        PlayCase{"a <wait 1000>",
                 {{'R', 0}, {'R', 10}, {'D', 0}, {'S', 1000}, {'D', 0}, {'R', 1000}},
                 {"+ k97", "+", "D1000", "S", "Dinf", "-"}}));

TEST_F(ScriptPlayerTest, PictureShowsScreen) {
  ScriptPlayer player(parse("<shot s>"), dir_.string(), 0);
  machine().screen.fill(9);
  machine().screen.set(3, 4, 14);
  EXPECT_FALSE(player.on_key_request(0));
  std::vector<std::uint32_t> rgb;
  int w = 0;
  int h = 0;
  std::string error;
  ASSERT_TRUE(read_png_rgb((dir_ / "s.png").string(), rgb, w, h, error)) << error;
  EXPECT_EQ(rgb[0], kPalette[9]);
  EXPECT_EQ(rgb[4 * w + 3], kPalette[14]);
}

TEST_F(ScriptPlayerTest, UnwritablePictureEndsTheRun) {
  fs::create_directories(dir_);
  fs::path file = dir_ / "file";
  std::ofstream(file) << "x";
  ScriptPlayer player(parse("<shot s> a"), (file / "sub").string(), 0);
  try {
    player.on_key_request(0);
    ADD_FAILURE() << "the run went on without its picture";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 2);
  }
  EXPECT_TRUE(machine().key_queue.empty());
}

TEST_F(ScriptPlayerTest, NoDirectoryMeansNoPictures) {
  ScriptPlayer player(parse("<shot s>"), "", 0);
  EXPECT_FALSE(player.on_key_request(0));
  EXPECT_TRUE(player.finished());
}

// Paints the screen at fixed times, so a snap shows which moment it caught.
class Painter : public TimedDevice {
 public:
  void step(Micros now) override {
    for (; next_ < std::size(kTimes) && now >= kTimes[next_]; ++next_)
      machine().screen.fill(++colour_);
  }
  Micros next_due() const override {
    return next_ < std::size(kTimes) ? kTimes[next_] : Clock::kForever;
  }

 private:
  static constexpr Micros kTimes[] = {650 * kMs, 750 * kMs};
  std::size_t next_{0};
  std::uint8_t colour_{0};
};

TEST_F(ScriptPlayerTest, DrivesTheMachineClock) {
  VirtualClock clock;
  machine().clock = &clock;
  ScriptPlayer player(parse("<wait 500> a <snap 700 p> <wait 100> b"), dir_.string(), 0);
  Painter painter;
  add_device(&painter);

  wait_for(WaitKind::kKey);
  EXPECT_EQ(clock.now(), 500 * kMs);
  EXPECT_EQ(machine().key_queue.pop(), 'a');

  wait_for(WaitKind::kDelay, 1000 * kMs);
  wait_for(WaitKind::kKey);
  EXPECT_EQ(clock.now(), 1000 * kMs);  // due at 800, asked for at 1000
  EXPECT_EQ(machine().key_queue.pop(), 'b');
  remove_device(&painter);

  std::vector<std::uint32_t> rgb;
  int w = 0;
  int h = 0;
  std::string error;
  ASSERT_TRUE(read_png_rgb((dir_ / "p.png").string(), rgb, w, h, error)) << error;
  EXPECT_EQ(rgb[0], kPalette[1]);  // painted at 650, repainted only at 750

  try {
    wait_for(WaitKind::kKey);
    ADD_FAILURE() << "the run should end with the script";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 3);
  }
}

}  // namespace
}  // namespace platform
