// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The answers right, wrong and counted apart of some part of a record.
#pragma once

namespace report {

struct Count {
  long right = 0, wrong = 0;
  // Counted apart, neither right nor wrong: an answer with nothing typed
  // (`empty`), one of them that was the child's way out of the activity
  // (`left`), and one typed too quickly to have been read (`quick`).
  long empty = 0, left = 0, quick = 0;
  long answers() const { return right + wrong; }
  // The share right of the answers given, in whole percent (half up); -1: none.
  int percent() const {
    return answers() == 0 ? -1 : static_cast<int>((200 * right + answers()) / (2 * answers()));
  }
  void add(const Count& c) {
    right += c.right;
    wrong += c.wrong;
    empty += c.empty;
    left += c.left;
    quick += c.quick;
  }
  // The empty answer before was the way out of the activity.
  void leave() {
    if (empty > 0) --empty;
    ++left;
  }
};

}  // namespace report
