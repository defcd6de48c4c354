// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/sound_card/opl_emulator.h"

#include <adplug/emuopl.h>
#include <adplug/nemuopl.h>
#include <adplug/temuopl.h>
#include <adplug/wemuopl.h>

#include <algorithm>
#include <array>
#include <vector>

namespace platform {
namespace {

struct Named {
  OplEmulator emulator;
  const char* name;
};
constexpr std::array<Named, 4> kNames{{{OplEmulator::kTatsuyuki, "tatsuyuki"},
                                       {OplEmulator::kMame, "mame"},
                                       {OplEmulator::kWoody, "woody"},
                                       {OplEmulator::kNuked, "nuked"}}};

// Gains in 1/256: what brings each emulator's title tune to Nuked's level
// (bench/opl_compare.py measures it).
constexpr int kUnity = 256;

// Nuked renders both OPL3 outputs. In OPL2 mode both carry every channel, but
// the left one lags some channels by a sample (an OPL3 quirk the emulator
// keeps); the right one is the OPL2's single output.
class NukedChip final : public OplChip {
 public:
  explicit NukedChip(int rate_hz) : chip_(rate_hz) {}
  void write(std::uint8_t reg, std::uint8_t value) override { chip_.write(reg, value); }
  void reset() override { chip_.init(); }
  void render(std::int16_t* out, int frames) override {
    pairs_.resize(2 * static_cast<std::size_t>(frames));
    chip_.update(pairs_.data(), frames);
    for (int i = 0; i < frames; ++i) out[i] = pairs_[2 * static_cast<std::size_t>(i) + 1];
  }

 private:
  CNemuopl chip_;
  std::vector<short> pairs_;
};

// The emulators that render mono themselves.
template <class Emulator>
class MonoChip final : public OplChip {
 public:
  MonoChip(int rate_hz, int gain) : chip_(rate_hz, true, false), gain_(gain) {}
  void write(std::uint8_t reg, std::uint8_t value) override { chip_.write(reg, value); }
  void reset() override { chip_.init(); }
  void render(std::int16_t* out, int frames) override {
    chip_.update(out, frames);
    if (gain_ == kUnity) return;
    for (int i = 0; i < frames; ++i)
      out[i] = static_cast<std::int16_t>(std::clamp(out[i] * gain_ / kUnity, -32768, 32767));
  }

 private:
  Emulator chip_;
  int gain_;
};

}  // namespace

std::optional<OplEmulator> opl_emulator_named(std::string_view name) {
  for (const Named& n : kNames)
    if (name == n.name) return n.emulator;
  return std::nullopt;
}

const char* opl_emulator_name(OplEmulator emulator) {
  for (const Named& n : kNames)
    if (n.emulator == emulator) return n.name;
  return "?";
}

std::unique_ptr<OplChip> make_opl_chip(OplEmulator emulator, int rate_hz) {
  switch (emulator) {
    case OplEmulator::kTatsuyuki:
      return std::make_unique<MonoChip<CTemuopl>>(rate_hz, 144);
    case OplEmulator::kMame:
      return std::make_unique<MonoChip<CEmuopl>>(rate_hz, 287);
    case OplEmulator::kWoody:
      return std::make_unique<MonoChip<CWemuopl>>(rate_hz, 244);
    case OplEmulator::kNuked:
      break;
  }
  return std::make_unique<NukedChip>(rate_hz);
}

}  // namespace platform
