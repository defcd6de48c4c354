// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The report of the record of answers: several files read as one, a torn
// last line skipped and counted, the text and the self-contained page.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_kalvo.h"

namespace {

// Runs the program in report mode over fixture records and over records written on the spot, then
// checks exit code, standard output and standard error. The report helper puts its arguments
// behind the report option and hands the run to the replay runner, so these tests send no keys.
// The text report is compared with a stored file or searched for fragments, and the page is parsed
// by an outside Python process. Tests that need their own files write them to a fresh temporary
// folder, so the fixtures are only read.
const std::string kFixtures = std::string(KALVO_TEST_FIXTURES) + "/record/";

// The switch goes first and the caller's arguments follow in their own order, so an option and its
// value must be neighbours in args. Entries in env replace inherited variables of the same name in
// the child process only.
replay::Run report(std::vector<std::string> args, std::map<std::string, std::string> env = {}) {
  replay::RunOptions o;
  o.args = {"--report"};
  o.args.insert(o.args.end(), args.begin(), args.end());
  o.env = std::move(env);
  return replay::run_kalvo(o);
}

// What python's strict XML parser makes of the page: one line per chart,
// its activity, then "script" or "fetch" for anything the page would load.
std::string page_outline(const std::string& path) {
  // ElementTree writes a namespaced tag as {namespace}name, which is why the svg test spells out
  // the whole address. Standard error is merged into the output, so a page that isn't well-formed
  // XML yields a traceback here and the comparison in the test fails with the reason visible.
  std::string cmd =
      "python3 -c 'import sys, xml.etree.ElementTree as E\n"
      "t = E.parse(sys.argv[1])\n"
      "for e in t.iter():\n"
      "  if e.tag == \"{http://www.w3.org/2000/svg}svg\": print(\"chart\", "
      "e.get(\"data-activity\"))\n"
      "  if e.tag in (\"script\", \"link\", \"img\", \"iframe\") or e.get(\"src\") or "
      "e.get(\"href\"): "
      "print(\"fetch\", e.tag)\n' " +
      path + " 2>&1";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    // fread may return fewer bytes than the buffer holds, so exactly n bytes are appended each
    // time and the loop ends at zero.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

TEST(Report, TwoFilesReadAsOneWithTheTornLineSkipped) {
  replay::Run run = report({kFixtures + "class-a.tsv", kFixtures + "class-b.tsv"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, replay::read_file(kFixtures + "report.txt"));
  // The torn line must not be reported on standard error: whatever the program says about it
  // belongs to the text compared above.
  EXPECT_EQ(run.err, "");
}

TEST(Report, OneChildOnly) {
  replay::Run run =
      report({"--child", "yoav", kFixtures + "class-a.tsv", kFixtures + "class-b.tsv"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // Both files are still passed in, so the other child's name has to be absent because of the
  // filter and not because of the input.
  EXPECT_EQ(run.out.find("dana"), std::string::npos) << run.out;
  EXPECT_NE(
      run.out.find("child yoav\n  2026-12-20\n    missing-number              1 answer     0% "
                   "right  median   2.0 s\n        most often wrong: 8-□=5 (1)\n"),
      std::string::npos)
      << run.out;
}

TEST(Report, PageHoldsOneChartPerActivityAndLoadsNothing) {
  std::string page = replay::make_temp_dir() + "/report.html";
  replay::Run run = report(
      {"--child", "dana", "--html", page, kFixtures + "class-a.tsv", kFixtures + "class-b.tsv"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The comparison is exact, so it also fixes the order of the charts, and a single "fetch" line
  // would break it.
  EXPECT_EQ(page_outline(page),
            "chart addition-practice\nchart column-addition\nchart relations-sums\n"
            "chart quick-game\n");
  std::string html = replay::read_file(page);
  EXPECT_NE(html.find("התקדמות"), std::string::npos);
  EXPECT_NE(html.find("<li>4+4= (2)</li>"), std::string::npos);
}

// Records dated from today back: --days counts today as the first day.
TEST(Report, DaysCountBackFromToday) {
  std::string dir = replay::make_temp_dir();
  std::string file = dir + "/dana.tsv";
  {
    // The stream lives in its own block so that it is flushed and closed before the program reads
    // the file.
    std::ofstream out(file);
    out << "# kalvo answers, format 1\n"
           "date\ttime\tchild\tactivity\titem\texercise\texpected\ttyped\tresult\tseconds\n";
    for (int back : {0, 1, 2, 6}) {
      std::time_t t = std::time(nullptr) - back * 86400;
      std::tm tm{};
      localtime_r(&t, &tm);
      char date[32];
      std::strftime(date, sizeof date, "%Y-%m-%d", &tm);
      // The age in days doubles as the first addend, which lets the report show which days it
      // kept. For back = 6 the row holds 6+1= with 7 expected and 0 typed, a wrong answer.
      out << date << "\t12:00:00\tdana\taddition-practice\tup-to-9\t" << back << "+1=\t" << back + 1
          << "\t0\twrong\t1.0\n";
    }
  }
  struct Case {
    const char* days;
    const char* shown;  // the exercises that are in the report
  };
  // With 2 days only ages 0 and 1 remain, giving "01". With 7 days the window is today and the six
  // days before it, so age 6 is just inside.
  for (const Case& c : {Case{"1", "0"}, Case{"2", "01"}, Case{"7", "0126"}}) {
    replay::Run run = report({"--days", c.days, file});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::string shown;
    // Each exercise was missed once, hence the count (1) in the text searched for.
    for (char d : std::string("0126"))
      if (run.out.find(std::string(1, d) + "+1= (1)") != std::string::npos) shown += d;
    EXPECT_EQ(shown, c.shown) << "--days " << c.days << "\n" << run.out;
  }
}

TEST(Report, WithoutFilesReadsTheStateFolder) {
  std::string state = replay::make_temp_dir();
  std::filesystem::create_directories(state + "/kalvo");
  std::filesystem::copy_file(kFixtures + "class-a.tsv", state + "/kalvo/a.tsv");
  std::filesystem::copy_file(kFixtures + "class-b.tsv", state + "/kalvo/b.tsv");
  replay::Run run = report({}, {{"XDG_STATE_HOME", state}});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, replay::read_file(kFixtures + "report.txt"));
}

TEST(Report, FilesThatAreNoRecordAreRefused) {
  std::string dir = replay::make_temp_dir();
  // The temporary stream is destroyed at the end of the statement, so the file is complete before
  // the first run.
  std::ofstream(dir + "/other.tsv") << "name\tscore\n";
  std::ofstream(dir + "/newer.tsv") << "# kalvo answers, format 2\n";
  struct Case {
    std::string file, error;
  };
  for (const Case& c : {Case{dir + "/missing.tsv", "cannot read"},
                        Case{dir + "/other.tsv", "not a KALVO record of answers"},
                        Case{dir + "/newer.tsv", "newer format"}, Case{dir, "cannot read"}}) {
    // A good record comes first, and the output must still be empty: one refused file stops the
    // whole report, not just its own part.
    replay::Run run = report({kFixtures + "class-a.tsv", c.file});
    EXPECT_EQ(run.exit_code, 1) << c.file;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// The page is never written over a record it is made from, by any path.
TEST(Report, PageThatWouldReplaceARecordIsRefused) {
  std::string dir = replay::make_temp_dir();
  std::filesystem::copy_file(kFixtures + "class-a.tsv", dir + "/a.tsv");
  std::filesystem::create_symlink(dir + "/a.tsv", dir + "/link.html");
  // The second path has another name but leads to the same file, so comparing path strings would
  // not be enough to catch it. The record is also given last, behind an unrelated one.
  for (const std::string& out : {dir + "/a.tsv", dir + "/link.html"}) {
    replay::Run run = report({"--html", out, kFixtures + "class-b.tsv", dir + "/a.tsv"});
    EXPECT_EQ(run.exit_code, 2) << out;
    EXPECT_NE(run.err.find("would overwrite the record"), std::string::npos) << run.err;
    EXPECT_EQ(replay::read_file(dir + "/a.tsv"), replay::read_file(kFixtures + "class-a.tsv"));
  }
}

}  // namespace
