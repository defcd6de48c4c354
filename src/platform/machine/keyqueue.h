// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The BIOS keyboard buffer: DOS key codes waiting to be read, one byte each,
// and the on-screen keys' erase key, which stands for the codes it gives
// only once it is read (see erase_key.h).
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace platform {

class KeyQueue {
 public:
  void push_char(std::uint8_t code) { codes_.push_back(code); }
  // An extended key: READKEY gives 0, then the scan code on the next call.
  void push_extended(std::uint8_t scan) {
    codes_.push_back(0);
    codes_.push_back(scan);
  }
  void push_erase() { codes_.push_back(kErase); }
  bool empty() const { return codes_.empty(); }
  bool erase_first() const { return !codes_.empty() && codes_.front() == kErase; }
  // The erase key in front becomes the codes it gives where it is read.
  void replace_erase(const std::vector<std::uint8_t>& codes) {
    codes_.pop_front();
    codes_.insert(codes_.begin(), codes.begin(), codes.end());
  }
  std::uint8_t pop() {
    std::uint16_t c = codes_.front();
    codes_.pop_front();
    return static_cast<std::uint8_t>(c);
  }
  void clear() { codes_.clear(); }

 private:
  static constexpr std::uint16_t kErase = 0x100;
  std::deque<std::uint16_t> codes_;
};

}  // namespace platform
