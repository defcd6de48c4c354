// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/period.h"

namespace report {
std::optional<Period> period_of(const std::string& from, const std::string& to, int days,
                                const std::string& today, std::string& why) {
  Period p;
  auto read = [&](const std::string& date, const char* what, long& out) {
    if (date.empty()) return true;
    auto n = day_number(date);
    if (!n) why = std::string(what) + " " + date;
    if (n) out = *n;
    return n.has_value();
  };
  long now = 0;
  if (!read(from, "--from", p.first) || !read(to, "--to", p.last) || !read(today, "today", now))
    return std::nullopt;
  if (days > 0 || (!from.empty() && to.empty())) p.last = to.empty() ? now : p.last;
  if (days > 0) p.first = p.last - days + 1;
  if (p.first > p.last) {
    why = "--from " + from + " is after --to " + date_of(p.last);
    return std::nullopt;
  }
  p.bounded = days > 0 || !from.empty();
  return p;
}

}  // namespace report
