// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/wrong_counts.h"

#include <algorithm>

#include "report/hash.h"

namespace report {
namespace {

std::size_t hash_of(std::string_view text) {
  return static_cast<std::size_t>(hash_bytes(text));
}

}  // namespace

// The length first, 7 bits a byte (the low ones first), each byte but the
// last with its top bit set: an exercise is most often one byte longer.
std::string_view WrongCounts::text(const Slot& s) const {
  std::size_t at = s.offset, size = 0;
  for (int shift = 0;; shift += 7) {
    const auto b = static_cast<unsigned char>(bytes_[at++]);
    size |= static_cast<std::size_t>(b & 0x7F) << shift;
    if (b < 0x80) break;
  }
  return std::string_view(bytes_).substr(at, size);
}

void WrongCounts::grow() {
  std::vector<Slot> old(slots_.empty() ? 16 : 2 * slots_.size());
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& s : old)
    if (s.count != 0)
      for (std::size_t i = hash_of(text(s)) & mask;; i = (i + 1) & mask)
        if (slots_[i].count == 0) {
          slots_[i] = s;
          break;
        }
}

void WrongCounts::add(std::string_view exercise) {
  if (4 * (used_ + 1) > 3 * slots_.size()) grow();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash_of(exercise) & mask;; i = (i + 1) & mask) {
    Slot& s = slots_[i];
    if (s.count == 0) {
      s = {static_cast<std::uint32_t>(bytes_.size()), 1};
      std::size_t size = exercise.size();
      for (; size >= 0x80; size >>= 7) bytes_ += static_cast<char>(0x80 | (size & 0x7F));
      bytes_ += static_cast<char>(size);
      bytes_ += exercise;
      ++used_;
      return;
    }
    // A count stops short of wrapping round; no record holds 4 billion of one.
    if (same_bytes(text(s), exercise)) {
      s.count += s.count != UINT32_MAX;
      return;
    }
  }
}

std::vector<std::pair<std::string, long>> WrongCounts::most(std::size_t n) const {
  std::vector<const Slot*> all;
  all.reserve(used_);
  for (const Slot& s : slots_)
    if (s.count != 0) all.push_back(&s);
  auto before = [&](const Slot* a, const Slot* b) {
    return a->count != b->count ? a->count > b->count : text(*a) < text(*b);
  };
  n = std::min(n, all.size());
  std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n), all.end(), before);
  std::vector<std::pair<std::string, long>> list;
  for (std::size_t i = 0; i < n; ++i) list.emplace_back(std::string(text(*all[i])), all[i]->count);
  return list;
}

}  // namespace report
