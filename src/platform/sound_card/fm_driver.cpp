// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/sound_card/fm_driver.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// The modulator of melodic channel n; its carrier is 3 operator slots on.
constexpr std::array<std::uint8_t, FmDriver::kChannels> kModulatorSlot = {0,  1,  2,  8, 9,
                                                                          10, 16, 17, 18};
constexpr std::uint8_t kCarrierOffset = 3;
constexpr double kChipClockHz = 49716.0;  // the OPL2's sample rate (3.579545 MHz / 72)
constexpr std::uint8_t kWaveSelectEnable = 0x20;
constexpr std::uint8_t kKeyOn = 0x20;
constexpr int kMaxLevel = 0x3F;  // total level: attenuation in 0.75 dB steps
constexpr Byte kFullVelocity = 127;

// Extra attenuation, in total-level steps, for a note struck at `velocity`.
int velocity_attenuation(Byte velocity) {
  // `velocity` must not be 0; note_on turns that into a note-off before it gets here. At 64 the
  // ratio 127/64 is 5.95 dB, which rounds to 8 steps; at 127 it is none.
  const double db = 20.0 * std::log10(static_cast<double>(kFullVelocity) / velocity);
  return static_cast<int>(std::lround(db / 0.75));
}

// The top two bits (key scaling) pass through unchanged. Only the low six are raised, and they
// stop at 0x3F so that they cannot spill into the top two: level 0x4A with 8 extra steps gives
// 0x52.
std::uint8_t attenuated(Byte level, int extra) {
  const int total = std::min(kMaxLevel, (level & kMaxLevel) + extra);
  return static_cast<std::uint8_t>((level & 0xC0) | total);
}

void submit(const SoundEvent& event) {
  // With no sink the event is dropped, while the driver's own channel state still moves on.
  if (AudioSink* sink = machine().audio) sink->submit(event);
}

}  // namespace

FmDriver::Pitch FmDriver::pitch_of(Byte note) {
  const double hz = 440.0 * std::exp2((static_cast<int>(note) - 69) / 12.0);
  // The lowest block that reaches the note keeps the most F-number precision.
  for (std::uint8_t block = 0; block < 8; ++block) {
    // For A4 blocks 0 to 3 give 9280, 4640, 2320 and 1160, too big for ten bits; block 4 gives 580
    // and is taken.
    const long fnum = std::lround(hz * std::exp2(20 - block) / kChipClockHz);
    if (fnum <= 1023) return Pitch{static_cast<std::uint16_t>(fnum), block};
  }
  // Notes from 115 up end here: 115 would need 1033 even in block 7.
  return Pitch{1023, 7};  // above the chip's range: its highest pitch
}

void FmDriver::write(std::uint8_t reg, std::uint8_t value, Micros now) {
  SoundEvent e;
  e.kind = SoundEvent::Kind::kOplWrite;
  e.time = now;
  e.reg = reg;
  e.value = value;
  submit(e);
}

void FmDriver::key(int channel, bool down, Micros now) {
  const Pitch& p = channels_[channel].pitch;
  // A key-off repeats the block and the F-number's top two bits, so the note keeps its pitch while
  // it releases. F-number 580 (0x244) in block 4 gives 0x32 for down and 0x12 for up.
  const auto b0 = static_cast<std::uint8_t>((down ? kKeyOn : 0) | (p.block << 2) | (p.fnum >> 8));
  write(static_cast<std::uint8_t>(0xB0 + channel), b0, now);
}

void FmDriver::init(Micros now) {
  SoundEvent e;
  e.kind = SoundEvent::Kind::kOplReset;
  e.time = now;
  submit(e);
  write(0x01, kWaveSelectEnable, now);
  channels_ = {};
}

void FmDriver::program_change(Byte channel, Byte program, Micros now) {
  if (channel >= kChannels || instruments_ == nullptr) return;
  Channel& ch = channels_[channel];
  // The copy keeps the instrument's own levels at hand for note_on to scale. The table must hold a
  // record for `program`, as the number is used as it comes.
  std::copy_n(instruments_ + program * kRecordBytes, kRecordBytes, ch.record.begin());
  const std::uint8_t mod = kModulatorSlot[channel];
  const auto car = static_cast<std::uint8_t>(mod + kCarrierOffset);
  const std::array<std::uint8_t, 5> bases = {0x20, 0x40, 0x60, 0x80, 0xE0};
  for (std::size_t i = 0; i < bases.size(); ++i) {
    // Channel 4 has its modulator at slot 9 and its carrier at 12, so record bytes 0 and 1 go to
    // 0x29 and 0x2C, bytes 2 and 3 to 0x49 and 0x4C.
    write(static_cast<std::uint8_t>(bases[i] + mod), ch.record[2 * i], now);
    write(static_cast<std::uint8_t>(bases[i] + car), ch.record[2 * i + 1], now);
  }
  write(static_cast<std::uint8_t>(0xC0 + channel), ch.record[10], now);
}

void FmDriver::note_on(Byte channel, Byte note, Byte velocity, Micros now) {
  if (channel >= kChannels) return;
  if (velocity == 0) {
    note_off(channel, note, now);
    return;
  }
  Channel& ch = channels_[channel];
  // Lift a sounding note first so the new one starts its envelope afresh.
  if (ch.note >= 0) key(channel, false, now);
  const int extra = velocity_attenuation(std::min(velocity, kFullVelocity));
  const std::uint8_t mod = kModulatorSlot[channel];
  // Scaled from the record rather than from the last value written, so attenuation does not build
  // up from note to note.
  write(static_cast<std::uint8_t>(0x40 + mod + kCarrierOffset), attenuated(ch.record[3], extra),
        now);
  if ((ch.record[10] & 0x01) != 0)
    write(static_cast<std::uint8_t>(0x40 + mod), attenuated(ch.record[2], extra), now);
  ch.pitch = pitch_of(note);
  ch.note = note;
  // The low eight bits go out before key() sends the high ones together with the key-on bit, so
  // the pitch is complete when the envelope starts.
  write(static_cast<std::uint8_t>(0xA0 + channel), static_cast<std::uint8_t>(ch.pitch.fnum & 0xFF),
        now);
  key(channel, true, now);
}

void FmDriver::note_off(Byte channel, Byte note, Micros now) {
  // A late note-off must not cut the note that replaced its own: with 60 and then 64 struck on a
  // channel, the off for 60 does nothing.
  if (channel >= kChannels || channels_[channel].note != note) return;
  channels_[channel].note = -1;
  key(channel, false, now);
}

void FmDriver::all_notes_off(Micros now) {
  for (int c = 0; c < kChannels; ++c) {
    channels_[c].note = -1;
    key(c, false, now);
  }
}

}  // namespace platform
