// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Room for one more in a tally's vector, made half as large again when it
// is full. A report keeps thousands of such vectors whose sizes it cannot
// know beforehand, all until the end: doubling leaves a quarter of them
// unused on the whole, growing by half a little over a sixth.
#pragma once

#include <cstddef>
#include <vector>

namespace report {

template <typename T>
void room_for_one(std::vector<T>& v) {
  if (v.size() == v.capacity()) v.reserve(v.size() + v.size() / 2 + 4);
}

}  // namespace report
