// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The FM chip emulators the sound card can be heard through, all from AdPlug,
// each rendering 16-bit mono samples at the mixer's rate.
//
// They differ in cost and in level. Nuked OPL3 is the most faithful and by
// far the dearest (five to ten times the others), and the only one that does
// not clip inside with nine voices at full volume. Each of the others comes
// with a gain that brings the title tune to Nuked's level (Tatsuyuki Satoh's
// plays it 5 dB louder, Woody's at about the same level), so that switching
// changes the timbre, not the loudness, and the tune keeps its headroom.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace platform {

enum class OplEmulator : std::uint8_t { kTatsuyuki, kMame, kWoody, kNuked };

// The one the title tune is heard through unless the user asks otherwise:
// within a decibel of Nuked in every third-octave band of the tune, at a
// tenth of its cost. Tatsuyuki's costs a little less again but thins the
// accompaniment by up to 11 dB.
inline constexpr OplEmulator kDefaultOplEmulator = OplEmulator::kWoody;

// The names the command line takes: "tatsuyuki", "mame", "woody", "nuked".
std::optional<OplEmulator> opl_emulator_named(std::string_view name);
const char* opl_emulator_name(OplEmulator emulator);

class OplChip {
 public:
  virtual ~OplChip() = default;
  virtual void write(std::uint8_t reg, std::uint8_t value) = 0;
  // Back to the power-on state.
  virtual void reset() = 0;
  // The next `frames` samples, already at the level of Nuked's.
  virtual void render(std::int16_t* out, int frames) = 0;
};

std::unique_ptr<OplChip> make_opl_chip(OplEmulator emulator, int rate_hz);

}  // namespace platform
