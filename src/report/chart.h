// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// An activity's days in the child's part of the page: a chart of the answers
// (bars) and the share right (a line with a dot a bar), a bar a day, or a
// bar a week once the class's days are too many for a bar each. Its frame
// (plot, grid, scales, legends) is drawn once per page and placed in each
// chart, so that a chart costs only its own bars: a class's year stays a
// page a tablet opens.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/count.h"
#include "report/words.h"

namespace report {

// A bar a day up to this many days from the class's first answer to its
// last; a bar a week beyond.
inline constexpr long kMostDayBars = 31;

// The Sunday that begins the week of `day` (the school week here runs from
// Sunday).
long week_of(long day);

// (a bar's first day, its answers), in the order of the days.
using Bars = std::vector<std::pair<long, Count>>;
// The days' answers, (day, answers) in order, as a bar a day or a week.
Bars bars_of(const Bars& days, bool weeks);

// The page's style rules of its charts.
std::string_view chart_style();

// The frame's words, escaped for the page.
struct FrameWords {
  std::string answers, right, axis;
};
// The frame every chart of the page places: once, before the first chart.
std::string chart_frame(const FrameWords& words);
// One chart: `activity` (escaped) names it to the page's code, `label`
// (escaped) to a reader who cannot see it.
std::string chart(Lang lang, std::string_view activity, std::string_view label, const Bars& bars);

}  // namespace report
