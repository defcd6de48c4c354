// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Multiplication and division with grids of counting pictures: main menu keys
// '5' and '6'. Each sub-menu offers worked examples or practice with products
// (or dividends) up to 12, 24 or 60 and returns when Esc is pressed there.
#pragma once

#include <string_view>

#include "platform/units/pascal.h"

void CFLMENU();
void HLKMENU();

// The four loops read the limits MAXJ (rows) and MAXI (tiles in a row) that
// the sub-menu item sets, and return on Esc at the continue prompt.
void CFL();
void CFLT();
void HLK();
void HLKT();

// What the two activities share.

// The sub-menu loop: the title, six item lines and the exit line; items '1'
// to '3' run `examples`, '4' to '6' `practice`, each with the limits of its
// range.
void MULDIV_MENU(std::string_view title, const PString (&lines)[7], void (*examples)(),
                 void (*practice)());
// The examples loop, each exercise pictured by `grid` (NMIJPIC or HLKPIC).
void SHOW_EXAMPLES(void (*grid)());
// NMJ rows of NMI tiles, each up to its limit.
void DRAW_FACTORS();
// Practice raises a short row: to 3..6 tiles in range 24, 4..10 in range 60.
void RAISE_ROW_LENGTH();
// The practice screen's title, in Yellow at size 4 on a cleared screen.
void PRACTICE_TITLE(std::string_view title);
// The practice question under its instruction line, the typed answer in J33,
// and the feedback; a wrong answer is followed by the grid of the exercise.
// The answer goes into the record under `activity`.
void ASK_AND_JUDGE(std::string_view activity, const PString& question, Integer expected,
                   void (*grid)());
