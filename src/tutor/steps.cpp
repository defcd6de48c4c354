// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "input/ukltv.h"
#include "input/val.h"
#include "platform/units/crt.h"
#include "platform/units/graph.h"
#include "platform/units/record.h"
#include "shell/kl1var.h"
#include "tutor/ukl1.h"
#include "tutor/ukl1_state.h"

namespace UKL1 {

// '1' turns the auxiliary exercise on; any other key stored here turns it off.
char SWAUX = '1';
char CHLV = '0';
char CHMD = '0';
Integer ANSNM = 0;
Integer DGT1 = 0, DGT2 = 0;
// The answer expected next: AUXANSWER and ASKDIGIT loop until ANSNM equals it.
Integer CLRES = 0;
// Addition keeps the carry here, subtraction the 10 it borrowed.
Integer CLCAR = 0;
char OPSIGN = '+';

namespace {

void SHOW(std::string_view TXT, Word COLOR, Integer COLUMN, Integer ROW) {
  SETCOLOR(COLOR);
  SETCELL(COLUMN, ROW);
  WRCELL(TXT);
}

// One attempt at the column's answer, into the record: the exercise and its
// column, with the auxiliary exercise after a colon.
void RECORD_TRY(const PString& AUX) {
  ANSWER_JUDGED(OPSIGN == '+' ? "column-addition" : "column-subtraction",
                CHLV == '3' ? "up-to-99" : "up-to-999",
                NUMSTR(J1) + OPSIGN + NUMSTR(J2) + " column " + NUMSTR(I1) + AUX, NUMSTR(CLRES),
                UKLTV::STRALL, ANSNM == CLRES);
}

}  // namespace

// Counts in the shared I, so a caller cannot keep its own loop in I; the columns are counted in
// I1. The text is left in LightRed.
void BLINK(std::string_view TXT, Integer COUNT, Word MS, Integer COLUMN, Integer ROW) {
  for (I = 1; I <= static_cast<Word>(COUNT); ++I) {
    SHOW(TXT, LightMagenta, COLUMN, ROW);
    DELAY(MS);
    SHOW(TXT, LightRed, COLUMN, ROW);
    DELAY(MS);
  }
}

// Shows the digit in the exercise and in the auxiliary line at once; column 10 - I1 is 9 for the
// units and 8 for the tens.
void BLINKPAIR(Integer DIGIT, Integer COUNT, Word MS, Integer ROW, Integer AUXCOL) {
  for (I = 1; I <= static_cast<Word>(COUNT); ++I) {
    for (Word color : {LightMagenta, LightRed}) {
      SETCOLOR(color);
      SETCELL(static_cast<Integer>(10 - I1), ROW);
      WRNUM(DIGIT);
      SETCELL(AUXCOL, 12);
      WRNUM(DIGIT);
      DELAY(MS);
    }
  }
}

// The key that ends the blinking is left unread, for the input field that follows. With a key
// already waiting nothing is drawn.
void BLINKKEY(std::string_view TXT, Word MS, Integer COLUMN, Integer ROW) {
  while (!KEYPRESSED()) {
    SHOW(TXT, LightMagenta, COLUMN, ROW);
    DELAY(MS);
    if (KEYPRESSED()) break;
    SHOW(TXT, LightRed, COLUMN, ROW);
    DELAY(MS);
  }
}

void TYPEDANS(Integer WIDTH, Integer COLUMN, Integer ROW) {
  UKLTV::STRALL = "  ";
  INPUTSTRE(UKLTV::STRALL, WIDTH, COLUMN, ROW, TERM, CHK);
  // Takes off one trailing blank, so "7 " is converted and recorded as "7".
  if (!UKLTV::STRALL.empty() && UKLTV::STRALL.back() == ' ') UKLTV::STRALL.pop_back();
  VAL(UKLTV::STRALL, ANSNM, RC);
}

Integer KEYVALUE(char KEY) {
  Integer value = 0, at = 0;
  VAL(PString(1, KEY), value, at);
  return value;
}

Integer COLDGT(const PString& NUMBER, Integer K) {
  Integer digit = 0, at = 0;
  VAL(NUMBER.substr(NUMBER.size() - static_cast<std::size_t>(K), 1), digit, at);
  I = static_cast<Word>(at);
  return digit;
}

void AUXQST() {
  OUTTEXTXY(60, 380, "(2-אל  1-ןכ) ? רזע יליגרת ףיסוהל"_cp);
  SWAUX = READKEY();
}

void AUXANSWER(Integer CLEARX, Word MS, const PString& SHOWN) {
  SETCELL(23, 12);
  WRCELL(" = ");
  QUESTION_PUT();
  BLINKKEY("---", 10, 26, 13);
  // Any value other than CLRES will do; it makes the loop run at least once.
  ANSNM = static_cast<Integer>(CLRES + 1);
  while (ANSNM != CLRES) {
    SETFILLSTYLE(SolidFill, Black);
    // The field starts at x = 416 and the verdict at 512, so a CLEARX of 400 wipes both and 512
    // the verdict alone.
    BAR(CLEARX, 176, GETMAXX(), 192);
    TYPEDANS(2, 26, 12);
    RECORD_TRY(": " + SHOWN);
    // In the colour the field leaves, LightMagenta.
    SETCELL(32, 12);
    WRCELL(ANSNM == CLRES ? KL1VAR::GOOD : KL1VAR::BAD);
    DELAY(MS);
  }
}

// CLRES must already be a single digit, as the field is one character wide. No verdict is written;
// a wrong digit just brings the field back.
void ASKDIGIT(Word MS) {
  ANSNM = static_cast<Integer>(CLRES + 1);
  QUESTION_PUT();
  BLINKKEY("^", MS, static_cast<Integer>(10 - I1), 13);
  while (ANSNM != CLRES) {
    // The bar falls on the still-empty cell left of the field: a wrong digit
    // stays in view until the child's next key replaces it.
    SETFILLSTYLE(SolidFill, Black);
    // In the units column the bar covers x = 128 to 142, and the field begins at 144.
    BAR(static_cast<Integer>(144 - 16 * I1), 176, static_cast<Integer>(158 - 16 * I1), 192);
    TYPEDANS(1, static_cast<Integer>(10 - I1), 12);
    RECORD_TRY("");
  }
}

}  // namespace UKL1
