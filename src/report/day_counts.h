// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The answers of one activity and level per day, in the order of the days.
// A record comes day after day, so a day is nearly always the last one or
// a new one after it: the last day is kept open to count in, and the days
// before it are packed one after another, each as its distance from the
// day before and its five counts, in 7 bits a byte (some 7 bytes a day,
// where an array of days took 24 and a tree 80). A day before the last (a
// file out of order, or a second file) unpacks them into an array for
// good. Read back as (day, Count) pairs.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "report/count.h"

namespace report {

class DayCounts {
 public:
  struct Day {
    std::int32_t day;
    std::uint32_t right, wrong, empty, left, quick;
  };
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::pair<long, Count>;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = value_type;
    const_iterator() = default;
    value_type operator*() const {
      auto n = [](std::uint32_t v) { return static_cast<long>(v); };
      return {day_.day, {n(day_.right), n(day_.wrong), n(day_.empty), n(day_.left), n(day_.quick)}};
    }
    const_iterator& operator++() {
      step();
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      step();
      return old;
    }
    bool operator==(const const_iterator& o) const {
      return packed_ == o.packed_ && plain_ == o.plain_ && last_ == o.last_ && done_ == o.done_;
    }

   private:
    friend class DayCounts;
    // Reads the next day into day_, or marks the end.
    void step();

    const char *packed_ = nullptr, *packed_end_ = nullptr;
    const Day *plain_ = nullptr, *plain_end_ = nullptr;
    const Day* last_ = nullptr;  // the open day, while not yet read
    bool done_ = false;
    Day day_{};
  };

  // Adds `c` to the answers of `day`.
  void add(long day, const Count& c);
  // The empty answer of `day` before was the way out of the activity.
  void leave(long day);
  bool empty() const { return size() == 0; }
  std::size_t size() const { return plain_ ? days_.size() : packed_days_ + open_; }
  const_iterator begin() const;
  const_iterator end() const;

 private:
  Day& at(long day);
  void pack_open_day();
  void unpack();

  std::string packed_;  // the days before the open one
  std::size_t packed_days_ = 0;
  std::int32_t last_packed_ = 0;  // the day packed last (0 before the first)
  Day open_day_{};
  bool open_ = false;   // whether open_day_ is a day counted
  bool plain_ = false;  // the days in days_ alone, from a day out of order on
  std::vector<Day> days_;
};

}  // namespace report
