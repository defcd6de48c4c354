// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/main_block.h"

#include "platform/units/crt.h"
#include "platform/units/dos.h"
#include "platform/units/graph.h"
#include "platform/units/sbkit.h"
#include "shell/kalvo.h"
#include "shell/kl1var.h"

Word CALIBRATION_VALUE(Word first_stamp, Word second_stamp) {
  // Word arithmetic on purpose: a measurement across a minute boundary wraps
  // to a large value and is taken again, and so do measured values below 4.
  auto value = static_cast<Word>(second_stamp - first_stamp);
  if (value < 16) value = static_cast<Word>(value - 4);
  if (value == 0) value = 59;
  return value;
}

void MAIN_BLOCK() {
  // The units start in their order; of them only the sound card kit does
  // anything at start-up.
  sbc_tp6::SBC_TP6_INIT();

  CZ1 = 9999;
  while (CZ1 > 500) {
    GETTIME(HZ, MZ, SZ, SZ1);
    CZ2 = static_cast<Word>(60 * SZ + SZ1);
    DELAY(1000);
    GETTIME(HZ, MZ, SZ, SZ1);
    CZ1 = CALIBRATION_VALUE(CZ2, static_cast<Word>(60 * SZ + SZ1));
  }

  PGM();

  RESTORECRTMODE();
  if (SWRM == '2') sbc_tp6::CTVD_TERMINATE();
}
