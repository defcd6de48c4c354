// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The column arithmetic tutor: written addition and subtraction of numbers
// up to 99 or 999, walked through column by column from the units, with the
// carries and borrows explained. Texts stand in 16 x 16-pixel text cells:
// cell (column n, row m) has its top-left pixel at (16n, 16m - 16).
#pragma once

#include <string_view>

#include "platform/units/pascal.h"

void ADD2();
void SUB2();

// The screen routines both tutors draw with; all text is DefaultFont size 2.

// Makes (COLUMN, ROW) the current cell.
void SETCELL(Integer COLUMN, Integer ROW);
// Draws TXT at the current cell in the current colour.
void WRCELL(std::string_view TXT);
void WRNUM(Integer N);
PString NUMSTR(Longint N);
// Clears the lower half of the screen, from y = 240 down.
void CLRLOW();
// A clear screen with the header HDR1 on it.
void HDRSCR();
void ENTPRM();
void ENTESCPRM();
