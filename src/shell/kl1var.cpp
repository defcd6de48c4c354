// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/kl1var.h"

// Defines the globals that the shell and sound code share for keys, counters, pictures and
// settings; apart from two fixed words they start zero or empty.
Word HZ = 0, MZ = 0, SZ = 0, SZ1 = 0;
Word CZ2 = 0;
// DELAYF divides by this, so calibration must give it a nonzero value before the first pause.
Word CZ1 = 0;

char SWRM = 0;
bool VOICE_PRESENT = false;

char CH = 0, CHB = 0, CHR = 0, CHN = 0, CHK = 0, CH1 = 0;
PString ST1;

Word I = 0;
Integer J = 0;
Integer K = 0;
Integer NMBR = 0;
Integer NMJ = 0, NMI = 0;
Integer NMPC = 0;
Integer SWP = 0;
Integer TR1 = 0, TRNM = 0, NML = 0;
Word SR1 = 0;
Integer MAXJ = 0, MAXI = 0;
Integer J1 = 0, J2 = 0, J3 = 0, K1 = 0, K2 = 0, K3 = 0, I1 = 0, I2 = 0;
Integer J33 = 0;
Integer RC = 0;
PString STRALL;
PString VCNM;
PString FLNM;
UntypedFile TYTFILE;
Longint SIZE = 0;
Integer GD = 0, GM = 0;
Integer KV = 0;

// Holds one picture at a time, so PICTURE_ROWS draws each before it reads the next.
Byte VSRB[kPictureBufferSize] = {};

namespace KL1VAR {
const PString GOOD{"הפי"_cp};
const PString BAD{"יוגש"_cp};
}  // namespace KL1VAR

// Column tutor.
PString HDR1;
Integer Q1 = 0, Q2 = 0;
PString STN1, STN2, STN3;
Integer GXX1 = 0, GYY1 = 0;
Integer J11 = 0, J22 = 0;

// Relation between expressions.
Integer K4 = 0;
