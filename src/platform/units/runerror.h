// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Run-time errors: the run stops at once with the error number as exit code.
#pragma once

#include <string>

namespace platform {

// Writes "kalvo: run-time error N (what)" to standard error and ends the run.
[[noreturn]] void run_error(int code, const std::string& what);

}  // namespace platform
