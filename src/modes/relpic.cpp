// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "modes/numrel.h"
#include "platform/units/crt.h"
#include "platform/units/graph.h"
#include "platform/units/record.h"
#include "platform/units/runtime.h"
#include "shell/kalvo.h"
#include "shell/kl1var.h"
#include "sound/feedback.h"
#include "tiles/tiles.h"

namespace {

void DRAW_SUBMENU() {
  CLEARDEVICE();
  SETTEXTSTYLE(DefaultFont, HorizDir, 4);
  SETCOLOR(Yellow);
  OUTTEXTXY(280, 10, "סחי"_cp);
  SETTEXTSTYLE(DefaultFont, HorizDir, 2);
  SETCOLOR(LightMagenta);
  OUTTEXTXY(260, 100, "=    הווש"_cp);
  OUTTEXTXY(260, 150, "<     ןטק"_cp);
  OUTTEXTXY(260, 200, ">    לודג"_cp);
  SETTEXTSTYLE(DefaultFont, HorizDir, 3);
  SETCOLOR(LightRed);
  OUTTEXTXY(150, 300, "<1>... תואמגוד"_cp);
  OUTTEXTXY(150, 350, "<2>.... לוגרית"_cp);
  OUTTEXTXY(150, 400, "<ESC>....האיצי"_cp);
}

// A relation, each of the three as likely, between groups of 1 to `most`
// tiles; its sign goes to CH. Columns 0-3 and 6-9 leave the gap for the sign.
void DRAW_EXERCISE(Word most) {
  K = static_cast<Integer>(Random(3) + 1);
  if (K == 1) {
    CH = '=';
    J1 = static_cast<Integer>(Random(most) + 1);
    J2 = J1;
  } else if (K == 2) {
    CH = '>';
    J1 = static_cast<Integer>(Random(most - 1) + 2);
    J2 = static_cast<Integer>(Random(static_cast<Word>(J1 - 1)) + 1);
  } else {
    CH = '<';
    J2 = static_cast<Integer>(Random(most - 1) + 2);
    J1 = static_cast<Integer>(Random(static_cast<Word>(J2 - 1)) + 1);
  }
  TR1 = 0;
  SR1 = 4;
  TRNM = J1;
  TUR();
  TR1 = 6;
  SR1 = 4;
  TRNM = J2;
  TUR();
}

PString RELATION_LINE() {
  return CST(J1) + "  " + CH + "  " + CST(J2);
}

// Texts without a colour of their own keep the one in force: LightRed after
// the sub-menu, then the LightCyan of the continue prompt.
void EXAMPLE() {
  CLEARDEVICE();
  Randomize();
  CHSPIC();
  DRAW_EXERCISE(24);
  SETTEXTSTYLE(DefaultFont, HorizDir, 3);
  OUTTEXTXY(315, 100, PString(1, CH));
  OUTTEXTXY(static_cast<Integer>(GETMAXX() / 3), 420, RELATION_LINE());
  ENTRESC();
}

// Groups of at most 16 tiles stay in the four rows above the prompt.
void PRACTICE() {
  CLEARDEVICE();
  Randomize();
  CHSPIC();
  SETTEXTSTYLE(DefaultFont, HorizDir, 3);
  OUTTEXTXY(20, 300, "סחיה ןמיס תא שקה"_cp);
  OUTTEXTXY(20, 340, "> וא  =  וא  <"_cp);
  DRAW_EXERCISE(16);
  SETTEXTSTYLE(DefaultFont, HorizDir, 3);
  OUTTEXTXY(static_cast<Integer>(GETMAXX() / 3), 420, CST(J1) + "     " + CST(J2));
  QUESTION_PUT();
  CHN = AS_SIGN(READKEY());
  ANSWER_JUDGED("relations-pictures", "up-to-16", CST(J1) + " ? " + CST(J2), PString(1, CH),
                PString(1, CHN), CHN == CH);
  OUTTEXTXY(315, 100, PString(1, CHN));
  if (CHN == CH)
    GOOD();
  else
    BAD();
  SETCOLOR(LightMagenta);
  SETTEXTSTYLE(DefaultFont, HorizDir, 3);
  OUTTEXTXY(static_cast<Integer>(GETMAXX() / 3), 420, RELATION_LINE());
  ENTRESC();
}

}  // namespace

char AS_SIGN(char key) {
  // The unshifted keys under '<' and '>' answer too.
  if (key == ',') return '<';
  if (key == '.') return '>';
  return key;
}

void RELPIC() {
  CHB = '1';
  while (CHB != 27) {
    DRAW_SUBMENU();
    CHB = READKEY();
    CLEARDEVICE();
    Randomize();
    CHR = '1';
    if (CHB == '1')
      while (CHR != 27) EXAMPLE();
    else if (CHB == '2')
      while (CHR != 27) PRACTICE();
  }
}
