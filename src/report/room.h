// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Room for more in a tally's vector or buffer, made half as large again
// when it is full. A report keeps thousands of such vectors whose sizes it
// cannot know beforehand, all until the end: doubling leaves a quarter of
// them unused on the whole, growing by half a little over a sixth.
#pragma once

#include <algorithm>
#include <cstddef>

namespace report {

// Room for `more` elements after those of `v` (a vector or a string).
template <typename Container>
void room_for(Container& v, std::size_t more) {
  if (v.size() + more > v.capacity())
    v.reserve(std::max(v.size() + more, v.size() + v.size() / 2 + 4));
}

template <typename Container>
void room_for_one(Container& v) {
  room_for(v, 1);
}

}  // namespace report
