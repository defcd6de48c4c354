// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The shared state: the variables every screen works on, and the typed
// constants of the program. Plain global data, read and written directly;
// there is no other channel between the screens.
#pragma once

#include "platform/units/dos.h"
#include "platform/units/pascal.h"

// Time of day as last read, and the delay calibration.
extern Word HZ, MZ, SZ, SZ1;
extern Word CZ2;  // first time stamp of a measurement: 60 * SZ + SZ1
extern Word CZ1;  // measured length of a nominal one-second delay; 60 is exact

// Sound mode, chosen once at the start.
extern char SWRM;  // '2' answers spoken through the sound card, '3' no sound
extern bool VOICE_PRESENT;

// Keys.
extern char CH;   // main-menu key
extern char CHB;  // sub-menu key
extern char CHR;  // continue-or-exit key
extern char CHN;  // one-key answer
extern char CHK;  // the line editor's exit key
extern char CH1;  // sound-choice key; later the expected relation sign
extern PString ST1;

// Counters and values.
extern Word I;
extern Integer J;
extern Integer K;
extern Integer NMBR;
extern Integer NMJ, NMI;
extern Integer NMPC;
extern Integer SWP;
extern Integer TR1, TRNM, NML;
extern Word SR1;
extern Integer MAXJ, MAXI;
extern Integer J1, J2, J3, K1, K2, K3, I1, I2;
extern Integer J33;
extern Integer RC;
extern PString STRALL;
extern PString VCNM;
extern PString FLNM;
extern UntypedFile TYTFILE;
extern Longint SIZE;
extern Integer GD, GM;
extern Integer KV;

// The picture buffer: one image record, large enough for the biggest picture
// the program loads (a 399 x 101 strip).
inline constexpr int kPictureBufferSize = 20206;
extern Byte VSRB[kPictureBufferSize];

// Typed constants shown by the column tutor. They live in the unit's own
// namespace because the feedback procedures GOOD and BAD share their names.
namespace KL1VAR {
extern const PString GOOD;  // "nice"
extern const PString BAD;   // "wrong"
}  // namespace KL1VAR

// Column tutor: the exercise header, the level and range, the operands'
// texts, the current text cell (in half cells) and the borrow explanation.
extern PString HDR1;
extern Integer Q1, Q2;
extern PString STN1, STN2, STN3;
extern Integer GXX1, GYY1;
extern Integer J11, J22;

// Relation between expressions: the fourth addend, beside K1 to K3.
extern Integer K4;
