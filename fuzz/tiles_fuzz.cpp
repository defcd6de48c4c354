// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Any counting-picture file as the program reads and stamps it: drawn, or
// refused as too short with run-time error 100, never a read or write
// outside the picture buffer or the screen. The first byte chooses how many
// tiles are stamped; the rest is the file.
#include <cstddef>
#include <cstdint>

#include "platform/machine/machine.h"
#include "program_machine.h"
#include "shell/kl1var.h"
#include "tiles/tiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  fuzzing::start_with_file("pc1.dat", data + 1, size - 1);
  try {
    NMPC = 1;
    I = 0;
    J = 0;
    RDPIC();
    NMBR = static_cast<Integer>(data[0] % 25);  // every count a screen shows
    SWP = 1;
    NMPIC();
  } catch (const platform::ProgramExit&) {
    // a short file ends the run with run-time error 100
  }
  return 0;
}
