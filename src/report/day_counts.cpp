// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/day_counts.h"

#include <algorithm>

#include "report/room.h"

namespace report {
namespace {

// A count stops short of wrapping round: no record holds 4 billion answers
// of one child on one day.
std::uint32_t plus(std::uint32_t kept, long more) {
  const auto sum = static_cast<unsigned long long>(kept) + static_cast<unsigned long long>(more);
  return static_cast<std::uint32_t>(std::min<unsigned long long>(sum, UINT32_MAX));
}

}  // namespace

DayCounts::Day& DayCounts::at(long day) {
  auto it = days_.end();
  if (days_.empty() || days_.back().day < day) {
    room_for_one(days_);
    days_.push_back({static_cast<std::int32_t>(day), 0, 0, 0, 0, 0});
    it = days_.end() - 1;
  } else if (days_.back().day != day) {
    // An earlier day: a file out of order, or a second file.
    it = std::lower_bound(days_.begin(), days_.end(), day,
                          [](const Day& d, long n) { return d.day < n; });
    if (it == days_.end() || it->day != day) {
      const auto at = it - days_.begin();
      room_for_one(days_);
      it = days_.insert(days_.begin() + at, {static_cast<std::int32_t>(day), 0, 0, 0, 0, 0});
    }
  } else {
    --it;
  }
  return *it;
}

void DayCounts::add(long day, const Count& c) {
  Day& d = at(day);
  d.right = plus(d.right, c.right);
  d.wrong = plus(d.wrong, c.wrong);
  d.empty = plus(d.empty, c.empty);
  d.left = plus(d.left, c.left);
  d.quick = plus(d.quick, c.quick);
}

void DayCounts::leave(long day) {
  Day& d = at(day);
  if (d.empty > 0) --d.empty;
  d.left = plus(d.left, 1);
}

}  // namespace report
