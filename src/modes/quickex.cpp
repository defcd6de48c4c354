// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "modes/quickex.h"

#include "input/val.h"
#include "platform/units/crt.h"
#include "platform/units/graph.h"
#include "platform/units/record.h"
#include "platform/units/runtime.h"
#include "shell/kalvo.h"
#include "shell/kl1var.h"
#include "sound/feedback.h"

// The game's own variables; no other screen reads them.
Integer I4;     // speed, 1..9
Integer NIKUD;  // score
Integer MONE;   // number of the exercise being shown
Integer L1;     // width of the exercise box; its height is half of it
Integer I3;     // poll counter of the exercise being shown
PString KEYS;   // the keys typed at the exercise being shown, for the record
bool SOLVED;    // whether one of them was right

namespace {

constexpr char kEsc = 27;

// A key's one-character text read as a decimal number: anything but a digit,
// Escape too, is 0.
Integer KEY_VALUE(char key) {
  Integer value = 0, code = 0;
  VAL(PString(1, key), value, code);
  return value;
}

void INSTRUCTIONS() {
  CLEARDEVICE();
  SETCOLOR(LightMagenta);
  SETTEXTSTYLE(DefaultFont, HorizDir, 3);
  OUTTEXTXY(150, 20, "םיריהמ םיליגרת"_cp);
  SETTEXTSTYLE(DefaultFont, HorizDir, 2);
  SETCOLOR(Yellow);
  OUTTEXTXY(70, 100, "םיעיפומה םיליגרת ליכמ קחשמה"_cp);
  OUTTEXTXY(70, 130, "תא  שיקהל  ךילעו  רצק  ןמזל"_cp);
  OUTTEXTXY(70, 160, "        .ומלעיש ינפל םנורתפ"_cp);
  OUTTEXTXY(70, 190, "         .םיליגרת 100 קחשמב"_cp);
  SETCOLOR(LightCyan);
  OUTTEXTXY(70, 220, "ועיפוי  הב  תוריהמה  תא רחב"_cp);
  OUTTEXTXY(70, 250, "           : (1-9) םיליגרתה"_cp);
  ZUQ();
}

// The speed key is echoed in the style the logo band leaves, DefaultFont
// size 5 in LightGreen.
void READ_SPEED() {
  CH = READKEY();
  OUTTEXTXY(30, 250, PString(1, CH));
  I4 = KEY_VALUE(CH);
  if (I4 < 1) I4 = 1;
}

PString SPEED_NAME() {
  return "speed-" + CST(I4);
}

void COLOURED_BOX() {
  SETFILLSTYLE(SolidFill, Random(14));
  BAR(K1, K2, static_cast<Integer>(K1 + L1), static_cast<Integer>(K2 + L1 / 2));
}

// One key of the exercise on the screen. A right one is praised and scored,
// and ends the exercise at once, as Escape does.
void TAKE_KEY() {
  CHN = READKEY();
  ST1 = PString(1, CHN);
  KEYS += CHN;
  if (CHN == kEsc) {
    CH = kEsc;
    I3 = 30;
  }
  K = KEY_VALUE(CHN);
  if (I1 + I2 == K) {
    SOLVED = true;
    ANSWER_JUDGED("quick-game", SPEED_NAME(), CST(I1) + "+" + CST(I2), CST(I1 + I2), KEYS, true);
    GOOD();
    NIKUD = static_cast<Integer>(NIKUD + 10 + I4);
    DELAYF(100);
    SETFILLSTYLE(SolidFill, Black);
    BAR(10, 400, 130, GETMAXY());
    I3 = 30;
  }
}

void EXERCISE() {
  SETTEXTSTYLE(TriplexFont, HorizDir, 6);
  I1 = static_cast<Integer>(Random(6));
  I2 = static_cast<Integer>(Random(5));
  K1 = static_cast<Integer>(Random(static_cast<Word>(GETMAXX() - L1)));
  K2 = static_cast<Integer>(Random(static_cast<Word>(GETMAXY() - L1)));
  COLOURED_BOX();
  OUTTEXTXY(static_cast<Integer>(K1 + 30), static_cast<Integer>(K2 + 1), CST(I1) + "+" + CST(I2));
  QUESTION_PUT();
  KEYS = "";
  SOLVED = false;
  for (I3 = 1; I3 < 30; ++I3) {
    DELAYF(static_cast<Integer>(120 - 10 * I4));
    if (KEYPRESSED()) TAKE_KEY();
  }
  // An exercise gone unsolved is a wrong answer, unless Escape ended the game.
  if (!SOLVED && CH != kEsc)
    ANSWER_JUDGED("quick-game", SPEED_NAME(), CST(I1) + "+" + CST(I2), CST(I1 + I2), KEYS, false);
  COLOURED_BOX();
  ++MONE;
}

void RUNNING_SCORE() {
  SETFILLSTYLE(SolidFill, Black);
  BAR(300, 400, GETMAXX(), GETMAXY());
  SETTEXTSTYLE(DefaultFont, HorizDir, 4);
  OUTTEXTXY(300, 400, CST(NIKUD) + PString(":דוקינ"_cp));
}

void FINAL_SCORE() {
  BAR(100, 400, GETMAXX(), GETMAXY());
  SETTEXTSTYLE(DefaultFont, HorizDir, 4);
  OUTTEXTXY(100, 400, CST(NIKUD) + PString(":יפוס דוקינ"_cp));
}

}  // namespace

void QUICKEX() {
  INSTRUCTIONS();
  READ_SPEED();
  CLEARDEVICE();
  SETCOLOR(Yellow);
  MONE = 1;
  NIKUD = 0;
  L1 = 160;
  CH = '1';
  // 99 exercises, though the instructions promise 100.
  while (MONE < 100 && CH != kEsc) {
    EXERCISE();
    RUNNING_SCORE();
  }
  FINAL_SCORE();
  SCORE_REACHED("quick-game", SPEED_NAME(), NIKUD);
  CH = READKEY();
  CLEARDEVICE();
  CH = '1';
}
