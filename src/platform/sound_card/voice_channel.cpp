// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/sound_card/voice_channel.h"

#include <utility>

namespace platform {
namespace {

// 8-bit unsigned PCM centred on 128, at full 16-bit scale.
std::int32_t centred(std::uint8_t sample) {
  return (static_cast<std::int32_t>(sample) - 128) * 256;
}

}  // namespace

void VoiceChannel::queue(std::shared_ptr<const std::vector<std::uint8_t>> samples,
                         std::uint32_t rate_hz) {
  // No card plays faster than 1 MHz; the bound also keeps phase_ from overflowing.
  if (samples == nullptr || samples->empty() || rate_hz == 0 || rate_hz > kMaxRateHz) return;
  if (blocks_.empty()) {
    position_ = 0;
    phase_ = 0;
  }
  blocks_.push_back(Block{std::move(samples), rate_hz});
}

void VoiceChannel::stop() {
  blocks_.clear();
  position_ = 0;
  phase_ = 0;
}

// The sample after the current one, to glide towards: from the next block when
// it is already queued, else the current one held (the end of the sound).
std::int32_t VoiceChannel::following() const {
  const Block& b = blocks_.front();
  if (position_ + 1 < b.samples->size()) return centred((*b.samples)[position_ + 1]);
  if (blocks_.size() > 1) return centred(blocks_[1].samples->front());
  return centred((*b.samples)[position_]);
}

void VoiceChannel::advance_source() {
  if (++position_ == blocks_.front().samples->size()) {
    blocks_.pop_front();
    position_ = 0;
    if (blocks_.empty()) phase_ = 0;
  }
}

void VoiceChannel::add_to(std::int32_t* mix, std::size_t frames) {
  for (std::size_t i = 0; i < frames && !blocks_.empty(); ++i) {
    const std::int32_t current = centred((*blocks_.front().samples)[position_]);
    const std::int64_t delta = phase_ == 0 ? 0 : following() - current;
    mix[i] += current + static_cast<std::int32_t>(delta * phase_ / output_rate_hz_);
    phase_ += blocks_.front().rate_hz;
    while (phase_ >= output_rate_hz_ && !blocks_.empty()) {
      phase_ -= output_rate_hz_;
      advance_source();
    }
  }
}

}  // namespace platform
