// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Sound events: everything that makes sound, stamped with the program time at
// which it happens. The program thread produces them; a sink turns them into
// samples (a WAV file headless, the audio device in a window). Events arrive
// in non-decreasing time order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/machine/time.h"

namespace platform {

struct SoundEvent {
  enum class Kind : std::uint8_t {
    kSpeakerOn,  // square wave at freq_hz
    kSpeakerOff,
    kOplWrite,  // reg, value to the FM chip
    kOplReset,  // FM chip back to its power-on state
    // Samples (8-bit unsigned PCM) at rate_hz, queued at `time`: they sound
    // from then, or right after the voice samples still queued, like DMA.
    kVoiceBlock,
    kVoiceStop,  // drop every voice sample not yet sounded
  };
  Kind kind{Kind::kSpeakerOff};
  Micros time{0};
  std::uint32_t freq_hz{0};
  std::uint16_t reg{0};
  std::uint8_t value{0};
  std::uint32_t rate_hz{0};
  std::shared_ptr<const std::vector<std::uint8_t>> samples;
};

// Contract: submit() is called on the program thread only, with times that
// never go backwards. An implementation may render at once (headless) or hand
// the event to an audio thread (window); it never blocks for long.
class AudioSink {
 public:
  virtual ~AudioSink() = default;
  virtual void submit(const SoundEvent& event) = 0;
  // While a background device plays (a tune on the timer tick, see
  // TimedDevice::background), the machine may step it late, several steps in
  // one wake, with each step's events stamped with the time it was due. The
  // sink then renders that much further behind program time, so the late
  // events still sound at their times. Returns how late the machine may step
  // it: 0 where sound is rendered on program time itself (headless).
  virtual Micros allow_late(bool /*background*/) { return 0; }
  // The run ends at `end`: render everything up to it and stop.
  virtual void finish(Micros end) = 0;
};

}  // namespace platform
