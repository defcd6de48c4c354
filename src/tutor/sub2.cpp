// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/units/crt.h"
#include "platform/units/graph.h"
#include "platform/units/runtime.h"
#include "shell/kl1var.h"
#include "tutor/ukl1.h"
#include "tutor/ukl1_state.h"

using namespace UKL1;

namespace {

void SHOWAT(Integer COLUMN, Integer ROW, std::string_view TXT) {
  SETCELL(COLUMN, ROW);
  WRCELL(TXT);
}

void LEVELMENU() {
  SETTEXTSTYLE(DefaultFont, HorizDir, 3);
  SETCOLOR(LightRed);
  OUTTEXTXY(120, 1, "רוסיח"_cp);
  SETTEXTSTYLE(DefaultFont, HorizDir, 2);
  SETCOLOR(LightMagenta);
  SHOWAT(14, 7, "    דומיל תמר רחב "_cp);
  SHOWAT(10, 10, "<1>  99 דע םירפסמ רוסיח"_cp);
  SHOWAT(10, 12, "<2> 999 דע םירפסמ רוסיח"_cp);
  SHOWAT(10, 14, "<9>               האיצי"_cp);
}

void MODEMENU() {
  SHOWAT(14, 16, "          רחב "_cp);
  SHOWAT(10, 18, "<1>       תואמגוד"_cp);
  SHOWAT(10, 20, "<2>         לוגרת"_cp);
  SHOWAT(10, 22, "<9>         האיצי"_cp);
}

// Waits for one of the keys '1' ... '9'; the others do nothing.
char MENUKEY() {
  char key = '0';
  while (key < '1' || key > '9') key = READKEY();
  return key;
}

void DRAWEXERCISE() {
  HDR1 = PString(Q1 == 1 ? " רוסיח תואמגוד"_cp : " רוסיח יליגרת"_cp);
  HDRSCR();
  J1 = static_cast<Integer>(Random(static_cast<Word>(2 * Q2)) + 2);
  J2 = static_cast<Integer>(Random(static_cast<Word>(J1 - 1)) + 1);
  STN1 = NUMSTR(J1);
  STN2 = NUMSTR(J2);
  SHOWAT(static_cast<Integer>(10 - STN1.size()), 7, STN1);
  SHOWAT(static_cast<Integer>(10 - STN2.size()), 9, STN2);
  while (STN2.size() < STN1.size()) STN2 = "0" + STN2;
  SHOWAT(6, 8, "-");
  LINE(96, 160, 160, 160);
  SETTEXTSTYLE(DefaultFont, HorizDir, 2);
  SETCOLOR(LightRed);
  SHOWAT(15, 5, "םיבלשב ליגרתה תא רותפנ"_cp);
}

// The column that lent 10 to its right-hand neighbour writes its top digit
// one less; a 0 becomes 9 and has to borrow in turn.
void LENT() {
  J33 = DGT1;
  if (DGT1 == 0) {
    J11 = 9;
    J22 = 1;
  } else {
    J11 = static_cast<Integer>(DGT1 - 1);
    J22 = 0;
    DGT1 = static_cast<Integer>(DGT1 - 1);
  }
  SETCOLOR(Yellow);
  SHOWAT(3, 16, NUMSTR(CLCAR) + PString(":וניוול תמדוק הלועפב"_cp));
  SHOWAT(3, 18, NUMSTR(J11) + PString(" םושרנ "_cp) + NUMSTR(J33) + PString(" םוקמב ןכלו"_cp));
}

void BORROW() {
  CLCAR = 10;
  CLRLOW();
  SETCOLOR(LightMagenta);
  if (J22 == 0)
    SHOWAT(3, 20,
           PString("10 הוולנ ןכלו "_cp) + NUMSTR(DGT2) + PString("-מ ןטק "_cp) + NUMSTR(DGT1));
  else
    SHOWAT(3, 25, "10 וניול רבכ ןכל 0-מ ונתחפה"_cp);
}

// A top digit 0 that lent to its right has borrowed 10 in turn and stands
// as 9 (J11); the exercise shows it so, without the 10, so that what it
// shows adds up to the digit it asks for.
void AUXEXERCISE() {
  BLINK(NUMSTR(J22 == 1 ? J11 : DGT1), 6, 20, 18, 12);
  SHOWAT(19, 12, " - ");
  BLINKPAIR(DGT2, 5, 21, 9, 22);
  if (Q1 == 1)
    SHOWAT(23, 12, " = " + NUMSTR(CLRES));
  else
    // the typed field stays; only the last word goes
    AUXANSWER(512, 500,
              (CLCAR > 0 && J22 == 0 ? PString("10+") : PString()) + NUMSTR(J22 == 1 ? J11 : DGT1) +
                  "-" + NUMSTR(DGT2) + "=");
}

void COLUMN() {
  static const PString kTitles[] = {":תודיחי רוסיח"_cp, ":תורשע  רוסיח"_cp, ":תואמ   רוסיח"_cp};
  SETCOLOR(LightMagenta);
  SHOWAT(22, 7, kTitles[I1 - 1]);
  SETCOLOR(LightRed);
  DGT1 = COLDGT(STN1, I1);
  DGT2 = COLDGT(STN2, I1);
  J22 = 0;
  if (CLCAR > 0) LENT();
  CLCAR = 0;
  if (DGT2 > DGT1 || J22 == 1) BORROW();
  if (SWAUX == '1' && CLCAR > 0 && J22 == 0) SHOWAT(13, 12, NUMSTR(CLCAR) + " +");
  CLRES = static_cast<Integer>(CLCAR + DGT1 - DGT2 - J22);
  DELAY(100);
  if (SWAUX == '1') AUXEXERCISE();
  if (CLCAR > 0) {
    DELAY(200);
    CLRLOW();
  }
  if (Q1 == 2)
    ASKDIGIT(10);
  else
    BLINK(NUMSTR(CLRES), 6, 20, static_cast<Integer>(10 - I1), 12);
  ENTPRM();
  CH = READKEY();
  CLRLOW();
  SETFILLSTYLE(SolidFill, Black);
  BAR(176, 96, GETMAXX(), GETMAXY());
}

}  // namespace

void SUB2() {
  CH = '1';
  OPSIGN = '-';
  SWAUX = '1';
  LEVELMENU();
  CHLV = MENUKEY();
  if (CHLV >= '5') return;
  if (CHLV == '1') CHLV = '3';
  if (CHLV == '2') CHLV = '4';
  Q1 = KEYVALUE(CHLV);
  SETCOLOR(LightRed);
  Q2 = Q1 == 3 ? 49 : 499;
  MODEMENU();
  CHMD = MENUKEY();
  if (CHMD >= '3') return;
  Q1 = KEYVALUE(CHMD);
  SETCOLOR(LightRed);
  if (CHMD == '2') AUXQST();
  while (CH != 27) {
    DRAWEXERCISE();
    CLRES = 0;
    CLCAR = 0;
    for (I1 = 1; I1 <= static_cast<Integer>(STN1.size()); ++I1) COLUMN();
    ENTESCPRM();
    CH = READKEY();
  }
}
