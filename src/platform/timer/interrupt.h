// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// An interrupt handler, as a vector holds it: the timer calls the one on
// vector 1Ch at every tick; DOS's GETINTVEC and SETINTVEC read and set it.
#pragma once

using InterruptHandler = void (*)();
