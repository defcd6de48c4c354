// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/units/crt.h"
#include "shell/kalvo.h"
#include "shell/kl1var.h"

void DELAYF(Integer MS) {
  // Long pauses are cut to whole hundreds first, so that the product stays
  // small; short ones are scaled exactly.
  Longint ms = 0;
  if (MS < 500)
    ms = (59L * MS) / CZ1;
  else
    ms = ((MS / 100) * 59L / CZ1) * 100;
  // A negative pause would wait 65 seconds on the word-sized delay.
  if (ms < 0) ms = 0;
  DELAY(static_cast<Word>(ms > 0xFFFF ? 0xFFFF : ms));
}
