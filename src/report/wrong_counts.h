// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How often each exercise of one activity and level was answered wrong. A
// class's year of column sums holds nearly as many exercises as wrong
// answers, and its children are given the same ones: the exercises' texts
// are kept once, in a pool every level's counts share, and a level keeps
// their numbers alone. A wrong answer only adds its number to a list; when
// the list fills up it is sorted and each number's answers made one entry,
// of one word when it was wrong once, of two (the number marked, then the
// count) when more often. That takes 4 bytes an exercise where a slot of
// an open hash table took 8 and the empty slots beside it as many again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/interned.h"

namespace report {

class WrongCounts {
 public:
  // Keeps the exercises in `exercises` (shared with other counts) unless
  // some are kept already; without, in a pool of their own.
  void keep_in(const std::shared_ptr<Interned>& exercises);
  // One more wrong answer to `exercise`.
  void add(std::string_view exercise);
  bool empty() const { return words_.empty(); }
  // The `n` exercises most often wrong, most first; of those as often, in
  // the order of their bytes.
  std::vector<std::pair<std::string, long>> most(std::size_t n) const;

 private:
  // The exercises and their counts, in the order of their numbers.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> counted() const;
  void compact();

  std::shared_ptr<Interned> exercises_;
  // The sorted entries first (sorted_ words), then the numbers added since.
  std::vector<std::uint32_t> words_;
  std::size_t sorted_ = 0;
};

}  // namespace report
