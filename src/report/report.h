// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The class report of the record of answers: an overview first (a row per
// child, a column per activity: the answers in the period, the share right,
// the change against the period before, the day last practised, and a mark
// by one stated rule for a child who needs attention), then a part per
// child (per activity: a row per level with its counts and typical time,
// the exercises most often wrong, the quick game's best score, and the
// days as a chart of a bar a day or a week with the last few listed under
// it, so that its size follows the class, not the days). As text, as one
// self-contained HTML page, or the overview as CSV; in one language.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "report/gather.h"
#include "report/words.h"

namespace report {

// The first bytes of every page and spreadsheet this program writes (and of
// the CSV of releases before csv_mark()): an output may replace a file only
// when it starts so.
inline constexpr std::string_view kHtmlMark = "<!DOCTYPE html>\n<!-- KALVO report -->\n";
inline constexpr std::string_view kCsvMark = "\xEF\xBB\xBFKALVO,";
// Whether a file's first bytes are those of a report this program wrote
// (this release's, or an earlier one's page).
bool is_report(std::string_view first_bytes);

// The rule that marks a child: under kLowShare% right over at least
// kLowOver answers in one activity, or no practice in the kIdleDays days up
// to the period's end.
inline constexpr int kLowShare = 60, kLowOver = 10, kIdleDays = 7;

struct View {
  const Gathered& gathered;
  Period period;
  long end_day;  // the last day of the period, or today
  Lang lang;
  // The class list's names, as the record keeps them (escaped): the
  // overview's first rows, in its order, whether they practised or not.
  std::vector<std::string> class_list = {};
  std::string class_name = {};  // the class's own name, for the header
  long made_day = -1;           // the day the report is made; -1: not known
};

// Where a report goes as it is made, a piece at a time.
using Sink = std::function<void(std::string_view piece)>;

// The overview as a table: the column names first, then a row a child.
// Names, notes and exercises are text, never a formula; numbers and dates are
// what they say, for a spreadsheet to sort.
struct Cell {
  enum Kind { kEmpty, kText, kNumber, kDate };
  std::string text;  // a date as YYYY-MM-DD
  Kind kind = kEmpty;
};
using Row = std::vector<Cell>;
using Table = std::vector<Row>;
Table overview_table(const View& view);

// The first bytes of the overview's CSV in `lang`: a byte-order mark and
// the first column names.
std::string csv_mark(Lang lang);

// Each is handed to `sink` as it is made, in pieces of some tens of
// kilobytes, so that it is never held whole (the page may be returned whole).
void report_text(const View& view, const Sink& sink);
void report_html(const View& view, const Sink& sink);
std::string report_html(const View& view);
void report_csv(const View& view, const Sink& sink);

}  // namespace report
