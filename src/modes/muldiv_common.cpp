// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "input/readnm.h"
#include "modes/muldiv.h"
#include "platform/units/crt.h"
#include "platform/units/graph.h"
#include "platform/units/record.h"
#include "platform/units/runtime.h"
#include "shell/kalvo.h"
#include "shell/kl1var.h"
#include "sound/feedback.h"
#include "tiles/tiles.h"

namespace {

// Drives the sub-menu, the examples and the practice questions of both activities through shared
// globals. MULDIV_MENU reads a key into CHB, which fixes MAXJ and MAXI before a loop starts.
// DRAW_FACTORS then picks NMJ and NMI within them, and the grid callback pictures the exercise.
// Esc in CHR ends an activity's loop, Esc in CHB the sub-menu.
void SET_LIMITS() {
  switch (CHB) {
    case '1':
    case '4':
      MAXJ = 3;
      MAXI = 4;
      break;
    case '2':
    case '5':
      MAXJ = 4;
      MAXI = 6;
      break;
    case '3':
    case '6':
      MAXJ = 6;
      MAXI = 10;
      break;
    default:
      break;  // the limits keep the last range chosen
  }
}

}  // namespace

void MULDIV_MENU(std::string_view title, const PString (&lines)[7], void (*examples)(),
                 void (*practice)()) {
  // The last visit left Esc in CHB; without this reset the loop would not run again.
  CHB = '1';
  while (CHB != 27) {
    CLEARDEVICE();
    SETTEXTSTYLE(DefaultFont, HorizDir, 4);
    SETCOLOR(Yellow);
    OUTTEXTXY(220, 10, title);
    SETTEXTSTYLE(DefaultFont, HorizDir, 3);
    SETCOLOR(LightRed);
    for (int n = 0; n < 7; ++n) OUTTEXTXY(10, static_cast<Integer>(100 + 40 * n), lines[n]);
    CHB = READKEY();
    CLEARDEVICE();
    Randomize();
    SET_LIMITS();
    if (CHB >= '1' && CHB <= '3')
      examples();
    else if (CHB >= '4' && CHB <= '6')
      practice();
  }
}

void SHOW_EXAMPLES(void (*grid)()) {
  CHR = '1';
  while (CHR != 27) {
    DRAW_FACTORS();
    CHSPIC();
    Randomize();
    grid();
    ENTRESC();
    CLEARDEVICE();
  }
}

void DRAW_FACTORS() {
  // Random(n) gives 0 to n-1, so with MAXJ at 3 a draw of 2 becomes 3 rows, and no draw gives 0.
  NMJ = static_cast<Integer>(Random(static_cast<Word>(MAXJ)) + 1);
  NMI = static_cast<Integer>(Random(static_cast<Word>(MAXI)) + 1);
}

void RAISE_ROW_LENGTH() {
  if (MAXI == 6 && NMI < 3) NMI = static_cast<Integer>(NMI + 2);
  if (MAXI == 10 && NMI < 5) NMI = static_cast<Integer>(NMI + 3);
}

void PRACTICE_TITLE(std::string_view title) {
  CLEARDEVICE();
  SETCOLOR(Yellow);
  SETTEXTSTYLE(DefaultFont, HorizDir, 4);
  OUTTEXTXY(180, 10, title);
}

void ASK_AND_JUDGE(std::string_view activity, const PString& question, Integer expected,
                   void (*grid)()) {
  SETTEXTSTYLE(DefaultFont, HorizDir, 3);
  OUTTEXTXY(180, 100, "  רותפו בשח"_cp);
  SETCOLOR(LightMagenta);
  SETTEXTSTYLE(DefaultFont, HorizDir, 5);
  OUTTEXTXY(220, 200, question);
  SETTEXTSTYLE(DefaultFont, HorizDir, 1);
  QUESTION_PUT();
  READNM();
  // MAXI is enough to name the range, as SET_LIMITS gives each range its own value.
  ANSWER_JUDGED(activity,
                MAXI == 4   ? "up-to-12"
                : MAXI == 6 ? "up-to-24"
                            : "up-to-60",
                question, CST(expected), STRALL, J33 == expected);
  if (J33 == expected) {
    GOOD();
    ENTRESC();
  } else {
    BAD();
    DELAYF(200);
    // The question makes way for the grid; NMJ and NMI have not been redrawn since it was asked.
    CLEARDEVICE();
    CHSPIC();
    grid();
    ENTRESC();
  }
  CLEARDEVICE();
}
