// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The emulated sound card's jumpers: whether a card is fitted, and at which
// base port and interrupt line. They come from the BLASTER environment
// variable the way the card's installer set it up: "A220 I7 D1 T3" (A in hex,
// I in decimal; other fields are for hardware this card does not emulate).
#pragma once

#include <cstdint>

namespace platform {

struct SoundCardConfig {
  bool present{true};
  std::uint16_t port{0x220};
  std::uint16_t irq{7};
};

// Parses a BLASTER value; null (unset) gives the defaults, "none" no card.
// A field that does not parse, or an interrupt line other than 2, 3, 5 or 7
// (the card's only choices), keeps its default. The first A or I field wins.
SoundCardConfig parse_blaster(const char* value);

// The card of this run; read from the environment on first use and again by
// reload_sound_card().
const SoundCardConfig& sound_card();
void reload_sound_card();

}  // namespace platform
