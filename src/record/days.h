// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The record's days: a date "YYYY-MM-DD" as a number of days, and back.
// The one rule of which dates are real, for the lines the record reads and
// the periods a report is asked for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::record {

// The day number of a real date "YYYY-MM-DD" (days since 1970-01-01);
// nothing for any other text, 2026-02-30 and month 13 included.
std::optional<long> day_number(std::string_view date);
// The date of a day number.
std::string date_of(long day);

}  // namespace platform::record
