// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sound card kit as the program drives it: card detection from BLASTER,
// the voice driver playing clips in program time, the FM driver's register
// writes, and the KIT trace lines.
#include "platform/units/sbkit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/machine/doshandles.h"
#include "platform/machine/machine.h"
#include "platform/machine/trace.h"
#include "platform/mixer/mixer.h"
#include "platform/sound_card/fm_driver.h"
#include "platform/sound_card/sound_card.h"
#include "platform/sound_card/voice_driver.h"
#include "test_machine.h"
#include "voc_builder.h"

namespace {

namespace fs = std::filesystem;
using platform::Micros;
using platform::SoundEvent;
using Kind = SoundEvent::Kind;
using namespace sbc_tp6;
using test_voc::Bytes;

// Keeps submitted events in order, so a test can check the stream itself or one kind of event from
// it. The fixture installs it as the machine's audio output before the kit is initialised.
class CapturingSink final : public platform::AudioSink {
 public:
  void submit(const SoundEvent& e) override { events.push_back(e); }
  void finish(Micros) override {}
  std::vector<SoundEvent> of(Kind kind) const {
    std::vector<SoundEvent> out;
    for (const SoundEvent& e : events)
      if (e.kind == kind) out.push_back(e);
    return out;
  }
  std::vector<SoundEvent> events;
};

// Times turn into sample positions at this rate: 100 ms is 4410 samples, half a second 22050.
constexpr std::uint32_t kRate = 44100;  // clips at the output rate: heard exactly as stored

Bytes clip_of(const Bytes& samples) {
  Bytes f = test_voc::header(0x0114);
  test_voc::new_sound(f, kRate, samples);
  test_voc::terminator(f);
  return f;
}

// The multiple of 7 alone repeats after 256 samples; the slow i / 300 term shifts later repeats,
// so sound resumed from the wrong place shows up as a difference. Sample 256 is 0 like sample 0,
// but sample 512 is 1.
Bytes pattern(std::size_t n) {
  Bytes s(n);
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<std::uint8_t>(i * 7 + i / 300);
  return s;
}

// Builds an expected block by hand, without the driver, for comparison through heard().
SoundEvent voice(Micros t, Bytes samples) {
  SoundEvent e;
  e.kind = Kind::kVoiceBlock;
  e.time = t;
  e.rate_hz = kRate;
  e.samples = std::make_shared<const Bytes>(std::move(samples));
  return e;
}

// Plays the events through a fresh mixer, rendering up to each event's time before pushing it, so
// the events must be in time order. Comparing the rendered sound rather than the events lets the
// driver cut a clip into blocks of whatever size it likes.
std::vector<std::int16_t> heard(const std::vector<SoundEvent>& events, Micros until) {
  platform::Mixer m;
  std::vector<std::int16_t> out;
  for (const SoundEvent& e : events) {
    m.render_until(e.time, out);
    m.push(e);
  }
  m.render_until(until, out);
  return out;
}

// Half-open range: `to` is not included, and both ends must lie within the samples.
Bytes slice(const Bytes& s, std::size_t from, std::size_t to) {
  return Bytes(s.begin() + static_cast<long>(from), s.begin() + static_cast<long>(to));
}

class Kit : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::machine().audio = &sink_;
    // The process id keeps test processes running side by side out of each other's files.
    dir_ = fs::temp_directory_path() / ("kalvo_kit_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    saved_dir_ = platform::machine().data_dir;
    platform::machine().data_dir = dir_.string();
    ::unsetenv("BLASTER");
    SBC_TP6_INIT();
  }
  void TearDown() override {
    // The driver goes first, while the handles it reads clips from are still open; the trace is
    // closed before its directory is deleted.
    CTVD_TERMINATE();
    platform::trace_close();
    platform::dos_close_all();
    platform::machine().data_dir = saved_dir_;
    fs::remove_all(dir_);
    ::unsetenv("BLASTER");
  }

  // Writes the file under the machine's data directory and opens it by its bare name, as the
  // program would. The temporary stream is destroyed at the end of its statement, so the bytes are
  // on file before dos_open. A handle of 0 means the open failed; open handles are left to
  // dos_close_all.
  Word open_clip(const Bytes& file, const char* name = "CLIP.VOC") {
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<long>(file.size()));
    std::uint16_t error = 0;
    const Word h = platform::dos_open(name, error);
    EXPECT_NE(h, 0);
    return h;
  }
  void start_driver() { ASSERT_EQ(CTVD_INIT(4), 0); }
  // `t` is a point on the machine's clock, not a length of time.
  void wait_until(Micros t) { platform::wait_for(platform::WaitKind::kDelay, t); }
  // Status still up just before `t`, down at `t`.
  void expect_clip_ends_at(Micros t) {
    // Checking one microsecond before the end and then at it pins the end exactly; a status that
    // drops early or late fails.
    wait_until(t - 1);
    EXPECT_NE(CT_VOICE_STATUS, 0) << "at " << t - 1;
    wait_until(t);
    EXPECT_EQ(CT_VOICE_STATUS, 0) << "at " << t;
  }

  testing_support::TestMachine machine_;
  CapturingSink sink_;
  fs::path dir_;
  std::string saved_dir_;
};

TEST_F(Kit, ClipIsHeardOnTimeAndItsStatusDropsWhenItHasSounded) {
  // A start other than zero shows that the clip's times count from the call and not from the
  // clock's origin.
  machine_.clock.set(12'345);
  start_driver();
  const Bytes samples = pattern(22050);  // half a second
  ASSERT_EQ(CTVD_OUTPUT(open_clip(clip_of(samples))), 0);
  EXPECT_NE(CT_VOICE_STATUS, 0);
  expect_clip_ends_at(12'345 + 500'000);
  // Handed over in pieces, ahead of time: heard as one block from the start.
  const std::vector<SoundEvent> blocks = sink_.of(Kind::kVoiceBlock);
  EXPECT_GT(blocks.size(), 10u);
  // Rendering on to 700,000, well past the end at 512,345, also compares the silence after the
  // clip.
  EXPECT_EQ(heard(sink_.events, 700'000), heard({voice(12'345, samples)}, 700'000));
  // A window's audio thread plays in real time: each piece handed over while
  // the clip sounds must reach it well before it is due.
  std::size_t sounded = 0;
  for (const SoundEvent& b : blocks) {
    // The moment this piece's first sample is due, from the samples handed over before it: after
    // 4410 samples it is 12,345 + 100,000 = 112,345.
    const Micros due = 12'345 + static_cast<Micros>(sounded) * 1'000'000 / kRate;
    // Pieces handed over in the starting call cannot all be ahead of time, as the first is due at
    // once, so the margin is asked of later ones.
    if (b.time > 12'345) {
      EXPECT_GE(due - b.time, platform::VoiceDriver::kRefillMargin) << sounded;
    }
    sounded += b.samples->size();
  }
}

TEST_F(Kit, VoiceEventsComeInTimeOrder) {
  start_driver();
  ASSERT_EQ(CTVD_OUTPUT(open_clip(clip_of(pattern(44100)))), 0);
  wait_until(100'000);
  CTVD_PAUSE();
  wait_until(200'000);
  CTVD_CONTINUE();
  // The 100 ms pause moves the end of the one-second clip to 1,100,000, so this wait covers the
  // whole of it.
  wait_until(2'000'000);
  for (std::size_t i = 1; i < sink_.events.size(); ++i)
    EXPECT_LE(sink_.events[i - 1].time, sink_.events[i].time) << i;
}

TEST_F(Kit, PauseHoldsThePlaceAndContinueGoesOnFromIt) {
  start_driver();
  const Bytes samples = pattern(44100);
  ASSERT_EQ(CTVD_OUTPUT(open_clip(clip_of(samples))), 0);
  wait_until(100'000);
  CTVD_PAUSE();
  wait_until(600'000);
  EXPECT_NE(CT_VOICE_STATUS, 0);  // paused, not over
  CTVD_CONTINUE();
  // 100 ms had sounded and the pause lasted 500 ms, so the end moves from 1,000,000 to 1,500,000.
  expect_clip_ends_at(1'500'000);
  const std::vector<SoundEvent> expected = {voice(0, slice(samples, 0, 4410)),
                                            voice(600'000, slice(samples, 4410, 44100))};
  EXPECT_EQ(heard(sink_.events, 1'700'000), heard(expected, 1'700'000));
}

TEST_F(Kit, StopEndsTheClipAtOnce) {
  start_driver();
  ASSERT_EQ(CTVD_OUTPUT(open_clip(clip_of(pattern(44100)))), 0);
  wait_until(100'000);
  CTVD_STOP();
  EXPECT_EQ(CT_VOICE_STATUS, 0);
  // Waiting past the clip's natural end shows that no further block follows the stop.
  wait_until(2'000'000);
  ASSERT_FALSE(sink_.events.empty());
  EXPECT_EQ(sink_.events.back().kind, Kind::kVoiceStop);
  EXPECT_EQ(sink_.events.back().time, 100'000);
}

TEST_F(Kit, SpeakerOffMutesTheClipWithoutStoppingIt) {
  start_driver();
  const Bytes samples = pattern(44100);
  ASSERT_EQ(CTVD_OUTPUT(open_clip(clip_of(samples))), 0);
  wait_until(100'000);
  CTVD_SPEAKER(0);
  wait_until(300'000);
  CTVD_SPEAKER(1);
  expect_clip_ends_at(1'000'000);
  // The clip runs on while muted, so samples 4410 to 13230 (200 ms) are lost and the end stays at
  // one second.
  const std::vector<SoundEvent> expected = {voice(0, slice(samples, 0, 4410)),
                                            voice(300'000, slice(samples, 13230, 44100))};
  EXPECT_EQ(heard(sink_.events, 1'200'000), heard(expected, 1'200'000));
}

TEST_F(Kit, BreakLoopEndsAnEndlessClip) {
  // Intro 50 ms, a 100 ms body repeated for ever, outro 50 ms.
  Bytes f = test_voc::header(0x0114);
  test_voc::new_sound(f, kRate, pattern(2205));
  test_voc::repeat_start(f, 0xFFFF);
  test_voc::new_sound(f, kRate, pattern(4410));
  test_voc::repeat_end(f);
  test_voc::new_sound(f, kRate, pattern(2205));
  // The passes of the body start at 50, 150 and 250 ms, and the break comes at 270. Mode 0 lets
  // the third pass finish at 350 ms, so the outro ends at 400; mode 1 leaves the body at once, so
  // it ends at 320.
  struct Case {
    Word mode;
    Micros ends_at;
  } cases[] = {{0, 50'000 + 300'000 + 50'000}, {1, 270'000 + 50'000}};
  start_driver();
  for (const Case& c : cases) {
    // Back to zero so that both cases can use the same absolute times.
    machine_.clock.set(0);
    ASSERT_EQ(CTVD_OUTPUT(open_clip(f)), 0);
    wait_until(270'000);  // in the third pass
    CTVD_BREAK_LOOP(c.mode);
    expect_clip_ends_at(c.ends_at);
    platform::dos_close_all();
  }
}

TEST_F(Kit, ClipsTheDriverCannotPlay) {
  start_driver();
  // A clip that turns out to be packed one second in.
  Bytes f = test_voc::header();
  test_voc::new_sound(f, kRate, pattern(44100));
  test_voc::sound(f, 131, pattern(100), 1);
  // Starting succeeds because the first block is playable; the error appears when the driver
  // reaches the second.
  ASSERT_EQ(CTVD_OUTPUT(open_clip(f)), 0);
  wait_until(1'000'000);
  EXPECT_EQ(CT_VOICE_STATUS, 0);
  EXPECT_EQ(CTVD_DRV_ERROR(), kCtvdBadData);

  EXPECT_EQ(CTVD_OUTPUT(open_clip(Bytes{'R', 'I', 'F', 'F', 0, 0}, "NOT.VOC")), kCtvdBadHeader);
  EXPECT_EQ(CTVD_DRV_ERROR(), kCtvdBadHeader);
  EXPECT_EQ(CT_VOICE_STATUS, 0);

  // No file was opened under this handle, so the read fails and the extended error gives the DOS
  // code 6, invalid handle.
  EXPECT_EQ(CTVD_OUTPUT(77), kCtvdReadFailed);
  EXPECT_EQ(CTVD_EXT_ERROR(), 6);

  CTVD_TERMINATE();
  EXPECT_EQ(CTVD_OUTPUT(open_clip(clip_of(pattern(10)))), kCtvdNotInitialised);
}

// The program sets the port and line variables before CTVD_INIT, which checks them against the
// card. A failed attempt does not prevent a later one with the right values.
TEST_F(Kit, DriverNeedsTheCardsPortAndLine) {
  CT_INT_NUM = 5;
  EXPECT_EQ(CTVD_INIT(4), kCtvdWrongInterrupt);
  CT_INT_NUM = 7;
  CT_IO_ADDX = 0x240;
  EXPECT_EQ(CTVD_INIT(4), kCtvdNoCard);
  CT_IO_ADDX = 0x220;
  EXPECT_EQ(CTVD_INIT(4), kCtvdOk);
}

TEST_F(Kit, CardIsFoundWhereBlasterSaysItIs) {
  // The first column is the check at the initial port 0x220, the second the scan's result; 6 means
  // found and 0 not. After a failed scan the port is left at 0x210 and the line reads 0.
  struct Case {
    const char* blaster;  // null: unset
    Word check_at_220, scan, port_after_scan, line;
  } cases[] = {
      {nullptr, 6, 6, 0x220, 7},
      {"A220 I7 D1 T3", 6, 6, 0x220, 7},
      {"A240 I5 D1 H5 P330 T6", 0, 6, 0x240, 5},
      {"a260 i2", 0, 6, 0x260, 2},
      {"A210 I3", 0, 6, 0x210, 3},
      {"T3 I5", 6, 6, 0x220, 5},
      {"A22Z I9", 6, 6, 0x220, 7},  // neither field parses: defaults
      {"A280 I7", 0, 0, 0x210, 0},  // a port no scan looks at
      {"none", 0, 0, 0x210, 0},
      {"NONE", 0, 0, 0x210, 0},
  };
  for (const Case& c : cases) {
    if (c.blaster != nullptr)
      ::setenv("BLASTER", c.blaster, 1);
    else
      ::unsetenv("BLASTER");
    // Rereads BLASTER and puts port and line back to 0x220 and 7, whatever the last case left
    // there.
    SBC_TP6_INIT();
    const char* what = c.blaster != nullptr ? c.blaster : "unset";
    EXPECT_EQ(CT_IO_ADDX, 0x220) << what;
    EXPECT_EQ(CT_INT_NUM, 7) << what;
    EXPECT_EQ(SBC_CHECK_CARD(), c.check_at_220) << what;
    // The order matters: the scan stores the port it found, and the line scan, DSP reset and
    // CTVD_INIT below work with that port.
    EXPECT_EQ(SBC_SCAN_CARD(), c.scan) << what;
    EXPECT_EQ(CT_IO_ADDX, c.port_after_scan) << what;
    EXPECT_EQ(SBC_SCAN_INT(), c.line) << what;
    EXPECT_EQ(SBC_DSP_RESET() == 0, c.scan != 0) << what;
    EXPECT_EQ(CTVD_INIT(4) == 0, c.scan != 0) << what;
    CTVD_TERMINATE();
  }
}

TEST_F(Kit, WithoutACardNothingIsThere) {
  ::setenv("BLASTER", "none", 1);
  // SetUp already initialised the kit with BLASTER unset, so it has to be done again for "none" to
  // count.
  SBC_TP6_INIT();
  EXPECT_EQ(SBC_CHECK_CARD(), 0);
  EXPECT_EQ(SBC_SCAN_INT(), 0);
  EXPECT_EQ(CTVD_INIT(4), kCtvdNoCard);
  EXPECT_EQ(CTVD_OUTPUT(open_clip(clip_of(pattern(10)))), kCtvdNotInitialised);
  EXPECT_EQ(CT_VOICE_STATUS, 0);
  const Byte instruments[16] = {1, 1, 0, 0, 0xF0, 0xF0, 0x77, 0x77};
  // Without a card the FM calls must still return normally, but none may reach the sink.
  SBFD_INIT();
  SBFD_INSTRUMENT(instruments);
  SBFD_PROGRAM_CHANGE(0, 0);
  SBFD_NOTE_ON(0, 60, 100);
  SBFD_NOTE_OFF(0, 60, 0);
  SBFD_MUSIC_OFF();
  SBFD_RESET();
  EXPECT_TRUE(sink_.events.empty());
}

TEST_F(Kit, EveryCallLeavesAKitLine) {
  const fs::path trace = dir_ / "trace.txt";
  std::string trace_error;
  ASSERT_TRUE(platform::trace_open(trace.string(), trace_error)) << trace_error;
  const Byte instruments[16] = {};
  // Trace lines carry whole milliseconds, so 2,500 microseconds is written as 2.
  machine_.clock.set(2'500);
  SBC_TP6_INIT();
  SBC_CHECK_CARD();
  SBC_SCAN_INT();
  CTVD_INIT(4);
  const Word h = open_clip(clip_of(pattern(10)));
  CTVD_OUTPUT(h);
  CTVD_OUTPUT(h);  // read to its end already: no header this time
  CTVD_SPEAKER(0);
  CTVD_BREAK_LOOP(1);
  CTVD_DRV_ERROR();
  SBFD_INSTRUMENT(instruments);
  SBFD_NOTE_ON(0, 67, 100);
  // Closed before reading so that the file is complete. The list is compared whole, so an extra
  // line fails as surely as a missing one.
  platform::trace_close();
  std::ifstream in(trace);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "2 KIT SBC_TP6_INIT", "2 KIT SBC_CHECK_CARD = 6", "2 KIT SBC_SCAN_INT = 7",
                       "2 KIT CTVD_INIT 4 = 0", "2 KIT CTVD_OUTPUT " + std::to_string(h) + " = 0",
                       "2 KIT CTVD_OUTPUT " + std::to_string(h) + " = 5", "2 KIT CTVD_SPEAKER 0",
                       "2 KIT CTVD_BREAK_LOOP 1", "2 KIT CTVD_DRV_ERROR = 5",
                       "2 KIT SBFD_INSTRUMENT", "2 KIT SBFD_NOTE_ON 0 67 100"}));
}

// --- FM ---------------------------------------------------------------------

struct Write {
  unsigned reg, value;
  bool operator==(const Write&) const = default;
};

// Drops events that are not register writes, such as the chip reset, and keeps the order of the
// rest.
std::vector<Write> writes(const CapturingSink& sink) {
  std::vector<Write> out;
  for (const SoundEvent& e : sink.of(Kind::kOplWrite)) out.push_back({e.reg, e.value});
  return out;
}

std::ostream& operator<<(std::ostream& os, const Write& w) {
  return os << std::hex << w.reg << "=" << w.value;
}

// The OPL2 pitch formula: fnum 580 in block 4 gives 580 * 49716 / 65536, about 440 Hz.
double hz_of(unsigned fnum, unsigned block) {
  return fnum * 49716.0 / std::exp2(20 - block);
}

TEST_F(Kit, FmInitResetsTheChipAndEnablesWaveSelect) {
  machine_.clock.set(777);
  SBFD_INIT();
  ASSERT_EQ(sink_.events.size(), 2u);
  EXPECT_EQ(sink_.events[0].kind, Kind::kOplReset);
  EXPECT_EQ(sink_.events[0].time, 777);
  EXPECT_EQ(writes(sink_), (std::vector<Write>{{0x01, 0x20}}));
}

TEST_F(Kit, FmProgramChangeLoadsTheRecordIntoTheChannelsOperators) {
  Byte table[3 * 16] = {};
  // Record 2 gets a different value in each byte, so a write shows which offset it came from; the
  // records before it stay zero, so a wrong index shows too.
  for (int i = 0; i < 16; ++i) table[2 * 16 + i] = static_cast<Byte>(0xA0 + i);
  SBFD_INSTRUMENT(table);
  // The chip's operator offsets run in groups of three channels, 8 apart, with the carrier 3 above
  // its modulator: channel 4 is the second of the second group, so 0x08 + 1 = 0x09 and 0x0C.
  struct Case {
    Byte channel;
    unsigned modulator, carrier;
  } cases[] = {{0, 0x00, 0x03}, {4, 0x09, 0x0C}, {8, 0x12, 0x15}};
  for (const Case& c : cases) {
    sink_.events.clear();
    SBFD_PROGRAM_CHANGE(c.channel, 2);
    const unsigned m = c.modulator, k = c.carrier;
    EXPECT_EQ(writes(sink_), (std::vector<Write>{{0x20 + m, 0xA0},
                                                 {0x20 + k, 0xA1},
                                                 {0x40 + m, 0xA2},
                                                 {0x40 + k, 0xA3},
                                                 {0x60 + m, 0xA4},
                                                 {0x60 + k, 0xA5},
                                                 {0x80 + m, 0xA6},
                                                 {0x80 + k, 0xA7},
                                                 {0xE0 + m, 0xA8},
                                                 {0xE0 + k, 0xA9},
                                                 {0xC0u + c.channel, 0xAA}}))
        << int{c.channel};
  }
}

TEST_F(Kit, FmNotesKeyOnAtTheirPitchAndOffOnlyForTheSameNote) {
  Byte table[16] = {};
  table[2] = 0x85;  // modulator: KSL 2, level 5
  table[3] = 0x42;  // carrier: KSL 1, level 2
  SBFD_RESET();
  SBFD_INSTRUMENT(table);
  SBFD_PROGRAM_CHANGE(3, 0);
  sink_.events.clear();

  SBFD_NOTE_ON(3, 69, 127);
  std::vector<Write> w = writes(sink_);
  ASSERT_EQ(w.size(), 3u);
  // Channel 3's carrier is operator 0x0B, hence register 0x4B. The modulator's level is not
  // written, since with FM connection it shapes the timbre and not the loudness.
  EXPECT_EQ(w[0], (Write{0x4B, 0x42}));  // full velocity: the instrument's own level
  EXPECT_EQ(w[1].reg, 0xA3u);
  EXPECT_EQ(w[2].reg, 0xB3u);
  EXPECT_NE(w[2].value & 0x20, 0u);
  // The low eight bits of fnum are in 0xA3 and the top two in 0xB3, below the three block bits and
  // the key-on bit 0x20. Fnum 580 in block 4 would be 0x44 and 0x32.
  const unsigned fnum = w[1].value | ((w[2].value & 3) << 8);
  const unsigned block = (w[2].value >> 2) & 7;
  EXPECT_NEAR(hz_of(fnum, block), 440.0, 1.0);

  sink_.events.clear();
  SBFD_NOTE_OFF(3, 70, 0);
  EXPECT_TRUE(writes(sink_).empty());
  SBFD_NOTE_OFF(3, 69, 0);
  // Key-off clears the key bit alone; keeping block and fnum lets the release fade at the note's
  // own pitch.
  EXPECT_EQ(writes(sink_), (std::vector<Write>{{0xB3, w[2].value & ~0x20u}}));

  sink_.events.clear();
  SBFD_NOTE_ON(3, 69, 64);  // half the amplitude: 6 dB, 8 steps of 0.75 dB
  // The level bits are attenuation, so a softer note has a larger number: 2 + 8 = 10, with the KSL
  // bits unchanged, gives 0x4A.
  EXPECT_EQ(writes(sink_).front(), (Write{0x4B, 0x42 + 8}));
  sink_.events.clear();
  SBFD_NOTE_ON(3, 69, 0);  // velocity 0 is a note-off
  EXPECT_EQ(writes(sink_), (std::vector<Write>{{0xB3, w[2].value & ~0x20u}}));
}

TEST(FmPitch, EveryNoteGetsTheClosestPitchTheChipHas) {
  for (int note = 0; note < 128; ++note) {
    const auto p = platform::FmDriver::pitch_of(static_cast<Byte>(note));
    const double want = 440.0 * std::exp2((note - 69) / 12.0);
    ASSERT_LE(p.fnum, 1023) << note;
    ASSERT_LE(p.block, 7) << note;
    // The highest pitch is 1023 in block 7, about 6208 Hz, so notes from 115 up are skipped here.
    // The range checks above still apply to them, as an oversized value would spill into other
    // register bits.
    if (hz_of(1023, 7) < want) continue;  // beyond the chip
    // The lowest block that reaches the note: the finest steps.
    if (p.block > 0) {
      // A smaller fnum could be doubled and still fit ten bits one block lower, with steps half as
      // wide.
      EXPECT_GE(p.fnum, 512) << note;
    }
    // The tolerance comes from the lowest notes, where block 0 cannot be refined: note 0 needs an
    // fnum of about 172.4, and half a step there is 0.29 percent.
    EXPECT_NEAR(hz_of(p.fnum, p.block) / want, 1.0, 0.003) << note;
  }
}

}  // namespace
