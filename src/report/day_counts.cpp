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
  // Both are widened to 64 bits first, so the sum can pass UINT32_MAX and be cut to it; added in
  // 32 bits it would already have wrapped.
  const auto sum = static_cast<unsigned long long>(kept) + static_cast<unsigned long long>(more);
  return static_cast<std::uint32_t>(std::min<unsigned long long>(sum, UINT32_MAX));
}

// The most bytes a day takes packed: six numbers of 32 bits, 5 bytes each.
constexpr std::size_t kMostPacked = 6 * 5;

// Seven bits a byte, lowest first, the top bit set on each byte but the last: 300 becomes 0xAC
// 0x02.
void put(std::string& out, std::uint32_t n) {
  for (; n >= 0x80; n >>= 7) out += static_cast<char>(0x80 | (n & 0x7F));
  out += static_cast<char>(n);
}

// Moves the caller's pointer past the number and checks no end, so it may only be called where
// put() wrote one.
std::uint32_t take(const char*& at) {
  std::uint32_t n = 0;
  for (int shift = 0;; shift += 7) {
    const auto b = static_cast<unsigned char>(*at++);
    n |= static_cast<std::uint32_t>(b & 0x7F) << shift;
    if (b < 0x80) return n;
  }
}

// The distance from the day before, round 32 bits (the first from day 0).
std::uint32_t distance(std::int32_t day, std::int32_t before) {
  // Unsigned, so that a negative first day wraps instead of overflowing: -3 is kept as 4294967293,
  // and step() adds it back to 0 to get -3.
  return static_cast<std::uint32_t>(day) - static_cast<std::uint32_t>(before);
}

}  // namespace

void DayCounts::const_iterator::step() {
  if (packed_ != packed_end_) {
    day_.day = static_cast<std::int32_t>(static_cast<std::uint32_t>(day_.day) + take(packed_));
    day_.right = take(packed_);
    day_.wrong = take(packed_);
    day_.empty = take(packed_);
    day_.left = take(packed_);
    day_.quick = take(packed_);
  } else if (plain_ != plain_end_) {
    day_ = *plain_++;
  } else if (last_ != nullptr) {
    day_ = *last_;
    last_ = nullptr;
  } else {
    // With the last day in day_ the pointers already equal those of end(); done_ alone tells that
    // day from the end.
    done_ = true;
  }
}

DayCounts::const_iterator DayCounts::begin() const {
  const_iterator it;
  it.packed_ = packed_.data();
  it.packed_end_ = packed_.data() + packed_.size();
  it.plain_ = days_.data();
  it.plain_end_ = days_.data() + days_.size();
  it.last_ = open_ ? &open_day_ : nullptr;
  // Loads the first day, or with no days sets done_ at once, which makes begin() equal end().
  it.step();
  return it;
}

DayCounts::const_iterator DayCounts::end() const {
  const_iterator it;
  it.packed_ = it.packed_end_ = packed_.data() + packed_.size();
  it.plain_ = it.plain_end_ = days_.data() + days_.size();
  it.done_ = true;
  return it;
}

void DayCounts::pack_open_day() {
  room_for(packed_, kMostPacked);
  put(packed_, distance(open_day_.day, last_packed_));
  // The order must be the one in which step() takes them back.
  for (std::uint32_t n :
       {open_day_.right, open_day_.wrong, open_day_.empty, open_day_.left, open_day_.quick})
    put(packed_, n);
  last_packed_ = open_day_.day;
  ++packed_days_;
}

void DayCounts::unpack() {
  // One more than size(), for the day that at() is about to insert.
  days_.reserve(size() + 1);
  for (const_iterator it = begin(), e = end(); it != e; ++it) days_.push_back(it.day_);
  // The loop above reads packed_ and the open day, so they are dropped only after it.
  std::string().swap(packed_);
  packed_days_ = 0;
  last_packed_ = 0;
  open_ = false;
  plain_ = true;
}

// The reference holds only until the next call, which may pack the open day or move the array.
DayCounts::Day& DayCounts::at(long day) {
  const Day fresh{static_cast<std::int32_t>(day), 0, 0, 0, 0, 0};
  if (!plain_) {
    if (!open_ || open_day_.day < day) {
      if (open_) pack_open_day();
      open_day_ = fresh;
      open_ = true;
    }
    if (open_day_.day == day) return open_day_;
    // An earlier day: a file out of order, or a second file.
    unpack();
  }
  auto it = days_.end();
  if (days_.empty() || days_.back().day < day) {
    room_for_one(days_);
    days_.push_back(fresh);
    it = days_.end() - 1;
  } else if (days_.back().day != day) {
    // With days 10 and 12 held, 11 unpacks them, the search stops at 12 and 11 goes in before it.
    it = std::lower_bound(days_.begin(), days_.end(), day,
                          [](const Day& d, long n) { return d.day < n; });
    if (it == days_.end() || it->day != day) {
      // Kept as an index, as an iterator would not outlive a reallocation.
      const auto at = it - days_.begin();
      room_for_one(days_);
      it = days_.insert(days_.begin() + at, fresh);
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
  // With no empty answer to move, left still goes up, as in Count::leave().
  if (d.empty > 0) --d.empty;
  d.left = plus(d.left, 1);
}

}  // namespace report
