// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/interned.h"

#include "report/hash.h"
#include "report/room.h"

namespace report {

// Numbers texts through an open hash table: id() probes from a text's hash to its slot or the
// first free one, where it appends the text. Growing places the stored numbers anew, without
// comparing, since their texts are distinct.
void Interned::grow() {
  std::vector<std::uint32_t> old(slots_.empty() ? 16 : 2 * slots_.size());
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (std::uint32_t s : old)
    if (s != 0)
      for (std::size_t i = hash_bytes(text(s - 1)) & mask;; i = (i + 1) & mask)
        if (slots_[i] == 0) {
          slots_[i] = s;
          break;
        }
}

std::uint32_t Interned::id(std::string_view text) {
  // Keeps a quarter of the slots free, so that probing ends: 16 slots hold 12 texts, and the next
  // call doubles them.
  if (4 * (size() + 1) > 3 * slots_.size()) grow();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash_bytes(text) & mask;; i = (i + 1) & mask) {
    if (slots_[i] == 0) {
      room_for(bytes_, text.size());
      bytes_ += text;
      room_for_one(ends_);
      ends_.push_back(bytes_.size());
      slots_[i] = static_cast<std::uint32_t>(ends_.size());
      return slots_[i] - 1;
    }
    if (same_bytes(this->text(slots_[i] - 1), text)) return slots_[i] - 1;
  }
}

}  // namespace report
