// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a run records, from its options.
#pragma once

#include <optional>
#include <string>

namespace platform::record {

struct RecordChoice {
  std::optional<std::string> child;  // --child or the name chosen; else the login name
  bool no_record = false;            // --no-record
  std::string file;                  // --record FILE
  bool headless = false;             // a headless run records only into --record
};

// The launcher calls this before the program starts.
void choose_record(const RecordChoice& choice);

}  // namespace platform::record
