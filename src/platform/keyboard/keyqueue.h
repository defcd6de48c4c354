// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The BIOS keyboard buffer: DOS key codes waiting to be read, one byte each.
#pragma once

#include <cstdint>
#include <deque>

namespace platform {

class KeyQueue {
 public:
  void push_char(std::uint8_t code) { codes_.push_back(code); }
  // An extended key: READKEY gives 0, then the scan code on the next call.
  void push_extended(std::uint8_t scan) {
    codes_.push_back(0);
    codes_.push_back(scan);
  }
  bool empty() const { return codes_.empty(); }
  std::uint8_t pop() {
    std::uint8_t c = codes_.front();
    codes_.pop_front();
    return c;
  }
  void clear() { codes_.clear(); }

 private:
  std::deque<std::uint8_t> codes_;
};

}  // namespace platform
