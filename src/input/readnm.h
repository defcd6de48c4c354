// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The number reader every activity uses for a typed answer.
#pragma once

// Reads a typed number of at most two characters at text cell (36, 25) into
// J33 (the conversion's error position goes to RC). Escape or F1 ends the
// entry like Enter, with whatever the field holds; two blanks give 0.
void READNM();
