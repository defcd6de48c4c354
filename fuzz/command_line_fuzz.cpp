// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Any command line and BLASTER value: refused with a reason, or read; and
// the DOS switch and the card's place then found by the music's own card
// detection, as at every start.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "launcher/command_line.h"
#include "platform/sound_card/sound_card.h"
#include "platform/units/runtime.h"
#include "program_machine.h"
#include "sound/umusic_state.h"

// The first line is the BLASTER value; every further line one argument.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
    lines.push_back(text.substr(from, at - from));
  lines.push_back(text.substr(from));
  const std::string blaster = lines.front();
  lines.erase(lines.begin());

  platform::CommandLine line;
  std::string error;
  const platform::CommandLineVerdict verdict = platform::parse_command_line(lines, line, error);
  if (verdict == platform::CommandLineVerdict::kBad && error.empty()) __builtin_trap();
  if (verdict != platform::CommandLineVerdict::kRun) return 0;

  fuzzing::start();
  setenv("BLASTER", blaster.c_str(), 1);
  platform::reload_sound_card();
  set_program_params(line.dos_switch.value_or(""));
  try {
    DETECT_MUSIC_CARD();
  } catch (const platform::ProgramExit&) {
  }
  return 0;
}
