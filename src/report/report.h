// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The report of a record of answers, per child, day and activity: how many
// answers, the share right, the median seconds and the exercises most often
// wrong, as plain text or as one self-contained HTML page with a chart per
// activity. Records from several files are read as one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/record/answer_line.h"

namespace report {

using platform::record::Answer;

struct Records {
  std::vector<Answer> answers;
  int files = 0;
  int skipped = 0;  // lines that are no whole answer (a torn last line)
};

// Adds the answers of one file's text. Returns why the text is no record
// (empty when it is one).
std::string add_records(std::string_view text, Records& records);

struct ReportChoice {
  std::optional<std::string> child;  // only this child (as given, unescaped)
  int days = 0;                      // only the last `days` days up to `today`; 0: all
  std::string today;                 // YYYY-MM-DD
};

std::string report_text(const Records& records, const ReportChoice& choice);
std::string report_html(const Records& records, const ReportChoice& choice);

}  // namespace report
