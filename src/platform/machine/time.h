// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's time: microseconds of program time since the run began.
// Every device, wait point and sound event counts in it.
#pragma once

#include <cstdint>

namespace platform {

using Micros = std::int64_t;

}  // namespace platform
