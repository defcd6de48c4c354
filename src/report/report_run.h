// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// `kalvo --report`: reads the record files, writes the report.
#pragma once

#include "platform/machine/command_line.h"

namespace report {

// The files named, or else every record in the state folder; the report on
// standard output, or with --html as a page in that file. Returns the exit
// code: 0, or 1 when a file cannot be read, is no record, or the page
// cannot be written (said on standard error).
int run_report(const platform::CommandLine& options);

}  // namespace report
