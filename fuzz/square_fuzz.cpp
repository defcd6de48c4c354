// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Any square picture (fl14.pic) as the missing-number screen reads and draws
// its four strips: drawn, or refused as too short with run-time error 100,
// never a read or write outside the picture buffer or the screen.
#include <cstddef>
#include <cstdint>

#include "modes/missnm.h"
#include "platform/machine/machine.h"
#include "program_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::start_with_file("fl14.pic", data, size);
  try {
    READ_PICTURE();
  } catch (const platform::ProgramExit&) {
    // a short quarter ends the run with run-time error 100
  }
  return 0;
}
