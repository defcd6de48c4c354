// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Texts made small numbers, each once, numbered in the order they first
// came: the reader keys its tables by the numbers of a line's child,
// activity and level rather than by their bytes, and a report keeps each
// exercise answered wrong once, however many children and levels it was
// wrong in. The texts lie one after another in one buffer, where a string
// of each took 32 bytes and a block of its own past 15.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace report {

class Interned {
 public:
  // The number of `text`, given it if new.
  std::uint32_t id(std::string_view text);
  std::string_view text(std::uint32_t id) const {
    const std::size_t start = id == 0 ? 0 : ends_[id - 1];
    return std::string_view(bytes_).substr(start, ends_[id] - start);
  }
  std::size_t size() const { return ends_.size(); }

 private:
  void grow();

  std::string bytes_;                 // the texts, one after another
  std::vector<std::size_t> ends_;     // where each text ends in bytes_
  std::vector<std::uint32_t> slots_;  // a text's number + 1; 0: a free slot
};

// A table of small values keyed by 64 bits, open and flat, for the reader's
// look-ups by numbers.
template <typename Value>
class ByNumber {
 public:
  // The value of `key`, made (a Value{}) if new.
  Value& operator[](std::uint64_t key) {
    if (4 * (used_ + 1) > 3 * slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = place_of(key) & mask;; i = (i + 1) & mask) {
      Slot& s = slots_[i];
      if (!s.used) {
        s.key = key;
        s.used = true;
        ++used_;
        return s.value;
      }
      if (s.key == key) return s.value;
    }
  }

 private:
  static std::size_t place_of(std::uint64_t key) {
    key *= 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(key ^ (key >> 32));
  }
  void grow() {
    std::vector<Slot> old(slots_.empty() ? 16 : 2 * slots_.size());
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (Slot& s : old)
      if (s.used)
        for (std::size_t i = place_of(s.key) & mask;; i = (i + 1) & mask)
          if (!slots_[i].used) {
            slots_[i] = std::move(s);
            break;
          }
  }

  struct Slot {
    std::uint64_t key = 0;
    bool used = false;
    Value value{};
  };
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

}  // namespace report
