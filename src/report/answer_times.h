// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The seconds a child took over the answers of one activity and level, kept
// as a histogram so that a report of any size keeps only what it counts: a
// bucket for each tenth of a second below a minute (the record writes
// tenths, so the median of such answers is exact), for each whole second
// below ten minutes, and for each whole minute up to a day, the longest an
// answer's seconds can be.
#pragma once

#include <cstdint>
#include <vector>

namespace report {

class AnswerTimes {
 public:
  static constexpr long kLongest = 864000;  // tenths of a second: a day
  static constexpr int kBuckets = 600 + 540 + 1431;

  // The bucket of a time in tenths of a second (0 to kLongest), and the
  // time the bucket starts at.
  static int bucket_of(long tenths);
  static long start_of(int bucket);

  void add(double seconds);
  long count() const;
  // The median in tenths of a second: the middle answer's time, or, of an
  // even number, the mean of the two middle ones (half a tenth up); -1 when
  // there is none.
  long median() const;

 private:
  // The buckets in use, in order: the bucket in the top 12 bits, its count
  // in the rest (a bucket counted past that in more than one entry).
  std::vector<std::uint32_t> counts_;
};

}  // namespace report
