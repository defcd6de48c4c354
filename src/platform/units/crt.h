// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard, speaker and delay services. Each of READKEY, KEYPRESSED and DELAY
// is a wait point: program time passes there and only there.
#pragma once

#include "platform/units/pascal.h"

// Waits for a key; an extended key gives 0, then its scan code on the next call.
char READKEY();
// True while a code waits; takes none. Finding none lets 1 ms pass (a
// poll loop that does nothing else lets its milliseconds pass in one
// stretch, until a key or a device is due).
bool KEYPRESSED();
void DELAY(Word ms);
void SOUND(Word hz);
void NOSOUND();
// The text cursor is invisible on the graphics screen.
void GOTOXY(Byte column, Byte row);
// Where the line editor's cursor stands while it waits for a key, and that
// its field has ended: the on-screen keys' erase key erases by it. Neither
// draws, sounds or waits.
void FIELD_CURSOR(const PString& TXT, Integer CPOS, Integer MAXLEN);
void FIELD_CLOSED();
