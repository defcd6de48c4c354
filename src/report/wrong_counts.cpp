// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/wrong_counts.h"

#include <algorithm>

namespace report {
namespace {

// An exercise's number with this bit set: its count is the next word. The
// numbers stay below it: 2 billion different exercises answered wrong
// would take a record of far more than 100 GB.
constexpr std::uint32_t kCounted = std::uint32_t{1} << 31;

// A count stops short of wrapping round; no record holds 4 billion of one.
std::uint32_t plus(std::uint32_t a, std::uint32_t b) {
  return a > UINT32_MAX - b ? UINT32_MAX : a + b;
}

}  // namespace

void WrongCounts::keep_in(const std::shared_ptr<Interned>& exercises) {
  if (!exercises_) exercises_ = exercises;
}

void WrongCounts::add(std::string_view exercise) {
  if (!exercises_) exercises_ = std::make_shared<Interned>();
  if (words_.size() == words_.capacity() && words_.size() > sorted_) compact();
  words_.push_back(exercises_->id(exercise));
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> WrongCounts::counted() const {
  std::vector<std::uint32_t> added(words_.begin() + static_cast<std::ptrdiff_t>(sorted_),
                                   words_.end());
  std::sort(added.begin(), added.end());
  std::vector<std::pair<std::uint32_t, std::uint32_t>> all;
  all.reserve(sorted_ + added.size());
  auto put = [&](std::uint32_t id, std::uint32_t count) {
    if (!all.empty() && all.back().first == id)
      all.back().second = plus(all.back().second, count);
    else
      all.emplace_back(id, count);
  };
  // The two runs merged, each in the order of the numbers.
  auto next = added.begin();
  for (std::size_t i = 0; i < sorted_;) {
    const std::uint32_t id = words_[i] & ~kCounted;
    const std::uint32_t count = words_[i] & kCounted ? words_[i + 1] : 1;
    i += words_[i] & kCounted ? 2 : 1;
    for (; next != added.end() && *next <= id; ++next) put(*next, 1);
    put(id, count);
  }
  for (; next != added.end(); ++next) put(*next, 1);
  return all;
}

// The list made sorted entries again; made half as long again when that
// freed less than a quarter of it (the numbers not yet added are unknown,
// so a gentle growth wastes least).
void WrongCounts::compact() {
  const auto all = counted();
  std::size_t size = 0;
  for (const auto& [id, count] : all) size += count == 1 ? 1 : 2;
  std::vector<std::uint32_t> words;
  const std::size_t room = words_.capacity();
  words.reserve(4 * size > 3 * room ? room + room / 2 + 8 : room);
  for (const auto& [id, count] : all) {
    if (count == 1) {
      words.push_back(id);
    } else {
      words.push_back(id | kCounted);
      words.push_back(count);
    }
  }
  words_.swap(words);
  sorted_ = words_.size();
}

std::vector<std::pair<std::string, long>> WrongCounts::most(std::size_t n) const {
  auto all = counted();
  auto before = [&](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second
                                : exercises_->text(a.first) < exercises_->text(b.first);
  };
  n = std::min(n, all.size());
  std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n), all.end(), before);
  std::vector<std::pair<std::string, long>> list;
  for (std::size_t i = 0; i < n; ++i)
    list.emplace_back(std::string(exercises_->text(all[i].first)), all[i].second);
  return list;
}

}  // namespace report
