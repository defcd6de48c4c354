#include "voice_channel.h"

#include <utility>

namespace platform {
namespace {

// 8-bit unsigned PCM centred on 128, at full 16-bit scale.
std::int32_t centred(std::uint8_t sample) { return (static_cast<std::int32_t>(sample) - 128) * 256; }

}  // namespace

void VoiceChannel::queue(std::shared_ptr<const std::vector<std::uint8_t>> samples,
                         std::uint32_t rate_hz) {
  // No card plays faster than 1 MHz; the bound also keeps phase_ from overflowing.
  if (samples == nullptr || samples->empty() || rate_hz == 0 || rate_hz > kMaxRateHz) return;
  if (blocks_.empty()) {
    // A fresh start glides from whatever the channel last played, so a clip
    // continued after a short gap does not click.
    position_ = 0;
    phase_ = 0;
    current_ = centred(samples->front());
  }
  blocks_.push_back(Block{std::move(samples), rate_hz});
}

void VoiceChannel::stop() {
  blocks_.clear();
  position_ = 0;
  phase_ = 0;
  previous_ = 0;
  current_ = 0;
}

void VoiceChannel::advance_source() {
  previous_ = current_;
  if (++position_ == blocks_.front().samples->size()) {
    blocks_.pop_front();
    position_ = 0;
    if (blocks_.empty()) {
      phase_ = 0;
      return;
    }
  }
  current_ = centred((*blocks_.front().samples)[position_]);
}

void VoiceChannel::add_to(std::int32_t* mix, std::size_t frames) {
  for (std::size_t i = 0; i < frames && !blocks_.empty(); ++i) {
    const std::int64_t delta = current_ - previous_;
    mix[i] += previous_ + static_cast<std::int32_t>(delta * phase_ / output_rate_hz_);
    phase_ += blocks_.front().rate_hz;
    while (phase_ >= output_rate_hz_ && !blocks_.empty()) {
      phase_ -= output_rate_hz_;
      advance_source();
    }
  }
}

}  // namespace platform
