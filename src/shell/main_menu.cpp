// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/main_menu.h"

#include "modes/addsub.h"
#include "modes/missnm.h"
#include "modes/muldiv.h"
#include "modes/numrel.h"
#include "modes/quickex.h"
#include "platform/units/graph.h"
#include "shell/kalvo.h"

// Draws the main menu and maps its digit keys to activities. PGM calls DRAW_MAIN_MENU, reads a key
// and passes it to RUN_ACTIVITY, which returns when the activity ends, so that PGM can draw the
// menu afresh.
void DRAW_MAIN_MENU() {
  CLEARDEVICE();
  SETTEXTSTYLE(DefaultFont, HorizDir, 4);
  SETCOLOR(Yellow);
  // ZUQ leaves a black fill behind, so the title band sets its own.
  SETFILLSTYLE(SolidFill, Yellow);
  BAR(0, 0, GETMAXX(), 80);
  SETCOLOR(Blue);
  OUTTEXTXY(GETMAXX() / 4, 20, "-1-  KALVO");
  SETCOLOR(LightMagenta);
  SETTEXTSTYLE(DefaultFont, HorizDir, 2);
  // The Hebrew labels are stored last letter first, because OUTTEXTXY draws from left to right.
  OUTTEXTXY(350, 100, "<1>...םירפסמה תרכה"_cp);
  OUTTEXTXY(350, 130, "<2>............סחי"_cp);
  OUTTEXTXY(350, 160, "<3>..........רוביח"_cp);
  OUTTEXTXY(350, 190, "<4>..........רוסיח"_cp);
  OUTTEXTXY(350, 220, "<5>............לפכ"_cp);
  OUTTEXTXY(10, 100, "<6>..........קוליח"_cp);
  OUTTEXTXY(10, 130, "<7>....עובירב םלענ"_cp);
  OUTTEXTXY(10, 160, "<8>. םילודג םירפסמ"_cp);
  OUTTEXTXY(10, 190, "<9>... םייוטיב סחי"_cp);
  OUTTEXTXY(10, 220, "<0> םיריהמ םיליגרת"_cp);
  OUTTEXTXY(190, 250, "<esc>........האיצי"_cp);
  SETCOLOR(Yellow);
  OUTTEXTXY(80, 295, "          ZUQ  ");
  ZUQ();
}

// Runs inside PGM's loop, so an activity that leaves 27 in CH ends that loop once it returns.
void RUN_ACTIVITY(char key) {
  switch (key) {
    case '1':
      NMREC();
      break;
    case '2':
      RELPIC();
      break;
    case '3':
      ADDPIC();
      break;
    case '4':
      SUBPIC();
      break;
    case '5':
      CFLMENU();
      break;
    case '6':
      HLKMENU();
      break;
    case '7':
      MISSNM();
      break;
    case '8':
      BIGMENU();
      break;
    case '9':
      RELEXP();
      break;
    case '0':
      QUICKEX();
      break;
    default:
      break;  // Escape and keys without an activity run nothing
  }
}
