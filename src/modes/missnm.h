// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The hidden number in the square: main menu key '7'. A picture fills the
// left of the screen; under it an addition or subtraction waits for its
// missing number, typed as one key into the green square. Returns when Esc
// is pressed at the continue prompt.
#pragma once

void MISSNM();

// Draws the four strips of "fl14.pic" on the left of the screen and keeps the
// part that slides in the picture buffer; a missing file draws nothing.
void READ_PICTURE();
