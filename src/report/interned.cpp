// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/interned.h"

#include "report/hash.h"

namespace report {

void Interned::grow() {
  std::vector<std::uint32_t> old(slots_.empty() ? 16 : 2 * slots_.size());
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (std::uint32_t s : old)
    if (s != 0)
      for (std::size_t i = hash_bytes(texts_[s - 1]) & mask;; i = (i + 1) & mask)
        if (slots_[i] == 0) {
          slots_[i] = s;
          break;
        }
}

std::uint32_t Interned::id(std::string_view text) {
  if (4 * (texts_.size() + 1) > 3 * slots_.size()) grow();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash_bytes(text) & mask;; i = (i + 1) & mask) {
    if (slots_[i] == 0) {
      texts_.emplace_back(text);
      slots_[i] = static_cast<std::uint32_t>(texts_.size());
      return slots_[i] - 1;
    }
    if (texts_[slots_[i] - 1] == text) return slots_[i] - 1;
  }
}

}  // namespace report
