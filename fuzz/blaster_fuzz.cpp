// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Any BLASTER value: the card ends up at one of the ports and lines it has.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sound_card/sound_card.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string value(reinterpret_cast<const char*>(data), size);
  const platform::SoundCardConfig card = platform::parse_blaster(value.c_str());
  const int irq = card.irq;
  if (irq != 2 && irq != 3 && irq != 5 && irq != 7) __builtin_trap();
  return 0;
}
