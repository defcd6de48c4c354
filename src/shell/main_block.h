// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's main block: start-up, delay calibration, PGM, shutdown.
#pragma once

void MAIN_BLOCK();
