// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "input/readnm.h"
#include "input/val.h"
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
  OUTTEXTXY(100, 10, "םירפסמה תרכה"_cp);
  SETTEXTSTYLE(DefaultFont, HorizDir, 3);
  SETCOLOR(LightRed);
  OUTTEXTXY(10, 100, "<1>....1-9 םירפסמה תרכה"_cp);
  OUTTEXTXY(10, 140, "<2>..10-29 םירפסמה תרכה"_cp);
  OUTTEXTXY(10, 180, "<3>.........תורשעה תרכה"_cp);
  OUTTEXTXY(10, 220, "<4>...(1-9).םירפסמ תשקה"_cp);
  OUTTEXTXY(10, 260, "<5>........(1-9)..לוגרת"_cp);
  OUTTEXTXY(10, 300, "<6>......(10-29)..לוגרת"_cp);
  OUTTEXTXY(10, 340, "<ESC>.............האיצי"_cp);
}

// A key read as a number: anything but a digit counts as 0.
Integer KEY_VALUE() {
  Integer value = 0;
  Integer code = 0;
  VAL(ST1, value, code);
  return value;
}

void SHOW_NUMBER() {
  CHSPIC();
  NMBR = K;
  NMPIC();
  ENTRESC();
  CLEARDEVICE();
}

// Shows K from `first` while it stays below `end`, ending early on Esc.
void SHOW_NUMBERS(Integer first, Integer end, Integer step) {
  K = first;
  CHR = '1';
  while (K < end && CHR != 27) {
    SHOW_NUMBER();
    K = static_cast<Integer>(K + step);
  }
}

void TYPED_NUMBERS() {
  CHR = '1';
  while (CHR != 27) {
    SETTEXTSTYLE(DefaultFont, HorizDir, 2);
    SETCOLOR(LightMagenta);
    OUTTEXTXY(230, 300, "(1-9) רפסמ שקה"_cp);
    CHN = READKEY();
    ST1 = PString(1, CHN);
    CHSPIC();
    NMBR = KEY_VALUE();
    NMPIC();
    ENTRESC();
    CLEARDEVICE();
  }
}

// A new picture, a random number of tiles without their number, and the
// question in the caption's style that the tiles leave.
void ASK_HOW_MANY(Word range, Integer lowest) {
  CHSPIC();
  NMBR = static_cast<Integer>(Random(range) + lowest);
  SWP = 0;
  NMPIC();
  SWP = 1;
  OUTTEXTXY(20, 200, "? םימצע המכ שקה"_cp);
}

// The label in the feedback's size; the number, larger, fills its blanks.
void SHOW_ANSWER() {
  SETCOLOR(LightMagenta);
  OUTTEXTXY(static_cast<Integer>(GETMAXX() / 2), 420, "   :הבושתה"_cp);
  PRNM();
  ENTRESC();
  CLEARDEVICE();
}

// One key is the answer, unechoed; Esc is an answer like any other here.
void PRACTICE_UNITS() {
  CHR = '1';
  while (CHR != 27) {
    ASK_HOW_MANY(9, 1);
    QUESTION_PUT();
    CHN = READKEY();
    ST1 = PString(1, CHN);
    K = KEY_VALUE();
    ANSWER_JUDGED("number-practice", "1-9", "count " + CST(NMBR), CST(NMBR), ST1, K == NMBR);
    if (K == NMBR)
      GOOD();
    else
      BAD();
    SHOW_ANSWER();
  }
}

void PRACTICE_TENS() {
  CHR = '1';
  while (CHR != 27) {
    ASK_HOW_MANY(19, 10);  // 10 to 28
    SETTEXTSTYLE(DefaultFont, HorizDir, 1);
    QUESTION_PUT();
    READNM();
    ANSWER_JUDGED("number-practice", "10-29", "count " + CST(NMBR), CST(NMBR), STRALL, J33 == NMBR);
    if (J33 == NMBR)
      GOOD();
    else
      BAD();
    SHOW_ANSWER();
  }
}

}  // namespace

void NMREC() {
  CHB = '1';
  while (CHB != 27) {
    DRAW_SUBMENU();
    CHB = READKEY();
    CLEARDEVICE();
    Randomize();
    switch (CHB) {
      case '1':
        SHOW_NUMBERS(1, 10, 1);
        break;
      case '2':
        SHOW_NUMBERS(10, 29, 1);  // up to 28, though the menu line says 29
        break;
      case '3':
        SHOW_NUMBERS(10, 61, 10);  // 60 fills all six rows
        break;
      case '4':
        TYPED_NUMBERS();
        break;
      case '5':
        PRACTICE_UNITS();
        break;
      case '6':
        PRACTICE_TENS();
        break;
      default:
        break;  // Esc ends the loop; any other key only redraws
    }
  }
}
