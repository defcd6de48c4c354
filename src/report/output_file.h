// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The report's page and spreadsheet as files: one replaces only a report
// this program wrote (its first bytes tell), never a record, a key script
// or any other file, and never waits on a FIFO or a device.
#pragma once

#include <string>

namespace report {

// Why `path` may not take the report (empty when it may): it holds
// something else, or is no regular file (but /dev/null and /dev/full).
std::string refuse_output(const std::string& path);

// Writes the whole text: a regular file through a new file renamed over
// it, so that no half-written report is ever left. Empty, or why not.
std::string write_output(const std::string& path, const std::string& text);

}  // namespace report
