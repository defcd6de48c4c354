// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <utility>

#include "platform/units/crt.h"
#include "platform/units/graph.h"
#include "platform/units/runtime.h"
#include "shell/kl1var.h"
#include "tutor/ukl1.h"
#include "tutor/ukl1_state.h"

using namespace UKL1;

namespace {

void LEVELMENU() {
  CLEARDEVICE();
  // The examples never ask about the auxiliary exercise, so a "no" given in an earlier practice
  // round has to be undone here.
  SWAUX = '1';
  SETCOLOR(LightCyan);
  SETTEXTSTYLE(DefaultFont, HorizDir, 3);
  // The Hebrew literals are stored back to front, since OUTTEXTXY draws from left to right.
  OUTTEXTXY(120, 1, "רוביח"_cp);
  SETTEXTSTYLE(DefaultFont, HorizDir, 2);
  SETCOLOR(LightMagenta);
  OUTTEXTXY(100, 50, "רוביח תולועפ"_cp);
  SETCOLOR(LightRed);
  OUTTEXTXY(100, 70, "    דומיל תמר רחב "_cp);
  SETCOLOR(LightMagenta);
  OUTTEXTXY(100, 100, "<1>  99 דע םירפסמ רוביח"_cp);
  OUTTEXTXY(100, 120, "<2> 999 דע םירפסמ רוביח"_cp);
  OUTTEXTXY(100, 140, "<9>               האיצי"_cp);
}

void MODEMENU() {
  SETCOLOR(LightMagenta);
  OUTTEXTXY(100, 180, "       רחב "_cp);
  OUTTEXTXY(100, 220, "<1>       תואמגוד"_cp);
  OUTTEXTXY(100, 240, "<2>         לוגרת"_cp);
  OUTTEXTXY(100, 260, "<9>         האיצי"_cp);
}

// The operands stand right-aligned on column 9, the sum's length decides
// how many columns are worked.
void DRAWEXERCISE() {
  HDR1 = PString(Q1 == 1 ? " רוביח תואמגוד"_cp : " רוביח יליגרת"_cp);
  HDRSCR();
  J1 = static_cast<Integer>(Random(static_cast<Word>(Q2)) + 1);
  J2 = static_cast<Integer>(Random(static_cast<Word>(Q2)) + 1);
  if (J1 < J2) std::swap(J1, J2);
  STN1 = NUMSTR(J1);
  STN2 = NUMSTR(J2);
  STN3 = NUMSTR(J1 + J2);
  // Both operands are drawn before they are padded, so the zeros stay off the screen. COLDGT needs
  // them: 7 + 5 = 12 works two columns, on "07" and "05".
  OUTTEXTXY(static_cast<Integer>(16 * (10 - static_cast<int>(STN1.size()))), 96, STN1);
  OUTTEXTXY(static_cast<Integer>(16 * (10 - static_cast<int>(STN2.size()))), 128, STN2);
  while (STN2.size() < STN3.size()) STN2 = "0" + STN2;
  while (STN1.size() < STN3.size()) STN1 = "0" + STN1;
  OUTTEXTXY(96, 112, "+");
  LINE(96, 160, 160, 160);
  SETTEXTSTYLE(DefaultFont, HorizDir, 2);
  OUTTEXTXY(440, 80, "םיבלשב ליגרתה תא רותפנ"_cp);
}

void AUXEXERCISE() {
  BLINKPAIR(DGT1, 6, 50, 7, 18);
  SETCELL(19, 12);
  WRCELL(" + ");
  BLINKPAIR(DGT2, 6, 100, 9, 22);
  // CLRES is still the whole column sum here, and CLCAR is already 0, so the carry is worked back
  // from the sum: 4, 3 and a carry of 1 give 8 - 4 - 3 = 1, shown as "1+4+3=".
  if (Q1 == 1) {
    SETCELL(23, 12);
    WRCELL(" = " + NUMSTR(CLRES));
  } else {
    // the field and the last word go before each attempt
    AUXANSWER(400, 200,
              (CLRES > DGT1 + DGT2 ? NUMSTR(CLRES - DGT1 - DGT2) + "+" : PString()) + NUMSTR(DGT1) +
                  "+" + NUMSTR(DGT2) + "=");
  }
}

void COLUMN() {
  SETCOLOR(LightCyan);
  if (CLCAR > 0) {
    SETCELL(15, 8);
    WRCELL(NUMSTR(CLCAR) + PString(":רוכזנ תמדוק הלועפמ"_cp));
    DELAY(20);
    CLRLOW();
  }
  SETCOLOR(LightRed);
  DGT1 = COLDGT(STN1, I1);
  DGT2 = COLDGT(STN2, I1);
  if (SWAUX == '1' && CLCAR > 0) {
    SETCELL(14, 12);
    WRCELL(NUMSTR(CLCAR) + " +");
  }
  CLRES = static_cast<Integer>(DGT1 + DGT2 + CLCAR);
  // The old carry is spent once it is in CLRES; a sum of 9 or less must hand 0 to the next column.
  CLCAR = 0;
  DELAY(50);
  if (SWAUX == '1') AUXEXERCISE();
  CLRLOW();
  // Split only after the auxiliary exercise, which asks for the full sum: 15 becomes carry 1 and
  // digit 5, the single digit ASKDIGIT can take.
  if (CLRES > 9) {
    CLCAR = static_cast<Integer>(CLRES / 10);
    CLRES = static_cast<Integer>(CLRES - 10 * CLCAR);
    SETCELL(18, 15);
    WRCELL(PString("רוכזנ "_cp) + NUMSTR(CLCAR) + PString(" תורשעה תרפס תא"_cp));
    SETCELL(18, 17);
    WRCELL("  האבה הלועפה עוציבל  "_cp);
  }
  if (Q1 == 2) {
    SETCELL(18, 20);
    WRCELL("םושרנ תודיחיה תרפס תא"_cp);
    SETCELL(18, 23);
    WRCELL("^-ה ןמיסל לעמ ,האצותב"_cp);
    ASKDIGIT(20);
  } else {
    SETCELL(18, 20);
    WRCELL("      תודיחיה תרפס תא"_cp);
    SETCELL(18, 23);
    WRCELL("        .האצותב םושרנ"_cp);
    BLINK(NUMSTR(CLRES), 6, 20, static_cast<Integer>(10 - I1), 12);
  }
  ENTPRM();
  // Esc has no effect at this point: EXERCISES overwrites CH with a fresh key after the last
  // column.
  CH = READKEY();
  SETFILLSTYLE(SolidFill, Black);
  // Starts at x = 176, right of the worked columns, so the exercise and the result digits found so
  // far stay on screen.
  BAR(176, 112, GETMAXX(), 388);
  CLRLOW();
}

// Esc after an exercise leaves CH at 27, which also ends the loop in ADD2.
void EXERCISES() {
  CH = '1';
  while (CH != 27) {
    DRAWEXERCISE();
    CLRES = 0;
    CLCAR = 0;
    for (I1 = 1; I1 <= static_cast<Integer>(STN3.size()); ++I1) COLUMN();
    ENTESCPRM();
    CH = READKEY();
  }
}

}  // namespace

void ADD2() {
  CH = '1';
  OPSIGN = '+';
  while (CH != 27) {
    LEVELMENU();
    CHLV = READKEY();
    Q1 = KEYVALUE(CHLV);
    SETCOLOR(LightRed);
    OUTTEXTXY(80, static_cast<Integer>(20 * Q1 + 80), ">");
    if (CHLV == '9') return;
    // The level is kept as '3' or '4', the codes RECORD_TRY reads; typing 3 or 4 directly is
    // accepted as well.
    if (CHLV == '1') CHLV = '3';
    if (CHLV == '2') CHLV = '4';
    Q1 = KEYVALUE(CHLV);
    // The largest operand: 49 + 49 = 98 and 499 + 499 = 998 stay within two and three digits.
    Q2 = Q1 == 3 ? 49 : 499;
    if (CHLV < '1' || CHLV > '4') continue;
    MODEMENU();
    CHMD = READKEY();
    if (CHMD == '9') return;
    // From here Q1 is the mode, no longer the level: 1 shows examples, 2 asks for answers.
    Q1 = KEYVALUE(CHMD);
    SETCOLOR(LightRed);
    OUTTEXTXY(80, static_cast<Integer>(20 * Q1 + 200), ">");
    if (CHMD == '2') AUXQST();
    if (Q1 != 1 && Q1 != 2) continue;
    EXERCISES();
  }
}
