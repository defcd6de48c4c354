// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The overview as an .xlsx workbook (libxlsxwriter): one sheet, right to
// left in Hebrew, the column names in its first row with the filter on,
// numbers as numbers, dates as dates, names and notes as text cells, so
// that nothing in them runs as a formula.
#pragma once

#include <string>
#include <string_view>

#include "report/report.h"

namespace report {

// The comment of every workbook this program writes, at the end of the
// zip archive it is: an output may replace a workbook only when it ends so.
inline constexpr std::string_view kWorkbookMark = "KALVO report workbook";
// Whether a file's last bytes are those of a workbook this program wrote.
bool is_report_workbook(std::string_view last_bytes);

// The workbook's bytes in `bytes`: false with `error` (in English) when it
// cannot be made (no room for its temporary file).
bool report_xlsx(const View& view, std::string& bytes, std::string& error);

}  // namespace report
