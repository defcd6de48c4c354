// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "input/readnm.h"

#include "input/ukltv.h"
#include "input/val.h"
#include "platform/units/graph.h"
#include "shell/kl1var.h"

void READNM() {
  ::STRALL = "  ";
  SETTEXTSTYLE(DefaultFont, HorizDir, 1);
  INPUTSTRE(::STRALL, 2, 36, 25, TERM, CHK);
  // One typed digit leaves one blank behind it.
  if (!::STRALL.empty() && ::STRALL.back() == ' ') ::STRALL.pop_back();
  VAL(::STRALL, J33, RC);
}
