// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The quick exercises game: main menu key '0'. Small sums in coloured boxes
// at random places, each visible for a time set by the chosen speed, answered
// with one digit key; returns once the final score has been acknowledged.
#pragma once

void QUICKEX();
