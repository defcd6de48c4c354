// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The background music: a four-voice tune stepped on the timer-tick interrupt
// (1Ch), on the sound card's FM synthesiser or, without one, its melody alone
// on the PC speaker. The title starts it; the first main-menu key stops it.
#pragma once

#include "sound/real48.h"

// Finds the card (the first parameter may name its port or ask for the
// speaker), sets the timer to its standard rate and installs the tick handler.
void INIT_MUSIC();
// Starts the title tune; only while no tune plays.
void MANGIN3();
// Stops the tune, silences every voice and slows the timer back down.
void END_MANGINA();
// Puts the old tick handler back and, with FM, resets the card.
void FINISH_MUSIC();
// Timer channel 0 at r times its standard rate (r <= 1: the standard rate).
void SET_TIMER0(Real r);
