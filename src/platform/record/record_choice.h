// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a run records, from its options.
#pragma once

#include "platform/machine/command_line.h"

namespace platform::record {

// The launcher calls this before the program starts.
void choose_record(const CommandLine& options);

}  // namespace platform::record
