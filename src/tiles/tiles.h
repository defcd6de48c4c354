// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Counting pictures: one 64 x 64 tile loaded from its file and stamped in
// rows and grids on a 63-pixel pitch, each tile covering the last pixel
// column and row of its neighbours.
#pragma once

void RDPIC();
void CHSPIC();
void PRNM();
void NMPIC();
void NMIJPIC();
void HLKPIC();
void TUR();
