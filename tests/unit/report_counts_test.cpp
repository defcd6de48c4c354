// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The report's compact tallies: the days of an item in order however they
// come, and the exercises most often wrong, ties in the order of their bytes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "report/day_counts.h"
#include "report/wrong_counts.h"

namespace {

using report::Count;

TEST(ReportCounts, DaysInOrderHoweverTheyCome) {
  report::DayCounts days;
  EXPECT_TRUE(days.empty());
  // As a second file or a file out of order brings them: later, earlier, the same.
  for (long day : {20000L, 20002L, 20002L, 19990L, 20001L, 20002L, 19990L, 20005L})
    days.add(day, Count{1, day % 2, 0});
  days.add(20001, Count{0, 0, 3});
  std::vector<std::pair<long, long>> seen;  // day, right + wrong + empty
  for (const auto& [day, n] : days) seen.emplace_back(day, n.right + n.wrong + n.empty);
  const std::vector<std::pair<long, long>> want = {
      {19990, 2}, {20000, 1}, {20001, 5}, {20002, 3}, {20005, 2}};
  EXPECT_EQ(seen, want);
  EXPECT_EQ(days.size(), want.size());
}

// Days in order are kept packed: counts of one byte and of several, a count
// stopped short of wrapping, days far apart; read back the same, and the
// same again once a day out of order unpacks them.
TEST(ReportCounts, DaysPackedAndUnpacked) {
  const std::vector<std::pair<long, Count>> in = {
      {-3, Count{1, 0, 0}},       {0, Count{127, 128, 0, 0, 1}},
      {1, Count{0, 0, 70000, 2}}, {400000, Count{1L << 31, 1L << 31, 5}},
      {400000, Count{1L << 31}},  {400001, Count{0, 0, 0, 0, 0}},
  };
  report::DayCounts days;
  for (const auto& [day, c] : in) days.add(day, c);
  days.leave(400001);
  using Seen = std::vector<std::tuple<long, long, long, long, long, long>>;
  auto seen = [&] {
    Seen all;
    for (const auto& [day, n] : days)
      all.emplace_back(day, n.right, n.wrong, n.empty, n.left, n.quick);
    return all;
  };
  Seen want = {{-3, 1, 0, 0, 0, 0},
               {0, 127, 128, 0, 0, 1},
               {1, 0, 0, 70000, 2, 0},
               {400000, UINT32_MAX, 1L << 31, 5, 0, 0},
               {400001, 0, 0, 0, 1, 0}};
  EXPECT_EQ(seen(), want);
  EXPECT_EQ(days.size(), 5u);
  days.add(0, Count{1});
  std::get<1>(want[1]) = 128;
  EXPECT_EQ(seen(), want);
  days.add(2, Count{0, 1});
  want.insert(want.begin() + 3, {2, 0, 1, 0, 0, 0});
  EXPECT_EQ(seen(), want);
  EXPECT_EQ(days.size(), 6u);
}

TEST(ReportCounts, MostOftenWrong) {
  report::WrongCounts wrong;
  EXPECT_TRUE(wrong.empty());
  EXPECT_TRUE(wrong.most(3).empty());
  // Enough exercises that the table grows many times over.
  for (int i = 0; i < 5000; ++i) wrong.add(std::to_string(i) + "+1=");
  for (const char* e : {"7+8=", "9+9=", "7+8=", "3+4=", "3+4=", "2+2=", "3+4="}) wrong.add(e);
  wrong.add(std::string("1\0+1=", 5));  // the bytes as they are, a zero byte too
  wrong.add(std::string("1\0+1=", 5));
  wrong.add("");
  using List = std::vector<std::pair<std::string, long>>;
  // 3+4= three times; then, of those as often, in the order of their bytes.
  EXPECT_EQ(wrong.most(4),
            (List{{"3+4=", 3}, {std::string("1\0+1=", 5), 2}, {"7+8=", 2}, {"", 1}}));
  EXPECT_EQ(wrong.most(1), (List{{"3+4=", 3}}));
  EXPECT_EQ(wrong.most(10000).size(), 5000u + 6u);
}

// An exercise's length is kept before its bytes, in one byte below 128.
TEST(ReportCounts, LongExercises) {
  report::WrongCounts wrong;
  const std::string mid(127, 'a'), two(128, 'b'), three(40000, 'c');
  for (const std::string* e : {&three, &mid, &two, &three, &two, &three}) wrong.add(*e);
  using List = std::vector<std::pair<std::string, long>>;
  EXPECT_EQ(wrong.most(3), (List{{three, 3}, {two, 2}, {mid, 1}}));
}

// Levels sharing one pool of exercises each count their own answers; an
// exercise wrong in many runs between the lists' sorting counts as one.
TEST(ReportCounts, SharedExercises) {
  auto pool = std::make_shared<report::Interned>();
  report::WrongCounts a, b;
  a.keep_in(pool);
  b.keep_in(pool);
  for (int round = 0; round < 300; ++round) {
    a.add("2+2=");
    a.add(std::to_string(round % 7) + "+5=");
    b.add("9-" + std::to_string(round) + "=");
  }
  b.add("2+2=");
  using List = std::vector<std::pair<std::string, long>>;
  EXPECT_EQ(a.most(3), (List{{"2+2=", 300}, {"0+5=", 43}, {"1+5=", 43}}));
  EXPECT_EQ(b.most(2), (List{{"2+2=", 1}, {"9-0=", 1}}));
  EXPECT_EQ(pool->size(), 1u + 7u + 300u);
}

}  // namespace
