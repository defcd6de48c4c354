// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The report's histogram of seconds: where its buckets change width, and
// the median it gives, exact to the tenth below a minute.
#include "report/answer_times.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using report::AnswerTimes;

TEST(AnswerTimes, BucketEdges) {
  struct Case {
    long tenths;
    int bucket;
    long start;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 1}, Case{599, 599, 599},  // tenths below 60 s
                        Case{600, 600, 600}, Case{609, 600, 600}, Case{610, 601, 610},
                        Case{5999, 1139, 5990},  // whole seconds below 10 minutes
                        Case{6000, 1140, 6000}, Case{6599, 1140, 6000}, Case{6600, 1141, 6600},
                        Case{863999, 2569, 863400},  // whole minutes up to a day
                        Case{864000, 2570, 864000}}) {
    EXPECT_EQ(AnswerTimes::bucket_of(c.tenths), c.bucket) << c.tenths;
    EXPECT_EQ(AnswerTimes::start_of(c.bucket), c.start) << c.tenths;
  }
  EXPECT_EQ(AnswerTimes::bucket_of(AnswerTimes::kLongest), AnswerTimes::kBuckets - 1);
  // Each bucket starts after the one before, and holds its own start.
  for (int b = 1; b < AnswerTimes::kBuckets; ++b) {
    ASSERT_LT(AnswerTimes::start_of(b - 1), AnswerTimes::start_of(b)) << b;
    ASSERT_EQ(AnswerTimes::bucket_of(AnswerTimes::start_of(b)), b) << b;
  }
}

long median_of(std::initializer_list<double> seconds) {
  AnswerTimes t;
  for (double s : seconds) t.add(s);
  return t.median();
}

TEST(AnswerTimes, Median) {
  EXPECT_EQ(median_of({}), -1);
  EXPECT_EQ(median_of({2.5}), 25);
  EXPECT_EQ(median_of({6.0, 2.5, 3.1}), 31);        // odd: the middle one
  EXPECT_EQ(median_of({5.5, 1.0, 7.2, 4.0}), 48);   // even: (4.0 + 5.5) / 2 = 4.75, half up
  EXPECT_EQ(median_of({3.0, 3.0, 3.0, 9.0}), 30);   // one bucket holds both middle ones
  EXPECT_EQ(median_of({59.9, 59.94, 59.96}), 599);  // 59.96 is 60.0 as the record writes it
  EXPECT_EQ(median_of({59.9, 60.0, 59.96}), 600);
  EXPECT_EQ(median_of({59.9, 75.4, 75.8}), 750);  // from a minute up, the second begun
  EXPECT_EQ(median_of({599.9, 600.0}), 5995);     // the two sides of ten minutes
  EXPECT_EQ(median_of({0.0, 86400.0, 86400.0}), 864000);
  AnswerTimes many;
  for (int i = 0; i < 100000; ++i) many.add(i % 2 ? 1.0 : 2.0);  // 50,000 of each
  EXPECT_EQ(many.count(), 100000);
  EXPECT_EQ(many.median(), 15);
}

// A bucket of more answers than one entry counts (2^20) goes on counting,
// and the buckets around it keep their order.
TEST(AnswerTimes, ManyInOneBucket) {
  AnswerTimes t;
  constexpr long kMany = 3 * (1L << 20) + 5;
  for (long i = 0; i < kMany; ++i) t.add(4.0);
  t.add(9.0);
  for (int i = 0; i < 2; ++i) t.add(1.0);
  EXPECT_EQ(t.count(), kMany + 3);
  EXPECT_EQ(t.median(), 40);
  for (long i = 0; i < kMany + 1; ++i) t.add(12.0);
  EXPECT_EQ(t.count(), 2 * kMany + 4);
  EXPECT_EQ(t.median(), (40 + 90 + 1) / 2);  // the middle two: the last 4.0 s, and 9.0 s
}

}  // namespace
