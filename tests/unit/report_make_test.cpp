// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The report's one driver, as the page's module drives it: the records
// handed over a piece at a time, a period that cannot be refused, a file
// that is no record skipped, and the day the marks for no practice count
// back from.
#include <gtest/gtest.h>

#include <string>

#include "record/answer_line.h"
#include "report/make.h"

namespace {

using report::Format;
using report::Options;
using report::Report;

const std::string kRecord =
    std::string(platform::record::kHeader) +
    "2026-12-20\t16:02:11\tdana\taddition-practice\tup-to-9\t4+4=\t8\t8\tright\t3.0\n"
    "2026-12-23\t16:02:11\tdana\taddition-practice\tup-to-9\t4+5=\t9\t7\twrong\t4.0\n";

// The report of kRecord, handed over in pieces of `piece` bytes.
std::string text_of(const Options& options, std::size_t piece = 7) {
  Report r;
  std::string error;
  EXPECT_TRUE(r.start(options, 1, error)) << error;
  r.begin("dana.tsv");
  for (std::size_t at = 0; at < kRecord.size(); at += piece) r.feed(kRecord.substr(at, piece));
  EXPECT_TRUE(r.end());
  EXPECT_EQ(r.records(), 1);
  return r.output(Format::kText);
}

TEST(ReportMake, APeriodThatCannotBeIsRefused) {
  struct Case {
    const char *from, *to, *why;
  };
  const Case cases[] = {
      {"2026-12-24", "2026-12-20", "--from 2026-12-24 is after --to 2026-12-20"},
      {"2026-02-30", "", "--from 2026-02-30"},
      {"", "2026-13-01", "--to 2026-13-01"},
  };
  for (const Case& c : cases) {
    Report r;
    Options o;
    o.from = c.from;
    o.to = c.to;
    std::string error;
    EXPECT_FALSE(r.start(o, 1, error)) << c.why;
    EXPECT_EQ(error, c.why);
  }
}

TEST(ReportMake, TheMarksCountBackFromTodayOrTheLastDayRecorded) {
  Options o;
  // Without today and an end of the period, from the last day recorded.
  EXPECT_NE(text_of(o).find("in the 7 days up to 2026-12-23"), std::string::npos) << text_of(o);
  o.today = "2027-01-03";
  EXPECT_NE(text_of(o).find("in the 7 days up to 2027-01-03"), std::string::npos);
  o.to = "2026-12-21";
  EXPECT_NE(text_of(o).find("in the 7 days up to 2026-12-21"), std::string::npos);
  // However the pieces fall, the report is the same.
  EXPECT_EQ(text_of(o, 1), text_of(o, 1 << 16));
}

TEST(ReportMake, AFileThatIsNoRecordIsSkippedWithWhy) {
  Report r;
  std::string error;
  ASSERT_TRUE(r.start(Options{}, 2, error));
  r.begin("notes.txt");
  r.feed("shopping: milk\n");
  EXPECT_FALSE(r.wants_more());
  EXPECT_FALSE(r.end());
  r.begin("newer.tsv");
  r.feed("# kalvo answers, format 2\n");
  EXPECT_FALSE(r.end());
  ASSERT_EQ(r.skipped().size(), 2u);
  EXPECT_EQ(r.skipped()[0].name, "notes.txt");
  EXPECT_EQ(r.skipped()[0].why, "not a KALVO record of answers");
  EXPECT_EQ(r.skipped()[1].why, "a record in a newer format than this KALVO reads");
  EXPECT_EQ(r.records(), 0);
}

}  // namespace
