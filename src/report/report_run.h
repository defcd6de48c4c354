// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// `kalvo --report`: reads the record files, writes the report.
#pragma once

#include <string>
#include <vector>

#include "report/make.h"

namespace report {

// What the command line asks of the report.
struct Command {
  Options options;                 // its language and today's date are filled in by run_report
  std::string lang;                // --lang he|en; empty: the locale's
  std::vector<std::string> files;  // empty: every record in the state folder
  std::string html, csv, xlsx;     // --html OUT, --csv OUT, --xlsx OUT
  std::string class_list;          // --class FILE; empty: the list a window run finds
};

// The files named, or else every record in the state folder; the report on
// standard output, or with --html and --csv into those files. Returns the
// exit code: 0; 1 when nothing could be read or an output cannot be
// written; 2 when an output names a file that is no report of this program
// (left as it was) or an option's value is wrong. Each is said on standard
// error; a file skipped among others is a warning.
int run_report(Command command);

}  // namespace report
