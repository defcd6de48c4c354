// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Any key script: parsed or refused with a position inside the text.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "launcher/keyscript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<platform::ScriptStep> steps;
  platform::ParseError error;
  if (!platform::parse_key_script(text, steps, error)) {
    if (error.line < 1 || error.column < 1 || error.message.empty()) __builtin_trap();
  }
  return 0;
}
