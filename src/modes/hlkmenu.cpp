// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <string_view>

#include "modes/muldiv.h"
#include "platform/units/graph.h"
#include "platform/units/runtime.h"
#include "shell/kalvo.h"
#include "shell/kl1var.h"
#include "tiles/tiles.h"

void HLKMENU() {
  static const PString lines[7] = {"<1>...12 דע קוליח תואמגוד"_cp, "<2>...24 דע קוליח תואמגוד"_cp,
                                   "<3>...60 דע קוליח תואמגוד"_cp, "<4>.....12 דע קוליח לוגרת"_cp,
                                   "<5>.....24 דע קוליח לוגרת"_cp, "<6>.... 60 דע קוליח לוגרת"_cp,
                                   "<ESC>...............האיצי"_cp};
  MULDIV_MENU("קוליח"_cp, lines, HLK, HLKT);
}

void HLK() {
  SHOW_EXAMPLES(HLKPIC);
}

// The quotient is the number of rows; the grid shown after a wrong answer
// keeps that layout, so its caption divides by the rows.
void HLKT() {
  CHR = '1';
  while (CHR != 27) {
    PRACTICE_TITLE("קוליח לוגרת "_cp);
    Randomize();
    DRAW_FACTORS();
    SETCOLOR(LightRed);
    RAISE_ROW_LENGTH();
    K = static_cast<Integer>(NMJ * NMI);
    ASK_AND_JUDGE("division-practice", CST(K) + ":" + CST(NMI) + "=", NMJ, HLKPIC);
  }
}
