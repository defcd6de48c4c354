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

namespace {

// The sign of K1 + K2 against K3 + K4.
char RIGHT_SIGN() {
  Integer left = static_cast<Integer>(K1 + K2);
  Integer right = static_cast<Integer>(K3 + K4);
  return left > right ? '>' : left < right ? '<' : '=';
}

// Two sums in boxes, drawn KV times their base size.
void DRAW_SCREEN() {
  CLEARDEVICE();
  KV = 2;
  // The credit keeps the colour in force: the menu's LightGreen at first,
  // then the Green of this screen's own prompt.
  SETTEXTSTYLE(DefaultFont, HorizDir, 1);
  OUTTEXTXY(1, 1, "          ZUQ  ");
  SETTEXTSTYLE(DefaultFont, HorizDir, static_cast<Word>(2 * KV));
  SETCOLOR(LightMagenta);
  OUTTEXTXY(static_cast<Integer>(50 * KV), static_cast<Integer>(20 * KV), "הוושו ןטק לודג"_cp);
  SETCOLOR(LightRed);
  SETTEXTSTYLE(DefaultFont, HorizDir, static_cast<Word>(KV));
  OUTTEXTXY(static_cast<Integer>(80 * KV), static_cast<Integer>(70 * KV),
            "= וא < וא > ןמיס שקה"_cp);
  K1 = static_cast<Integer>(Random(4) + 3);
  K2 = static_cast<Integer>(Random(4) + 3);
  K3 = static_cast<Integer>(Random(4) + 3);
  K4 = static_cast<Integer>(Random(4) + 3);
  SETTEXTSTYLE(DefaultFont, HorizDir, static_cast<Word>(2 * KV));
  SETFILLSTYLE(SolidFill, Cyan);
  BAR(static_cast<Integer>(75 * KV), static_cast<Integer>(95 * KV), static_cast<Integer>(130 * KV),
      static_cast<Integer>(116 * KV));
  BAR(static_cast<Integer>(215 * KV), static_cast<Integer>(95 * KV), static_cast<Integer>(270 * KV),
      static_cast<Integer>(116 * KV));
  SETCOLOR(Black);
  OUTTEXTXY(static_cast<Integer>(80 * KV), static_cast<Integer>(100 * KV), CST(K1) + "+" + CST(K2));
  OUTTEXTXY(static_cast<Integer>(220 * KV), static_cast<Integer>(100 * KV),
            CST(K3) + "+" + CST(K4));
}

// The typed sign, judged. Any key but a sign, Esc too, is wrong and stays
// in CH as typed.
void JUDGE_SIGN() {
  CH = AS_SIGN(READKEY());
  ANSWER_JUDGED("relations-sums", "3-6", CST(K1) + "+" + CST(K2) + " ? " + CST(K3) + "+" + CST(K4),
                PString(1, CH1), PString(1, CH), CH == CH1);
  if (CH == CH1)
    GOOD();
  else
    BAD();
}

}  // namespace

void RELEXP() {
  CH = '1';
  while (CH != 27) {
    DRAW_SCREEN();
    CH1 = RIGHT_SIGN();
    QUESTION_PUT();
    JUDGE_SIGN();
    SETTEXTSTYLE(DefaultFont, HorizDir, static_cast<Word>(2 * KV));
    OUTTEXTXY(static_cast<Integer>(160 * KV), static_cast<Integer>(100 * KV), PString(1, CH));
    SETCOLOR(LightCyan);
    OUTTEXTXY(static_cast<Integer>(136 * KV), static_cast<Integer>(140 * KV),
              CST(K1 + K2) + CH1 + CST(K3 + K4));
    SETTEXTSTYLE(DefaultFont, HorizDir, static_cast<Word>(KV));
    SETCOLOR(Green);
    OUTTEXTXY(1, static_cast<Integer>(170 * KV), "האיציל-ESC  ךשמהל-ENTER שקה"_cp);
    CH = READKEY();
  }
  // The main menu ends the program on Esc in CH.
  CH = '1';
}
