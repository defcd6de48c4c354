// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Addition and subtraction to 24 with counting pictures: main menu keys '3'
// and '4'. Each offers worked examples or practice in one of three ranges and
// returns when Esc is pressed at its sub-menu.
#pragma once

void ADDPIC();
void SUBPIC();

// What the two activities share.

// The sub-menu's choices under the title: DefaultFont size 3, LightRed.
void DRAW_ADDSUB_CHOICES();
// Reads the range key into K1: '1', '2' or '3' by position; any other key,
// Esc too, is range 3.
void READ_RANGE();
// The record's name of range K1: "up-to-9", "up-to-16" or "up-to-24".
const char* RANGE_NAME();
// The two numbers of an exercise, J1 and J2, for range K1.
void DRAW_OPERANDS();
