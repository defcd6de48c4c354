// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/units/graph.h"
#include "shell/kalvo.h"

// KOT clears the screen and draws the title band; ZUQ fills only the bottom third, so it can be
// added to a screen already drawn, as PGM and the main menu do.
void KOT() {
  CLEARDEVICE();
  SETTEXTSTYLE(DefaultFont, HorizDir, 4);
  SETCOLOR(Yellow);
  SETFILLSTYLE(SolidFill, Yellow);
  BAR(0, GETMAXY() / 5, GETMAXX(), GETMAXY() / 2 - 10);
  SETCOLOR(Blue);
  OUTTEXTXY(GETMAXX() / 4, 110, "-1-  KALVO");
  SETCOLOR(Brown);
  OUTTEXTXY(GETMAXX() / 4, 160, "ב-א תותיכל"_cp);
}

void ZUQ() {
  // Integer division comes first: a GETMAXY of 479 gives 159 * 2 = 318.
  const Integer T = static_cast<Integer>((GETMAXY() / 3) * 2);
  SETFILLSTYLE(SolidFill, White);
  BAR(0, T, GETMAXX(), GETMAXY());
  SETFILLSTYLE(SolidFill, LightRed);
  // Each bar is smaller than the one before, so this order leaves a white and a red frame.
  BAR(50, T + 5, GETMAXX() - 50, GETMAXY() - 5);
  SETFILLSTYLE(SolidFill, Black);
  BAR(100, T + 10, GETMAXX() - 100, GETMAXY() - 10);
  SETCOLOR(LightGreen);
  SETTEXTSTYLE(DefaultFont, HorizDir, 5);
  OUTTEXTXY(210, T + 60, "Z U Q");
}
