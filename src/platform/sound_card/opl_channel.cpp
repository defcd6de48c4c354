// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/sound_card/opl_channel.h"

#include <algorithm>

namespace platform {
namespace {

// Nuked queues register writes and applies them two of its own samples apart,
// as the real chip needs time between writes. While the chip is not clocked,
// each write is given those two samples at once, so a program change
// made during silence is in place before the next key-on rather than trickling
// in after it.
constexpr int kWriteSettleFrames = 2;

}  // namespace

OplChannel::OplChannel(int rate_hz, OplEmulator emulator)
    : chip_(make_opl_chip(emulator, rate_hz)) {}

void OplChannel::write(std::uint8_t reg, std::uint8_t value) {
  chip_->write(reg, value);
  if (reg >= 0xB0 && reg <= 0xB8) {
    const auto bit = static_cast<std::uint16_t>(1u << (reg - 0xB0));
    key_down_bits_ = (value & 0x20) != 0 ? key_down_bits_ | bit : key_down_bits_ & ~bit;
  } else if (reg == 0xBD) {
    rhythm_keys_ = (value & 0x20) != 0 && (value & 0x1F) != 0;
  }

  if (any_key_down()) {
    if (silent_) {
      silent_ = false;
      quiet_frames_ = 0;
    }
    return;
  }
  // The last key went up on a chip that was already quiet: nothing can sound
  // any more until the next key-on.
  if (quiet_frames_ >= kQuietFrames) silent_ = true;
  if (silent_) chip_->render(scratch_.data(), kWriteSettleFrames);
}

void OplChannel::reset() {
  chip_->reset();
  key_down_bits_ = 0;
  rhythm_keys_ = false;
  silent_ = true;
  quiet_frames_ = kQuietFrames;
}

void OplChannel::add_to(std::int32_t* mix, std::size_t frames) {
  std::size_t done = 0;
  while (done < frames && !silent_) {
    std::size_t n = std::min(frames - done, kScratchFrames);
    // Stop exactly where the quiet stretch completes, wherever the call ends.
    if (!any_key_down()) {
      n = std::min<std::size_t>(n, kQuietFrames - quiet_frames_);
      if (n == 0) {
        silent_ = true;
        break;
      }
    }
    chip_->render(scratch_.data(), static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i) {
      const std::int16_t s = scratch_[i];
      mix[done + i] += s;
      if (s < -kQuietLevel || s > kQuietLevel)
        quiet_frames_ = 0;
      else if (quiet_frames_ < kQuietFrames)
        ++quiet_frames_;
    }
    done += n;
    if (!any_key_down() && quiet_frames_ >= kQuietFrames) silent_ = true;
  }
}

}  // namespace platform
