// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the two tutors share inside their unit: the choices of the menus, the
// column being worked and the steps both take on it.
#pragma once

#include <string_view>

#include "platform/units/pascal.h"

namespace UKL1 {

extern char SWAUX;  // '1': each column gets its auxiliary exercise
extern char CHLV;   // level key, '3' or '4' once mapped
extern char CHMD;   // mode key
extern Integer ANSNM;
extern Integer DGT1, DGT2;  // top and bottom digit of the column
extern Integer CLRES;       // the column's result
extern Integer CLCAR;       // carry (1) or borrow (10) into the next column
extern char OPSIGN;         // '+' in ADD2, '-' in SUB2

// TXT blinks COUNT times at (COLUMN, ROW), LightMagenta then LightRed,
// DELAY(MS) each half; it ends in LightRed.
void BLINK(std::string_view TXT, Integer COUNT, Word MS, Integer COLUMN, Integer ROW);
// DIGIT blinks COUNT times in the same way, in the current column of ROW
// and at cell (AUXCOL, 12) of the auxiliary exercise together.
void BLINKPAIR(Integer DIGIT, Integer COUNT, Word MS, Integer ROW, Integer AUXCOL);
// TXT blinks until a key waits. The key is left for the field that opens next.
void BLINKKEY(std::string_view TXT, Word MS, Integer COLUMN, Integer ROW);
// One attempt at an answer in a field of WIDTH at (COLUMN, ROW): its value
// goes to ANSNM; a text without a number counts as 0.
void TYPEDANS(Integer WIDTH, Integer COLUMN, Integer ROW);
// The value of a digit key; 0 for any other key.
Integer KEYVALUE(char KEY);
// The digit of column K (1 = units) of a number text.
Integer COLDGT(const PString& NUMBER, Integer K);
// In practice: asks whether the columns get auxiliary exercises; only '1'
// keeps them.
void AUXQST();
// The answer of the auxiliary exercise, typed after its " = " under a
// blinking "---" until it is right. Each attempt first clears row 12 from
// CLEARX on, then earns GOOD or BAD at column 32 and a pause of MS. SHOWN
// is the exercise as it stands in row 12, for the record.
void AUXANSWER(Integer CLEARX, Word MS, const PString& SHOWN);
// A result digit asked of the child under a blinking "^": the field opens
// again until the right digit is typed. Nothing praises or blames.
void ASKDIGIT(Word MS);

}  // namespace UKL1
