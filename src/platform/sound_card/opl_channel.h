// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sound card's OPL2 FM chip as the mixer hears it: one of AdPlug's
// emulators (opl_emulator.h), with a fast path for the long stretches in
// which the chip is silent.
//
// The chip counts as silent once it has been reset, or once no key is down and
// its output has stayed within kQuietLevel of zero for kQuietFrames samples: a
// released operator decays to a residue of 0 or -1, never to exact zero, so
// nine channels of two operators leave up to 18 steps (-65 dB). While silent
// the emulator is not clocked at all; the first key-on wakes it. The quiet
// count runs sample by sample, so where the chip falls silent does not depend
// on how rendering is cut into calls.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/sound_card/opl_emulator.h"

namespace platform {

class OplChannel {
 public:
  static constexpr std::uint32_t kQuietFrames = 11025;  // a quarter of a second at 44.1 kHz
  static constexpr short kQuietLevel = 18;

  OplChannel(int rate_hz, OplEmulator emulator);

  void write(std::uint8_t reg, std::uint8_t value);
  void reset();
  bool silent() const { return silent_; }

  // Adds the next `frames` output samples into `mix`.
  void add_to(std::int32_t* mix, std::size_t frames);

 private:
  static constexpr std::size_t kScratchFrames = 512;

  bool any_key_down() const { return key_down_bits_ != 0 || rhythm_keys_; }

  std::unique_ptr<OplChip> chip_;
  std::array<std::int16_t, kScratchFrames> scratch_{};
  std::uint16_t key_down_bits_{0};  // bit n: channel n keyed on (Bn bit 5)
  bool rhythm_keys_{false};         // rhythm mode with a drum keyed on
  bool silent_{true};
  std::uint32_t quiet_frames_{kQuietFrames};
};

}  // namespace platform
