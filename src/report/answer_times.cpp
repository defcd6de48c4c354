// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/answer_times.h"

#include <algorithm>
#include <cmath>

#include "report/room.h"

namespace report {
namespace {

// An entry: the bucket in the top 12 bits, its count in the other 20. A
// bucket of more answers than that takes further entries after its full
// ones: the entries stay in the order of their buckets.
constexpr int kBucketShift = 20;
constexpr std::uint32_t kCountMask = (std::uint32_t{1} << kBucketShift) - 1;
static_assert(AnswerTimes::kBuckets <= 1 << (32 - kBucketShift));

}  // namespace

int AnswerTimes::bucket_of(long tenths) {
  tenths = std::clamp(tenths, 0L, kLongest);
  if (tenths < 600) return static_cast<int>(tenths);              // 0.0 to 59.9 s
  if (tenths < 6000) return static_cast<int>(tenths / 10 + 540);  // 60 to 599 s
  return static_cast<int>(tenths / 600 + 1130);                   // 10 minutes to a day
}

long AnswerTimes::start_of(int bucket) {
  if (bucket < 600) return bucket;
  if (bucket < 1140) return (bucket - 540) * 10L;
  return (bucket - 1130) * 600L;
}

void AnswerTimes::add(double seconds) {
  // The record's tenths, read back from their decimal text.
  const std::uint32_t b = bucket_of(std::lround(seconds * 10));
  // Past the bucket's entries (a search without a branch to mispredict: the
  // times come in no order); the last of them, if not full, takes one more.
  const std::uint32_t past = (b << kBucketShift) | kCountMask;
  std::size_t at = 0;
  if (!counts_.empty()) {
    const std::uint32_t* base = counts_.data();
    for (std::size_t n = counts_.size(); n > 1; n -= n / 2)
      base = base[n / 2] <= past ? base + n / 2 : base;
    at = static_cast<std::size_t>(base - counts_.data()) + (*base <= past);
  }
  if (at > 0 && counts_[at - 1] >> kBucketShift == b &&
      (counts_[at - 1] & kCountMask) != kCountMask) {
    ++counts_[at - 1];
  } else {
    room_for_one(counts_);
    counts_.insert(counts_.begin() + static_cast<std::ptrdiff_t>(at), (b << kBucketShift) | 1);
  }
}

long AnswerTimes::count() const {
  long n = 0;
  for (std::uint32_t c : counts_) n += static_cast<long>(c & kCountMask);
  return n;
}

long AnswerTimes::median() const {
  const long n = count();
  if (n == 0) return -1;
  // The times of the answers at ranks n/2 - 1 and n/2 (from 0), in order.
  long low = -1, seen = 0;
  for (std::uint32_t c : counts_) {
    const long start = start_of(static_cast<int>(c >> kBucketShift));
    seen += static_cast<long>(c & kCountMask);
    if (low < 0 && seen >= n / 2) low = start;  // rank n/2 - 1
    if (seen > n / 2) return n % 2 ? start : (low + start + 1) / 2;
  }
  return -1;  // not reached: the ranks lie within the count
}

}  // namespace report
