// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in tune and instrument bank hold what the sequencer relies on:
// voices that loop together, a melody in the speaker's octave, and the
// tune's four instruments byte for byte among distinct FM voices.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "sound/real48.h"
#include "sound/umusic_state.h"

namespace {

// Unpacks TITLE_TUNE from its raw bytes into one event list per voice and checks those lists, then
// checks INSTRUMENT_BANK record by record. Each tune test unpacks the table afresh, so the tests
// share no state. In every list the first three events are the commands for program, transpose and
// velocity, so the note checks start at index 3. A note lasts one tick more than its param.
struct Voice {
  std::vector<MusicEvent> events;
};

std::vector<Voice> voices_of_title_tune() {
  const Byte* t = TITLE_TUNE;
  std::vector<Voice> voices(t[0]);
  // The voice count takes one byte, the tempo factor six, and each voice's event count two, low
  // byte first. With four voices the events therefore start at 7 + 8 = 15.
  std::size_t at = 7 + 2 * voices.size();
  for (std::size_t v = 0; v < voices.size(); ++v) {
    const std::size_t count = t[7 + 2 * v] | (t[8 + 2 * v] << 8);
    // The offset runs on from voice to voice, because the event lists lie back to back with
    // nothing between them.
    for (std::size_t i = 0; i < count; ++i, at += 2)
      voices[v].events.push_back(MusicEvent{t[at], t[at + 1]});
  }
  // The counts must use up the table exactly: 15 + 2 * (80 + 3 * 35) = 385 bytes.
  EXPECT_EQ(at, kTitleTuneSize);
  return voices;
}

std::vector<Byte> run_notes(std::initializer_list<std::pair<Byte, int>> runs) {
  std::vector<Byte> notes;
  for (auto [note, count] : runs) notes.insert(notes.end(), count, note);
  return notes;
}

TEST(TitleTune, LayoutAndVoices) {
  EXPECT_EQ(DECODE_REAL48(TITLE_TUNE + 1), 2.0);
  auto voices = voices_of_title_tune();
  ASSERT_EQ(voices.size(), 4u);
  struct Expected {
    std::size_t events;
    Byte program, velocity;
  } expected[] = {{80, 0, 96}, {35, 10, 112}, {35, 2, 80}, {35, 39, 48}};
  for (std::size_t v = 0; v < 4; ++v) {
    const auto& e = voices[v].events;
    ASSERT_EQ(e.size(), expected[v].events) << v;
    EXPECT_EQ(e[0].code, 0xFD);
    EXPECT_EQ(e[0].param, expected[v].program);
    EXPECT_EQ(e[1].code, 0xF9);
    EXPECT_EQ(e[1].param, 12);
    EXPECT_EQ(e[2].code, 0xFE);
    EXPECT_EQ(e[2].param, expected[v].velocity);
    int ticks = 0;
    for (std::size_t i = 3; i < e.size(); ++i) {
      EXPECT_LE(e[i].code, 0x7F) << "voice " << v << " event " << i;  // notes only
      ticks += e[i].param + 1;
    }
    // Voices with unequal totals would drift apart at the loop. An accompaniment voice has 32
    // notes of 24 ticks, which makes 768.
    EXPECT_EQ(ticks, 768) << v;
  }
}

TEST(TitleTune, MelodyStaysInItsOctaveAndRhythm) {
  // The list is copied because the vector it comes from is a temporary; a reference into it would
  // dangle.
  const auto melody = voices_of_title_tune()[0].events;
  const std::pair<Byte, Byte> opening[] = {{55, 23}, {55, 23}, {55, 7}, {52, 7}, {60, 7}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(melody[3 + i].code, opening[i].first) << i;
    EXPECT_EQ(melody[3 + i].param, opening[i].second) << i;
  }
  for (std::size_t i = 3; i < melody.size(); ++i) {
    // These are codes before the transpose of 12, so 48 to 60 sound as notes 60 to 72.
    EXPECT_GE(melody[i].code, 48) << i;
    EXPECT_LE(melody[i].code, 60) << i;
    EXPECT_TRUE(melody[i].param == 7 || melody[i].param == 15 || melody[i].param == 23) << i;
  }
}

TEST(TitleTune, AccompanimentAlternatesTwoChords) {
  const auto voices = voices_of_title_tune();
  const std::pair<Byte, Byte> chord_notes[] = {{55, 59}, {48, 53}, {52, 55}};
  for (std::size_t v = 1; v < 4; ++v) {
    auto [a, b] = chord_notes[v - 1];
    // The runs add up to 32 notes, a voice's 35 events less its three commands.
    auto expected =
        run_notes({{a, 4}, {b, 4}, {a, 4}, {b, 2}, {a, 6}, {b, 4}, {a, 4}, {b, 2}, {a, 2}});
    std::vector<Byte> notes;
    for (std::size_t i = 3; i < voices[v].events.size(); ++i) {
      notes.push_back(voices[v].events[i].code);
      EXPECT_EQ(voices[v].events[i].param, 23);
    }
    EXPECT_EQ(notes, expected) << v;
  }
}

TEST(InstrumentBank, TuneInstrumentsExactOthersDistinctVoices) {
  const struct {
    int program;
    Byte bytes[11];
  } given[] = {
      {0, {0x21, 0x11, 0x4C, 0x00, 0xF1, 0xF2, 0x63, 0x72, 0x00, 0x00, 0x04}},
      {2, {0x72, 0x62, 0x1C, 0x05, 0x51, 0x52, 0x03, 0x13, 0x00, 0x00, 0x0E}},
      {10, {0xE1, 0x61, 0x27, 0x80, 0x53, 0x53, 0x8A, 0x57, 0x00, 0x00, 0x04}},
      {39, {0x41, 0x11, 0x8E, 0x00, 0x63, 0x31, 0x01, 0x74, 0x00, 0x00, 0x08}},
  };
  for (const auto& g : given) {
    const Byte* record = INSTRUMENT_BANK + g.program * kInstrumentRecordSize;
    EXPECT_TRUE(std::equal(g.bytes, g.bytes + 11, record)) << g.program;
  }
  std::set<std::vector<Byte>> seen;
  for (std::size_t p = 0; p < kInstrumentCount; ++p) {
    const Byte* record = INSTRUMENT_BANK + p * kInstrumentRecordSize;
    EXPECT_TRUE(seen.insert(std::vector<Byte>(record, record + 11)).second) << "copy at " << p;
    EXPECT_TRUE(std::all_of(record + 11, record + 16, [](Byte b) { return b == 0; })) << p;
    // A voice is heard: its carrier attacks and is not attenuated to nothing.
    EXPECT_NE(record[5] >> 4, 0) << p;
    // The mask drops the top two bits, which are not part of the level: program 10 has 0x80 here,
    // which is level 0. A higher level is quieter.
    EXPECT_LT(record[3] & 0x3F, 0x20) << p;
  }
}

}  // namespace
