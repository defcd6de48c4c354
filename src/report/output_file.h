// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The report's page and spreadsheet as files: one replaces only a report
// this program wrote (its first bytes tell), never a record, a key script
// or any other file, and never waits on a FIFO or a device.
#pragma once

#include <functional>
#include <string>

#include "report/report.h"

namespace report {

// Whether `path` may take the report: false with `error` (in English, as
// the catalogue has it) when it holds something else (an empty file too:
// it may be another program's, made to be written), or is no regular file
// (but /dev/null and /dev/full).
bool may_take_report(const std::string& path, std::string& error);

// Writes what `make` hands its sink, as it is made: a regular file through
// a new file without a name put in its place when whole, so that no
// half-written report, and no file of the report's own, is ever left. False
// with `error` (the first write that failed; what comes after it is not
// written).
bool write_output(const std::string& path, const std::function<void(const Sink&)>& make,
                  std::string& error);

}  // namespace report
