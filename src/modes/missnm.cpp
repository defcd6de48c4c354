// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "modes/missnm.h"

#include "input/val.h"
#include "platform/units/crt.h"
#include "platform/units/dos.h"
#include "platform/units/graph.h"
#include "platform/units/record.h"
#include "platform/units/runtime.h"
#include "shell/kalvo.h"
#include "shell/kl1var.h"
#include "sound/feedback.h"

namespace {

Integer SW1;    // which way the picture's part slides next: 1 right, 2 left
Integer Y1;     // top of the strip being drawn
Integer KCODE;  // where the key stopped being a number; nothing needs it

void TITLE() {
  SETTEXTSTYLE(DefaultFont, HorizDir, 4);
  SETCOLOR(Yellow);
  OUTTEXTXY(410, 10, " םלענה"_cp);
  OUTTEXTXY(430, 60, "תצבשמב"_cp);
}

void CLEAR_ANSWER_AREA() {
  SETFILLSTYLE(SolidFill, Black);
  BAR(401, static_cast<Integer>(GETMAXY() / 2), GETMAXX(), GETMAXY());
  BAR(0, 401, GETMAXX(), GETMAXY());
}

// The line with `middle` where the missing number goes: three blanks while
// it is asked, the typed key between two blanks once answered.
void EXERCISE_LINE(const PString& middle) {
  if (K1 == 1)
    OUTTEXTXY(220, 410, CST(J1) + "+" + middle + "=" + CST(J1 + J2));
  else
    OUTTEXTXY(220, 410, CST(J1 + J2) + "-" + middle + "=" + CST(J1));
}

void ASK() {
  SETTEXTSTYLE(DefaultFont, HorizDir, 5);
  SETCOLOR(LightRed);
  K1 = static_cast<Integer>(Random(2) + 1);
  J3 = 3;
  if (K1 == 1) {
    J1 = static_cast<Integer>(Random(10));
    J2 = static_cast<Integer>(Random(10));
  } else {
    J1 = static_cast<Integer>(Random(6));
    J2 = static_cast<Integer>(Random(5));
  }
  NMBR = J2;
  EXERCISE_LINE("   ");
  SETCOLOR(LightGreen);
  SETLINESTYLE(SolidLn, 0, ThickWidth);
  RECTANGLE(static_cast<Integer>(40 * J3 + 200), 402, static_cast<Integer>(40 * (J3 + 2) + 200),
            460);
}

void ANSWER() {
  CHN = READKEY();
  ST1 = PString(1, CHN);
  EXERCISE_LINE(" " + ST1 + " ");
  VAL(ST1, K, KCODE);  // a key other than a digit counts as 0
  ANSWER_JUDGED("missing-number", "practice",
                K1 == 1 ? CST(J1) + "+□=" + CST(J1 + J2) : CST(J1 + J2) + "-□=" + CST(J1),
                CST(NMBR), ST1, K == NMBR);
  if (K == NMBR)
    GOOD();
  else
    BAD();
  SETCOLOR(LightMagenta);
  OUTTEXTXY(420, 201, "הבושתה"_cp);
  OUTTEXTXY(500, 241, CST(NMBR));
}

// One pixel a step, forty in all, so every second exercise brings the
// part back to where the picture has it.
void SLIDE() {
  for (K1 = 1; K1 <= 40; ++K1) {
    PUTIMAGE(static_cast<Integer>(SW1 == 1 ? 235 + K1 : 275 - K1), 20, VSRB, CopyPut);
    SOUND(220);
    DELAYF(5);
    SOUND(320);
    DELAYF(15);
    NOSOUND();
  }
  SW1 = SW1 == 1 ? 2 : 1;
}

}  // namespace

// The picture file holds four strips, one at the start of each quarter. Only
// whole records are read, so the last bytes of a strip keep what the buffer
// held; they fall on its bottom row, which the next strip (or, under the
// last, the cleared bottom band) covers.
void READ_PICTURE() {
  FLNM = "fl14.pic";
  ASSIGN(TYTFILE, FLNM);
  RESET(TYTFILE, 128);
  if (IORESULT() != 0) return;  // no picture; the buffer keeps what it held
  for (I = 0; I <= 3; ++I) {
    Y1 = static_cast<Integer>(100 * I + 1);
    SIZE = IMAGESIZE(1, Y1, 399, static_cast<Integer>(Y1 + 100));
    BLOCKREAD(TYTFILE, VSRB, static_cast<Word>(SIZE / 128));
    SEEK(TYTFILE, FILESIZE(TYTFILE) / 4 * static_cast<Longint>(I + 1));
    PUTIMAGE(1, Y1, VSRB, CopyPut);
  }
  CLOSE(TYTFILE);
  GETIMAGE(235, 20, 340, 128, VSRB);
}

void MISSNM() {
  SW1 = 1;
  CLEARDEVICE();
  TITLE();
  READ_PICTURE();
  CHR = '1';
  while (CHR != 27) {
    CLEAR_ANSWER_AREA();
    ASK();
    QUESTION_PUT();
    ANSWER();
    SLIDE();
    ENTRESC();
  }
  CLEARDEVICE();
}
