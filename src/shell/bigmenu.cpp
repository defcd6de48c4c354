// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/units/crt.h"
#include "platform/units/graph.h"
#include "platform/units/runtime.h"
#include "shell/kalvo.h"
#include "shell/kl1var.h"
#include "tutor/ukl1.h"

// Draws the two-item sub-menu again and again, running ADD2 on '1' or SUB2 on '2', until CHB holds
// 27 (Escape) at the loop test.
void BIGMENU() {
  CHB = '1';
  while (CHB != 27) {
    CLEARDEVICE();
    SETTEXTSTYLE(DefaultFont, HorizDir, 4);
    SETCOLOR(Yellow);
    OUTTEXTXY(160, 10, "םילודג םירפסמ"_cp);
    SETTEXTSTYLE(DefaultFont, HorizDir, 3);
    SETCOLOR(LightRed);
    OUTTEXTXY(100, 100, "<1>....רוביח"_cp);
    OUTTEXTXY(100, 150, "<2>....רוסיח"_cp);
    OUTTEXTXY(100, 200, "<ESC>..האיצי"_cp);
    CHB = READKEY();
    CLEARDEVICE();
    Randomize();
    if (CHB == '1')
      ADD2();
    else if (CHB == '2')
      SUB2();
  }
  CHB = '1';
  // PGM's loop ends when CH is 27, so another value here brings the main menu back.
  CH = '1';
}
