// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/units/sbkit.h"
#include "shell/kalvo.h"

using namespace sbc_tp6;

// Finds the card's voice port and interrupt, then starts the driver muted; a failed step returns
// silently.
void INIT_VOC() {
  CT_IO_ADDX = 0x210;
  Word found = SBC_CHECK_CARD();
  for (int k = 0; k < 5; ++k) {
    // Five steps take 210h to 260h at most; a hit keeps the port.
    if ((found & 4) == 0) CT_IO_ADDX = static_cast<Word>(CT_IO_ADDX + 0x10);
    found = SBC_CHECK_CARD();
  }
  if ((found & 4) == 0) return;
  if ((SBC_SCAN_INT() & 0xFF) == 0) return;
  if (CTVD_INIT(4) == 0) CTVD_SPEAKER(0);
}
