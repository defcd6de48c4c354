// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The answers right, wrong and left empty of some part of a record.
#pragma once

namespace report {

struct Count {
  long right = 0, wrong = 0, empty = 0;  // empty: a wrong answer with nothing typed
  long answers() const { return right + wrong; }
  // The share right of the answers given, in whole percent (half up); -1: none.
  int percent() const {
    return answers() == 0 ? -1 : static_cast<int>((200 * right + answers()) / (2 * answers()));
  }
  void add(const Count& c) {
    right += c.right;
    wrong += c.wrong;
    empty += c.empty;
  }
};

}  // namespace report
