// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The answer feedback: a word drawn fourteen times in rising colours, one
// rising beep a step, then the spoken clip when the sound card was chosen.
// Both leave DefaultFont size 4, colour Yellow and K = 14; callers draw their
// next text in that style.
#pragma once

void GOOD();
void BAD();
