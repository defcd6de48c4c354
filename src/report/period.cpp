// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/period.h"

#include "report/words.h"

namespace report {
// Turns the dates and the day count into one period, stopping at the first date that cannot be
// read. An empty date leaves its end at Period's default, which stands for open.
std::optional<Period> period_of(const std::string& from, const std::string& to, int days,
                                const std::string& today, std::string& why, Say say) {
  Period p;
  auto read = [&](const std::string& date, std::string_view what, long& out) {
    if (date.empty()) return true;
    auto n = day_number(date);
    if (!n) why = format(say(what), date.c_str());
    if (n) out = *n;
    return n.has_value();
  };
  long now = 0;
  if (!read(from, N_("--from %s"), p.first) || !read(to, N_("--to %s"), p.last) ||
      !read(today, N_("today, %s"), now))
    return std::nullopt;
  if (days > 0 || (!from.empty() && to.empty())) p.last = to.empty() ? now : p.last;
  // Both ends are kept, hence the + 1: 7 days up to day 100 begin at day 94, whatever --from says.
  if (days > 0) p.first = p.last - days + 1;
  if (p.first > p.last) {
    why = to.empty()
              ? format(say("--from %s is after today, %s"), from.c_str(), date_of(p.last).c_str())
              : format(say("--from %s is after --to %s"), from.c_str(), to.c_str());
    return std::nullopt;
  }
  // With --to alone the first day stays open, so there is no period before to compare.
  p.bounded = days > 0 || !from.empty();
  return p;
}

}  // namespace report
