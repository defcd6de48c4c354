// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "input/readnm.h"
#include "modes/addsub.h"
#include "platform/units/crt.h"
#include "platform/units/graph.h"
#include "platform/units/record.h"
#include "platform/units/runtime.h"
#include "shell/kalvo.h"
#include "shell/kl1var.h"
#include "sound/feedback.h"
#include "tiles/tiles.h"

namespace {

void TITLE() {
  SETTEXTSTYLE(DefaultFont, HorizDir, 4);
  SETCOLOR(Yellow);
  OUTTEXTXY(280, 10, "רוסיח"_cp);
}

// The minuend is the sum of the two drawn operands, so the result to show is J2 itself: J1 = 3 and
// J2 = 5 give 8 - 3 = 5. TUR() takes no arguments, so TR1, SR1 and TRNM must be set before each
// call.
void MINUEND_AND_SUBTRAHEND() {
  TR1 = 0;
  SR1 = 4;
  TRNM = static_cast<Integer>(J1 + J2);
  TUR();
  TR1 = 5;
  SR1 = 2;
  TRNM = J1;
  TUR();
}

// Kept apart from the other two numbers so that PRACTICE() can hold it back until the answer has
// been judged.
void DIFFERENCE() {
  TR1 = 8;
  SR1 = 2;
  TRNM = J2;
  TUR();
}

void SIGNS() {
  SETTEXTSTYLE(DefaultFont, HorizDir, 3);
  OUTTEXTXY(273, 100, "-");
  OUTTEXTXY(470, 100, "=");
}

PString QUESTION() {
  return CST(J1 + J2) + " - " + CST(J1) + " = ";
}

// The exercise text keeps the colour in force: LightRed after the range
// choice, then the LightCyan that the continue prompt leaves.
void EXAMPLE() {
  CLEARDEVICE();
  Randomize();
  CHSPIC();
  DRAW_OPERANDS();
  MINUEND_AND_SUBTRAHEND();
  DIFFERENCE();
  SIGNS();
  OUTTEXTXY(static_cast<Integer>(GETMAXX() / 3), 420, QUESTION() + CST(J2));
  ENTRESC();
}

void PRACTICE() {
  CLEARDEVICE();
  Randomize();
  CHSPIC();
  DRAW_OPERANDS();
  MINUEND_AND_SUBTRAHEND();
  SIGNS();
  OUTTEXTXY(static_cast<Integer>(GETMAXX() / 3), 420, QUESTION());
  SETTEXTSTYLE(DefaultFont, HorizDir, 1);
  QUESTION_PUT();
  READNM();
  // The text passed on has none of QUESTION()'s blanks: "8-3=" rather than "8 - 3 = ".
  ANSWER_JUDGED("subtraction-practice", RANGE_NAME(), CST(J1 + J2) + "-" + CST(J1) + "=", CST(J2),
                STRALL, J33 == J2);
  if (J33 == J2)
    GOOD();
  else
    BAD();
  // The question was drawn in the size that SIGNS() set. The same size and position make the
  // solved line fall on it, with J2 added at the end.
  SETTEXTSTYLE(DefaultFont, HorizDir, 3);
  SETCOLOR(LightCyan);
  OUTTEXTXY(static_cast<Integer>(GETMAXX() / 3), 420, QUESTION() + CST(J2));
  DIFFERENCE();
  ENTRESC();
}

void EXAMPLES() {
  OUTTEXTXY(10, 100, "<1>..  9 דע רוסיח תואמגוד"_cp);
  OUTTEXTXY(10, 150, "<2>.. 16 דע רוסיח תואמגוד"_cp);
  OUTTEXTXY(10, 200, "<3>.. 24 דע רוסיח תואמגוד"_cp);
  READ_RANGE();
  // A loop of exercises ends with CHR at 27. Without this reset the next one could be over before
  // its first exercise.
  CHR = '1';
  while (CHR != 27) EXAMPLE();
}

void PRACTICES() {
  OUTTEXTXY(10, 100, "<1>..  9 דע רוסיח לוגרית"_cp);
  OUTTEXTXY(10, 150, "<2>.. 16 דע רוסיח לוגרית"_cp);
  OUTTEXTXY(10, 200, "<3>.. 24 דע רוסיח לוגרית"_cp);
  READ_RANGE();
  CHR = '1';
  while (CHR != 27) PRACTICE();
}

}  // namespace

void SUBPIC() {
  CHB = '1';
  while (CHB != 27) {
    CLEARDEVICE();
    TITLE();
    DRAW_ADDSUB_CHOICES();
    CHB = READKEY();
    CLEARDEVICE();
    if (CHB != 27) {
      Randomize();
      TITLE();
      // TITLE() leaves size 4 and yellow in force, so both are changed for the range lines that
      // come next.
      SETTEXTSTYLE(DefaultFont, HorizDir, 3);
      SETCOLOR(LightRed);
    }
    // Keys other than these two and 27 match nothing, and the loop draws the menu again.
    if (CHB == '1')
      EXAMPLES();
    else if (CHB == '2')
      PRACTICES();
  }
}
