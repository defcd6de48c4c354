// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu: its screen, and the activity behind each key.
#pragma once

void DRAW_MAIN_MENU();
// Runs the activity of `key`; a key without one runs nothing.
void RUN_ACTIVITY(char key);
