// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Number recognition and relations: main menu keys '1', '2' and '9'. Each
// returns to the main menu with a key other than Esc in CH.
#pragma once

// Numbers up to 60 as rows of counting pictures; returns on Esc at its
// sub-menu.
void NMREC();
// The relation sign between two groups of pictures, shown or typed; returns
// on Esc at its sub-menu.
void RELPIC();
// The relation sign between two sums; returns on Esc at its continue prompt.
void RELEXP();

// A typed relation sign: ',' and '.' stand for '<' and '>'; any other key
// stands for itself.
char AS_SIGN(char key);
