// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer: when events take effect, what each source sounds like, and that
// the output does not depend on how rendering is cut into calls.
#include "platform/mixer/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using platform::Micros;
using platform::Mixer;
using platform::SoundEvent;
using Kind = SoundEvent::Kind;
using Samples = std::vector<std::int16_t>;

SoundEvent speaker(Micros t, std::uint32_t hz) {
  SoundEvent e;
  e.kind = hz == 0 ? Kind::kSpeakerOff : Kind::kSpeakerOn;
  e.time = t;
  e.freq_hz = hz;
  return e;
}

SoundEvent opl(Micros t, std::uint16_t reg, std::uint8_t value) {
  SoundEvent e;
  e.kind = Kind::kOplWrite;
  e.time = t;
  e.reg = reg;
  e.value = value;
  return e;
}

SoundEvent voice(Micros t, std::uint32_t rate_hz, std::vector<std::uint8_t> samples) {
  SoundEvent e;
  e.kind = Kind::kVoiceBlock;
  e.time = t;
  e.rate_hz = rate_hz;
  e.samples = std::make_shared<const std::vector<std::uint8_t>>(std::move(samples));
  return e;
}

SoundEvent simple(Kind kind, Micros t) {
  SoundEvent e;
  e.kind = kind;
  e.time = t;
  return e;
}

// A held organ-like note on channel 0: instant attack, full sustain, a release
// that dies within a few hundred milliseconds.
std::vector<SoundEvent> fm_note(Micros on, Micros off, int channel = 0) {
  const int slots[] = {0, 1, 2, 8, 9, 10, 16, 17, 18};
  const auto m = static_cast<std::uint16_t>(slots[channel]);
  const auto c = static_cast<std::uint16_t>(m + 3);
  const auto ch = static_cast<std::uint16_t>(channel);
  return {opl(on, 0x20 + m, 0x01),  opl(on, 0x20 + c, 0x01),  opl(on, 0x40 + m, 0x10),
          opl(on, 0x40 + c, 0x00),  opl(on, 0x60 + m, 0xF0),  opl(on, 0x60 + c, 0xF0),
          opl(on, 0x80 + m, 0x07),  opl(on, 0x80 + c, 0x07),  opl(on, 0xA0 + ch, 0x98),
          opl(on, 0xB0 + ch, 0x31), opl(off, 0xB0 + ch, 0x11)};
}

// A bit of everything, overlapping, including a chip that falls silent.
std::vector<SoundEvent> busy_script() {
  std::vector<SoundEvent> s = fm_note(10'000, 150'000);
  s.push_back(speaker(20'000, 440));
  s.push_back(speaker(33'333, 523));
  s.push_back(voice(40'000, 11025, std::vector<std::uint8_t>(300, 200)));
  s.push_back(voice(50'000, 8000, std::vector<std::uint8_t>(100, 30)));
  s.push_back(speaker(70'001, 0));
  s.push_back(simple(Kind::kVoiceStop, 75'000));
  std::vector<SoundEvent> late = fm_note(900'000, 950'000);
  s.insert(s.end(), late.begin(), late.end());
  std::stable_sort(s.begin(), s.end(), [](auto& a, auto& b) { return a.time < b.time; });
  return s;
}

Samples render_all(const std::vector<SoundEvent>& events, std::size_t frames) {
  Mixer m;
  for (const SoundEvent& e : events) m.push(e);
  Samples out(frames);
  m.render(out.data(), frames);
  return out;
}

std::size_t first_nonzero(const Samples& s) {
  return static_cast<std::size_t>(std::find_if(s.begin(), s.end(), [](auto v) { return v != 0; }) -
                                  s.begin());
}

TEST(Mixer, SampleTimesAndEventTimesAgree) {
  Mixer m;
  m.set_origin(1'000);
  struct Case {
    Micros t;
    std::int64_t index;
  } cases[] = {{-5'000, 0}, {1'000, 0}, {1'001, 1}, {1'022, 1}, {1'023, 2}, {1'001'000, 44100}};
  for (const Case& c : cases) {
    EXPECT_EQ(m.sample_at_or_after(c.t), c.index) << c.t;
    // The sample found is the first at or after t.
    if (c.index > 0) {
      EXPECT_GE(m.time_of_sample(c.index), c.t);
      EXPECT_LT(m.time_of_sample(c.index - 1), c.t);
    }
  }
}

TEST(Mixer, EventTakesEffectAtTheFirstSampleAtOrAfterItsTime) {
  for (Micros t : {Micros{0}, Micros{1}, Micros{22'676}, Micros{22'677}, Micros{500'000}}) {
    Mixer m;
    m.push(speaker(t, 1000));
    Samples out(30'000);
    m.render(out.data(), out.size());
    EXPECT_EQ(static_cast<std::int64_t>(first_nonzero(out)), m.sample_at_or_after(t)) << t;
  }
}

TEST(Mixer, EventAlreadyPastTakesEffectAtOnce) {
  Mixer m;
  Samples out(1000);
  m.render(out.data(), out.size());
  m.push(speaker(1'000, 1000));  // sample 45 is long rendered
  m.render(out.data(), out.size());
  EXPECT_EQ(out[0], Mixer::kSpeakerAmplitude);
}

TEST(Mixer, OutputDoesNotDependOnHowRenderingIsCut) {
  const std::vector<SoundEvent> script = busy_script();
  const std::size_t total = 60'000;
  const Samples whole = render_all(script, total);

  // Odd-sized pieces (up to 1013), events pushed only just before they are due.
  Mixer m;
  Samples pieces;
  std::size_t next_event = 0;
  std::size_t piece = 1;
  while (pieces.size() < total) {
    while (next_event < script.size() && m.sample_at_or_after(script[next_event].time) <=
                                             static_cast<std::int64_t>(pieces.size()) + 1100)
      m.push(script[next_event++]);
    const std::size_t n = std::min(total - pieces.size(), piece);
    const std::size_t old = pieces.size();
    pieces.resize(old + n);
    m.render(pieces.data() + old, n);
    piece = piece * 7 % 1013 + 1;
  }
  EXPECT_EQ(pieces, whole);

  // The headless way: render up to each event, then push it.
  Mixer h;
  Samples by_event;
  for (const SoundEvent& e : script) {
    h.render_until(e.time, by_event);
    h.push(e);
  }
  h.render_until(h.time_of_sample(total), by_event);
  EXPECT_EQ(by_event, whole);
}

TEST(Mixer, SpeakerIsASquareWaveAtItsFrequency) {
  const Samples out = render_all({speaker(0, 1000)}, Mixer::kRateHz);
  int flips = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    ASSERT_EQ(std::abs(out[i]), Mixer::kSpeakerAmplitude) << i;
    if (i > 0 && out[i] != out[i - 1]) ++flips;
  }
  EXPECT_NEAR(flips, 2 * 1000, 1);
}

TEST(Mixer, SpeakerKeepsItsPhaseWhenSoundIsGivenAgain) {
  // A program that calls SOUND with the same pitch in a loop must not click.
  const Samples once = render_all({speaker(0, 700)}, 10'000);
  const Samples again =
      render_all({speaker(0, 700), speaker(3'210, 700), speaker(91'777, 700)}, 10'000);
  EXPECT_EQ(again, once);
}

TEST(Mixer, SpeakerOffIsSilence) {
  const Samples out = render_all({speaker(0, 1000), speaker(10'000, 0)}, 4410);
  EXPECT_TRUE(std::all_of(out.begin() + 441, out.end(), [](auto v) { return v == 0; }));
}

TEST(Mixer, VoiceAtTheOutputRatePlaysItsSamplesAsTheyAre) {
  const Samples out = render_all({voice(0, 44100, {128, 255, 0, 129})}, 6);
  EXPECT_EQ(out, (Samples{0, 127 * 256, -128 * 256, 256, 0, 0}));
}

TEST(Mixer, VoiceAtAQuarterRateLastsFourTimesAsLongAndGlides) {
  const Samples out = render_all({voice(0, 11025, {128, 160, 160})}, 14);
  EXPECT_EQ(out,
            (Samples{0, 2048, 4096, 6144, 8192, 8192, 8192, 8192, 8192, 8192, 8192, 8192, 0, 0}));
}

TEST(Mixer, VoiceBlocksHandedOverAheadPlayWithoutSeams) {
  // The same clip as one block, and as blocks queued while earlier ones play.
  std::vector<std::uint8_t> clip(1500);
  for (std::size_t i = 0; i < clip.size(); ++i) clip[i] = static_cast<std::uint8_t>(i * 37);
  const Samples one = render_all({voice(0, 11025, clip)}, 7000);

  std::vector<SoundEvent> blocks;
  for (std::size_t at = 0, k = 0; at < clip.size(); at += 100, ++k) {
    std::vector<std::uint8_t> part(clip.begin() + at,
                                   clip.begin() + std::min(at + 100, clip.size()));
    blocks.push_back(
        voice(static_cast<Micros>(k) * 5'000, 11025, part));  // 9 ms of sound every 5 ms
  }
  EXPECT_EQ(render_all(blocks, 7000), one);
}

TEST(Mixer, VoiceStopDropsWhatHasNotSounded) {
  const Samples out = render_all(
      {voice(0, 44100, std::vector<std::uint8_t>(1000, 255)), simple(Kind::kVoiceStop, 10'000)},
      1000);
  EXPECT_EQ(out[440], 127 * 256);
  EXPECT_EQ(first_nonzero(Samples(out.begin() + 441, out.end())), 1000u - 441);
}

TEST(Mixer, SourcesAddAndSaturate) {
  const Samples out = render_all(
      {voice(0, 44100, std::vector<std::uint8_t>(100, 255)), speaker(0, 441), voice(0, 44100, {})},
      100);
  // 32512 + 6000 clips to the top; 32512 - 6000 does not.
  EXPECT_EQ(*std::max_element(out.begin(), out.end()), 32767);
  EXPECT_EQ(*std::min_element(out.begin(), out.end()), 32512 - Mixer::kSpeakerAmplitude);
}

TEST(Mixer, FmChordSoundsAndTheChipFallsSilentAfterItsRelease) {
  Mixer m;
  EXPECT_TRUE(m.silent());
  // All nine channels: each leaves a small residue when it has decayed.
  std::vector<SoundEvent> chord;
  for (int ch = 0; ch < 9; ++ch) {
    std::vector<SoundEvent> note = fm_note(0, 200'000, ch);
    chord.insert(chord.end(), note.begin(), note.end() - 1);
  }
  for (int ch = 0; ch < 9; ++ch) chord.push_back(fm_note(0, 200'000, ch).back());
  for (const SoundEvent& e : chord) m.push(e);
  Samples out;
  m.render_until(100'000, out);
  EXPECT_GT(*std::max_element(out.begin(), out.end()), 2000);
  EXPECT_FALSE(m.silent());
  m.render_until(3'000'000, out);
  EXPECT_TRUE(m.silent());
  EXPECT_TRUE(std::all_of(out.end() - 1000, out.end(), [](auto v) { return v == 0; }));
}

TEST(Mixer, FmResetSilencesTheChipAtOnce) {
  std::vector<SoundEvent> script = fm_note(0, 1'000'000);
  script.insert(script.end() - 1, simple(Kind::kOplReset, 50'000));  // before the key-off
  const Samples out = render_all(script, 4410);
  EXPECT_GT(*std::max_element(out.begin(), out.begin() + 2205), 2000);
  EXPECT_TRUE(std::all_of(out.begin() + 2205, out.end(), [](auto v) { return v == 0; }));
}

TEST(Mixer, FmInstrumentSetWhileTheChipIsSilentIsKept) {
  // The instrument goes in during silence; only the key-on comes later.
  std::vector<SoundEvent> note = fm_note(0, 2'000'000);
  for (SoundEvent& e : note) {
    if (e.reg == 0xB0) e.time += 500'000;
  }
  const Samples out = render_all(note, 30'000);
  EXPECT_GT(*std::max_element(out.begin() + 22'051, out.end()), 2000);
  // The note starts with its key-on, not after the writes queued in silence.
  const std::size_t key_on = 22'050;
  const auto onset =
      std::find_if(out.begin() + key_on, out.end(), [](auto v) { return std::abs(v) > 1; });
  EXPECT_LE(onset - (out.begin() + key_on), 10);
}

}  // namespace
