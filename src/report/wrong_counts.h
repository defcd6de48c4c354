// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How often each exercise of one activity and level was answered wrong. A
// class's year of column sums holds nearly as many exercises as wrong
// answers, so each is kept as its bytes in one buffer, after their length,
// and a slot of 8 bytes in an open hash table, rather than as a tree node
// with a string of its own (some 90 bytes).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace report {

class WrongCounts {
 public:
  // One more wrong answer to `exercise`.
  void add(std::string_view exercise);
  bool empty() const { return used_ == 0; }
  // The `n` exercises most often wrong, most first; of those as often, in
  // the order of their bytes.
  std::vector<std::pair<std::string, long>> most(std::size_t n) const;

 private:
  struct Slot {
    std::uint32_t offset = 0, count = 0;  // count 0: a free slot
  };
  std::string_view text(const Slot& s) const;
  void grow();

  std::string bytes_;  // the exercises, one after another
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

}  // namespace report
