// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/units/graph.h"
#include "shell/kl1var.h"
#include "tutor/ukl1.h"

// Positions are kept doubled and WRCELL multiplies by 8, so a cell is 16 pixels: column 9, row 7
// lands at (144, 96). Writing does not move the position.
void SETCELL(Integer COLUMN, Integer ROW) {
  GXX1 = static_cast<Integer>(2 * COLUMN);
  GYY1 = static_cast<Integer>(2 * ROW);
}

void WRCELL(std::string_view TXT) {
  SETTEXTSTYLE(DefaultFont, HorizDir, 2);
  OUTTEXTXY(static_cast<Integer>(8 * GXX1), static_cast<Integer>(8 * GYY1 - 16), TXT);
}

void WRNUM(Integer N) {
  WRCELL(NUMSTR(N));
}

PString NUMSTR(Longint N) {
  return std::to_string(N);
}

// Row 16 starts at y = 240, so rows up to 15 survive.
void CLRLOW() {
  SETFILLSTYLE(SolidFill, Black);
  BAR(16, 240, GETMAXX(), GETMAXY());
}

// HDR1 must be set before the call.
void HDRSCR() {
  CLEARDEVICE();
  SETTEXTSTYLE(DefaultFont, HorizDir, 2);
  OUTTEXTXY(180, 10, HDR1);
}

// Draws the prompt only; the caller reads the key.
void ENTPRM() {
  SETCOLOR(LightRed);
  SETTEXTSTYLE(DefaultFont, HorizDir, 2);
  OUTTEXTXY(24, 400, "ךשמהל Enter שקה"_cp);
}

void ENTESCPRM() {
  SETTEXTSTYLE(DefaultFont, HorizDir, 2);
  SETCOLOR(Yellow);
  OUTTEXTXY(24, 400, "Esc-האיציל ךשמהל-Enter שקה"_cp);
}
