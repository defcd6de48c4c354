// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sequencer, one tick at a time: event timing, the loop back to a voice's
// first event, the commands, the speaker's tones and the tick handler on the
// timer interrupt.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/timer/pit.h"
#include "platform/units/crt.h"
#include "platform/units/dos.h"
#include "sound/umusic.h"
#include "sound/umusic_state.h"
#include "test_machine.h"

namespace {

using platform::SoundEvent;

// Keeps the speaker's tones; the FM chip's writes are dropped.
class SpeakerLog final : public platform::AudioSink {
 public:
  void submit(const SoundEvent& e) override {
    if (e.kind == SoundEvent::Kind::kSpeakerOn) tones.push_back(e.freq_hz);
    if (e.kind == SoundEvent::Kind::kSpeakerOff) tones.push_back(0);
  }
  void finish(platform::Micros) override {}
  std::vector<std::uint32_t> tones;  // 0 for a NOSOUND
};

class Sequencer : public ::testing::Test {
 protected:
  Sequencer() {
    platform::machine().audio = &log;
    platform::add_device(&platform::timer());
  }
  ~Sequencer() override { platform::remove_device(&platform::timer()); }
  void start(const Byte* tune, bool fm) {
    FM_MUSIC = fm;
    LOAD_MANGINA(tune);
  }
  testing_support::TestMachine machine;
  SpeakerLog log;
};

// (event position, note) of voice 0 after each tick, as runs.
std::vector<std::pair<std::pair<int, int>, int>> voice0_runs(int ticks) {
  std::vector<std::pair<std::pair<int, int>, int>> runs;
  for (int t = 0; t < ticks; ++t) {
    MUSIC_STEP();
    std::pair<int, int> now{EVENT_POS[0], CUR_NOTE[0]};
    if (!runs.empty() && runs.back().first == now)
      ++runs.back().second;
    else
      runs.push_back({now, 1});
  }
  return runs;
}

TEST_F(Sequencer, FirstTicksOfTheMelody) {
  start(TITLE_TUNE, true);
  ASSERT_TRUE(MUSIC_PLAYING);
  MUSIC_STEP();
  // Program change, transpose and velocity, then 55 + 12 on the first tick.
  EXPECT_EQ(VELOCITY[0], 96);
  EXPECT_EQ(TRANSPOSE[0], 12);
  EXPECT_EQ(CUR_NOTE[0], 67);
  EXPECT_EQ(TICKS_LEFT[0], 23);
  EXPECT_EQ(EVENT_POS[0], 4);
  const Byte notes[] = {67, 67, 60, 64};
  const Byte velocities[] = {96, 112, 80, 48};
  for (int v = 0; v < 4; ++v) {
    EXPECT_EQ(CUR_NOTE[v], notes[v]) << v;
    EXPECT_EQ(VELOCITY[v], velocities[v]) << v;
  }
  // 24 ticks each for the two long notes, 8 for each param 7 note.
  auto runs = voice0_runs(71);
  using Run = std::pair<std::pair<int, int>, int>;
  std::vector<Run> expected = {
      {{4, 67}, 23}, {{5, 67}, 24}, {{6, 67}, 8}, {{7, 64}, 8}, {{8, 72}, 8}};
  EXPECT_EQ(runs, expected);
}

TEST_F(Sequencer, EveryVoiceStartsOverAfter768TicksWithItsCommands) {
  start(TITLE_TUNE, true);
  for (int t = 0; t < 768; ++t) MUSIC_STEP();
  for (int v = 0; v < 4; ++v) {
    EXPECT_EQ(TICKS_LEFT[v], 0) << v;
    EXPECT_EQ(EVENT_POS[v], v == 0 ? 80 : 35) << v;
    VELOCITY[v] = 1;
    TRANSPOSE[v] = 0;
  }
  MUSIC_STEP();
  const Byte notes[] = {67, 67, 60, 64};
  for (int v = 0; v < 4; ++v) {
    EXPECT_EQ(EVENT_POS[v], 4) << v;
    EXPECT_EQ(TRANSPOSE[v], 12) << v;
    EXPECT_NE(VELOCITY[v], 1) << v;
    EXPECT_EQ(CUR_NOTE[v], notes[v]) << v;
  }
}

TEST_F(Sequencer, SpeakerPlaysOnlyTheMelodyAndSoundsEachNoteAtOnce) {
  start(TITLE_TUNE, false);
  EXPECT_EQ(CHANNEL_COUNT, 1);
  for (int t = 0; t < 72; ++t) MUSIC_STEP();
  // One tone per tick, the new note's on its first tick.
  std::vector<std::uint32_t> expected(56, 784);
  expected.insert(expected.end(), 8, 659);
  expected.insert(expected.end(), 8, 1047);
  EXPECT_EQ(log.tones, expected);
  ALL_NOTES_OFF();
  EXPECT_EQ(log.tones.back(), 0u);
}

TEST_F(Sequencer, CommandsRestsAndAccidentals) {
  const Byte tune[] = {
      1,    0,    0,    0,    0, 0, 0,  // one voice; tempo factor 0 stands for 1.0
      11,   0,    0xF9, 0xFE,           // transpose -2
      0xFB, 1,                          // C sharp
      0x80, 0x33,                       // ignored
      0xFD, 5,                          // program change: not on the speaker
      0xFE, 33,                         // velocity
      3,    0,                          // 3 - 2 = 1, sharpened to 2; one tick
      0xFF, 1,                          // a rest of two ticks
      0xFC, 1,                          // C natural again
      3,    0,                          // 1
      0xFA, 9,                          // A flat
      59,   0,                          // 57, flattened to 56
  };
  start(tune, false);
  EXPECT_EQ(TEMPO_FACTOR, 1.0);
  EXPECT_EQ(platform::timer().divisor(), 65535);
  std::vector<int> notes;
  for (int t = 0; t < 6; ++t) {
    MUSIC_STEP();
    notes.push_back(CUR_NOTE[0]);
  }
  EXPECT_EQ(notes, (std::vector<int>{2, 0xFF, 0xFF, 1, 56, 2}));
  EXPECT_EQ(VELOCITY[0], 33);
  EXPECT_EQ(log.tones,
            (std::vector<std::uint32_t>{NOTE_HZ(2), 0, NOTE_HZ(1), NOTE_HZ(56), NOTE_HZ(2)}));
}

void OTHER_TICK_HANDLER() {}

TEST_F(Sequencer, HandlerStepsAtTheTimersRateUntilTheTuneStops) {
  SETINTVEC(0x1C, OTHER_TICK_HANDLER);
  INIT_MUSIC();
  EXPECT_EQ(platform::timer().handler(), &MUSIC_TIMER_HANDLER);
  FM_MUSIC = false;
  MANGIN3();
  DELAY(1000);
  // 1,193,182 / 32,767 ticks a second, one tone each.
  EXPECT_EQ(log.tones.size(), 36u);
  END_MANGINA();
  EXPECT_FALSE(MUSIC_PLAYING);
  EXPECT_EQ(platform::timer().divisor(), 65535);
  const std::size_t stopped = log.tones.size();
  DELAY(1000);
  EXPECT_EQ(log.tones.size(), stopped);
  // Both may come again; the vector found at the start goes back each time.
  FINISH_MUSIC();
  EXPECT_EQ(platform::timer().handler(), &OTHER_TICK_HANDLER);
  END_MANGINA();
  FINISH_MUSIC();
  EXPECT_EQ(platform::timer().handler(), &OTHER_TICK_HANDLER);
  EXPECT_EQ(platform::timer().divisor(), 65535);
}

TEST_F(Sequencer, HandlerWaitsUntilBothFlagsAreSet) {
  start(TITLE_TUNE, false);
  MUSIC_READY = false;
  MUSIC_TIMER_HANDLER();
  EXPECT_EQ(EVENT_POS[0], 0);
  MUSIC_READY = true;
  MUSIC_PLAYING = false;
  MUSIC_TIMER_HANDLER();
  EXPECT_EQ(EVENT_POS[0], 0);
  MUSIC_PLAYING = true;
  MUSIC_TIMER_HANDLER();
  EXPECT_EQ(EVENT_POS[0], 4);
}

}  // namespace
