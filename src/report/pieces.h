// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A report as it is made: kept until a piece is long enough, then handed to
// the sink, so that no output is ever held whole.
#pragma once

#include <string>
#include <string_view>

#include "report/report.h"

namespace report {

class Pieces {
 public:
  explicit Pieces(const Sink& sink) : sink_(sink) {}
  Pieces(const Pieces&) = delete;
  Pieces& operator=(const Pieces&) = delete;
  Pieces& operator+=(std::string_view text) {
    kept_ += text;
    if (kept_.size() >= kPiece) flush();
    return *this;
  }
  Pieces& operator+=(char c) { return *this += std::string_view(&c, 1); }
  // Hands on what is kept: at the output's end.
  void flush() {
    if (!kept_.empty()) sink_(kept_);
    kept_.clear();
  }

 private:
  static constexpr std::size_t kPiece = 1 << 16;
  const Sink& sink_;
  std::string kept_;
};

}  // namespace report
