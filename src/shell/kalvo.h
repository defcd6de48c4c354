// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program shell: start-up and shutdown, the calibrated delay, the shared
// prompts, the title and the main menu.
#pragma once

#include "platform/units/pascal.h"

void DELAYF(Integer MS);
PString CST(Longint N);
void ENTRESC();

void PGM();
void KOT();
void ZUQ();
void INIT_VOC();
void BIGMENU();

// One measurement of the calibration loop: the value CZ1 takes from two time
// stamps, before the loop decides whether to measure again.
Word CALIBRATION_VALUE(Word first_stamp, Word second_stamp);
