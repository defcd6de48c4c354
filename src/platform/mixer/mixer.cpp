// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/mixer/mixer.h"

#include <algorithm>
#include <limits>

namespace platform {
namespace {

// Turns queued sound events into samples by cutting the output at the events: render() applies
// those that are due, fills samples up to the next one, and repeats. Position is kept as a sample
// index, next_sample_, and event times are converted to indexes before they are compared with it.
// The speaker, voice and FM chip keep their state between calls, so events must be applied in
// queue order.
constexpr std::int64_t kMicrosPerSecond = 1'000'000;
// A PC speaker driven above this only makes the cone twitch inaudibly; left
// in, the square wave would alias into audible garbage.
constexpr std::uint32_t kSpeakerMaxHz = 20'000;
constexpr auto kOutputHz = static_cast<std::uint32_t>(Mixer::kRateHz);

std::int16_t saturate(std::int32_t v) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(
      v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

Micros Mixer::time_of_sample(std::int64_t index) const {
  return origin_ + index * kMicrosPerSecond / kRateHz;
}

// Rounds up, to match the rounding down in time_of_sample(): with origin 0, sample 1 is at 22 µs
// and sample 2 at 45, so t = 22 gives 1 and t = 23 gives 2. Times before the origin give 0.
std::int64_t Mixer::sample_at_or_after(Micros t) const {
  const Micros d = t - origin_;
  if (d <= 0) return 0;
  return (d * kRateHz + kMicrosPerSecond - 1) / kMicrosPerSecond;
}

bool Mixer::sounding() const {
  return speaker_hz_ != 0 || voice_.active() || !opl_.silent();
}

bool Mixer::silent() const {
  return pending_.empty() && !sounding();
}

void Mixer::push(const SoundEvent& event) {
  pending_.push_back(event);
}

void Mixer::apply(const SoundEvent& event) {
  switch (event.kind) {
    case SoundEvent::Kind::kSpeakerOn:
      // Zero means off, so a tone above the limit also leaves sounding() false for the speaker.
      speaker_hz_ = event.freq_hz <= kSpeakerMaxHz ? event.freq_hz : 0;
      break;
    case SoundEvent::Kind::kSpeakerOff:
      speaker_hz_ = 0;
      break;
    case SoundEvent::Kind::kOplWrite:
      // One OPL2 on the card: the register index has no chip-select bit.
      opl_.write(static_cast<std::uint8_t>(event.reg & 0xFF), event.value);
      break;
    case SoundEvent::Kind::kOplReset:
      opl_.reset();
      break;
    case SoundEvent::Kind::kVoiceBlock:
      voice_.queue(event.samples, event.rate_hz);
      break;
    case SoundEvent::Kind::kVoiceStop:
      voice_.stop();
      break;
  }
}

void Mixer::apply_due_events() {
  while (!pending_.empty() && sample_at_or_after(pending_.front().time) <= next_sample_) {
    apply(pending_.front());
    pending_.pop_front();
  }
}

void Mixer::render(std::int16_t* out, std::size_t frames) {
  while (frames > 0) {
    apply_due_events();
    const bool quiet = !sounding();
    // Silence needs no mixing buffer, so it goes in one stretch up to the next event.
    std::size_t n = quiet ? frames : std::min(frames, kChunkFrames);
    if (!pending_.empty()) {
      // At least 1, since apply_due_events() has just removed every event at or before
      // next_sample_; the loop therefore always advances.
      const std::int64_t due = sample_at_or_after(pending_.front().time) - next_sample_;
      n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(n), due));
    }
    if (quiet)
      std::fill_n(out, n, std::int16_t{0});
    else
      render_chunk(out, n);
    out += n;
    frames -= n;
    next_sample_ += static_cast<std::int64_t>(n);
  }
}

void Mixer::render_until(Micros t, std::vector<std::int16_t>& out) {
  const std::int64_t end = sample_at_or_after(t);
  if (end <= next_sample_) return;
  const std::size_t old_size = out.size();
  out.resize(old_size + static_cast<std::size_t>(end - next_sample_));
  render(out.data() + old_size, out.size() - old_size);
}

void Mixer::add_speaker(std::int32_t* mix, std::size_t frames) {
  if (speaker_hz_ == 0) return;
  for (std::size_t i = 0; i < frames; ++i) {
    mix[i] += speaker_phase_ < kOutputHz / 2 ? kSpeakerAmplitude : -kSpeakerAmplitude;
    speaker_phase_ += speaker_hz_;
    // One subtraction is enough because the step is at most 20,000, below 44,100. At 441 Hz a
    // cycle takes 100 samples, 50 high and then 50 low.
    if (speaker_phase_ >= kOutputHz) speaker_phase_ -= kOutputHz;
  }
}

void Mixer::render_chunk(std::int16_t* out, std::size_t frames) {
  // The buffer holds kChunkFrames samples, so callers must not pass more. Clipping waits until all
  // sources are summed in 32 bits.
  std::fill_n(mix_.begin(), frames, 0);
  add_speaker(mix_.data(), frames);
  voice_.add_to(mix_.data(), frames);
  opl_.add_to(mix_.data(), frames);
  for (std::size_t i = 0; i < frames; ++i) out[i] = saturate(mix_[i]);
}

}  // namespace platform
