// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The answers of one activity and level per day, in the order of the days:
// 24 bytes a day in one array (a record comes day after day, so a day is
// nearly always the last one or a new one after it), where a tree of days
// took some 80. Read back as (day, Count) pairs.
#pragma once

#include <cstdint>
#include <iterator>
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
    explicit const_iterator(const Day* d) : d_(d) {}
    value_type operator*() const {
      auto n = [](std::uint32_t v) { return static_cast<long>(v); };
      return {d_->day, {n(d_->right), n(d_->wrong), n(d_->empty), n(d_->left), n(d_->quick)}};
    }
    const_iterator& operator++() {
      ++d_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++d_;
      return old;
    }
    bool operator==(const const_iterator&) const = default;

   private:
    const Day* d_ = nullptr;
  };

  // Adds `c` to the answers of `day`.
  void add(long day, const Count& c);
  // The empty answer of `day` before was the way out of the activity.
  void leave(long day);
  bool empty() const { return days_.empty(); }
  std::size_t size() const { return days_.size(); }
  const_iterator begin() const { return const_iterator(days_.data()); }
  const_iterator end() const { return const_iterator(days_.data() + days_.size()); }

 private:
  Day& at(long day);

  std::vector<Day> days_;
};

}  // namespace report
