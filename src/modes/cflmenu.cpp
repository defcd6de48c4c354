// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <string_view>

#include "modes/muldiv.h"
#include "platform/units/graph.h"
#include "platform/units/runtime.h"
#include "shell/kalvo.h"
#include "shell/kl1var.h"
#include "tiles/tiles.h"

// Runs the multiplication activity: the sub-menu passes its texts and two loops to MULDIV_MENU,
// which sets the range limits before calling either, and both loops picture their exercises with
// NMIJPIC.
void CFLMENU() {
  static const PString lines[7] = {"<1>...12 דע לפכ תואמגוד"_cp, "<2>...24 דע לפכ תואמגוד"_cp,
                                   "<3>...60 דע לפכ תואמגוד"_cp, "<4>.....12 דע לפכ לוגרת"_cp,
                                   "<5>.....24 דע לפכ לוגרת"_cp, "<6>.... 60 דע לפכ לוגרת"_cp,
                                   "<ESC>.............האיצי"_cp};
  MULDIV_MENU("לפכ"_cp, lines, CFL, CFLT);
}

void CFL() {
  SHOW_EXAMPLES(NMIJPIC);
}

void CFLT() {
  // Clears an Esc left in CHR, which would skip the loop.
  CHR = '1';
  while (CHR != 27) {
    PRACTICE_TITLE("לפכ לוגרת "_cp);
    Randomize();
    DRAW_FACTORS();
    SETCOLOR(LightRed);
    RAISE_ROW_LENGTH();
    // Fewer rows than two (or three in range 60) are raised as well.
    if (MAXJ == 4 && NMJ < 2) NMJ = static_cast<Integer>(NMJ + 1);
    // Adds one row only: with MAXJ 6, 1 becomes 2 and 2 becomes 3.
    if (MAXJ == 6 && NMJ < 3) NMJ = static_cast<Integer>(NMJ + 1);
    // Must follow the raises, so that question and expected product use the same factors.
    ASK_AND_JUDGE("multiplication-practice", CST(NMJ) + "X" + CST(NMI) + "=",
                  static_cast<Integer>(NMI * NMJ), NMIJPIC);
  }
}
