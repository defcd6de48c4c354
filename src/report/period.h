// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The days a report covers: --from and --to, or the last --days up to today
// (or up to --to), and the period of the same length before it, which the
// overview compares against.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "record/days.h"

namespace report {

using platform::record::date_of;
using platform::record::day_number;

struct Period {
  long first = -1000000000, last = 1000000000;  // day numbers, both kept
  bool bounded = false;                         // both ends given: there is a period before
  long before_first() const { return first - (last - first + 1); }
  bool holds(long day) const { return day >= first && day <= last; }
  bool before(long day) const { return bounded && day >= before_first() && day < first; }
};

// The period from the choice; `why` says what is wrong when nothing comes,
// in the words `say` gives for its English (as they are, by default).
using Say = std::string_view (*)(std::string_view english);
std::optional<Period> period_of(
    const std::string& from, const std::string& to, int days, const std::string& today,
    std::string& why, Say say = [](std::string_view english) { return english; });

}  // namespace report
