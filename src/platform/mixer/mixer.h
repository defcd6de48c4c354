// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sound the emulated PC makes: the PC speaker's square wave, the sound
// card's FM chip and its voice channel, rendered from SoundEvents into 16-bit
// mono samples at 44,100 Hz.
//
// Rendering is deterministic: the same events rendered to the same sample
// count give the same samples byte for byte, however the rendering is cut into
// calls. Sample n sounds at program time origin + n * 1,000,000 / 44,100 (µs,
// rounded down); an event takes effect at the first sample whose time is at or
// after the event's time, or at once when that sample is already rendered.
//
// Not thread-safe: a backend that pushes from the program thread and renders
// on an audio thread guards the mixer with its own lock.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/machine/audio.h"
#include "platform/sound_card/opl_channel.h"
#include "platform/sound_card/opl_emulator.h"
#include "platform/sound_card/voice_channel.h"

namespace platform {

class Mixer {
 public:
  static constexpr int kRateHz = 44100;
  static constexpr std::int32_t kSpeakerAmplitude = 6000;

  explicit Mixer(OplEmulator opl = kDefaultOplEmulator) : opl_(kRateHz, opl) {}

  // Program time of sample 0. Set it before rendering; moving it later shifts
  // the schedule of every event not yet applied.
  void set_origin(Micros origin) { origin_ = origin; }
  Micros origin() const { return origin_; }

  // Queues an event; events come in non-decreasing time order.
  void push(const SoundEvent& event);

  // Renders the next `frames` samples.
  void render(std::int16_t* out, std::size_t frames);
  // Appends every sample that sounds before `t` and is not rendered yet.
  void render_until(Micros t, std::vector<std::int16_t>& out);

  std::int64_t samples_rendered() const { return next_sample_; }
  Micros time_of_sample(std::int64_t index) const;
  Micros time_of_next_sample() const { return time_of_sample(next_sample_); }
  // Index of the first sample whose time is at or after `t`.
  std::int64_t sample_at_or_after(Micros t) const;

  // True while nothing sounds and nothing is queued: render() then only
  // writes zeros.
  bool silent() const;
  // True while the speaker, the voice or the FM chip sounds, queued events
  // aside.
  bool sounding() const;

 private:
  static constexpr std::size_t kChunkFrames = 512;

  void apply(const SoundEvent& event);
  void apply_due_events();
  void render_chunk(std::int16_t* out, std::size_t frames);
  void add_speaker(std::int32_t* mix, std::size_t frames);

  Micros origin_{0};
  std::int64_t next_sample_{0};
  std::deque<SoundEvent> pending_;

  // The speaker's square wave: phase in 1/kRateHz of a cycle, kept across
  // frequency changes so a new SOUND does not click.
  std::uint32_t speaker_hz_{0};
  std::uint32_t speaker_phase_{0};

  OplChannel opl_;
  VoiceChannel voice_{kRateHz};
  std::array<std::int32_t, kChunkFrames> mix_{};
};

}  // namespace platform
