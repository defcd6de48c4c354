// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The class report of the record of answers: a class's files from two
// devices read as one (saved back by a spreadsheet, joined, named twice, one
// that is no record among them), the text in both languages, the page and
// the spreadsheet, and outputs that never replace what they should not.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_kalvo.h"

namespace {

const std::string kFixtures = std::string(KALVO_TEST_FIXTURES) + "/record/";
// The day report.txt was made on: without a period the report ends on today.
const std::string kReportDay = "2027-01-01";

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

std::string output_of(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// What python's strict XML parser makes of the page: one line per chart,
// its activity, then "fetch" for anything the page would load (a link to
// a part of the page itself, "#…", loads nothing).
std::string page_outline(const std::string& path) {
  std::string cmd =
      "python3 -c 'import sys, xml.etree.ElementTree as E\n"
      "t = E.parse(sys.argv[1])\n"
      "for e in t.iter():\n"
      "  if e.tag == \"{http://www.w3.org/2000/svg}svg\" and e.get(\"class\") == \"chart\": "
      "print(\"chart\", e.get(\"data-activity\"))\n"
      "  if e.tag in (\"script\", \"link\", \"img\", \"iframe\") or e.get(\"src\") or "
      "not e.get(\"href\", \"#\").startswith(\"#\"): "
      "print(\"fetch\", e.tag)\n' " +
      path + " 2>&1";
  return output_of(cmd);
}

const std::string kClass = kFixtures + "class/";
// Two devices' exports: dana on both (one line in both files), yoav saved
// with CRLF, noa with a byte-order mark and no last newline, omer's two
// records joined, a file that is no record, and dana's first file twice.
const std::vector<std::string> kClassFiles = {
    kClass + "device-a/dana.tsv", kClass + "device-a/yoav.tsv", kClass + "device-b/dana.tsv",
    kClass + "device-b/noa.tsv",  kClass + "device-b/omer.tsv", kClass + "device-b/notes.txt",
    kClass + "device-a/dana.tsv"};

replay::Run class_report(std::vector<std::string> args,
                         std::map<std::string, std::string> env = {}) {
  env.emplace("KALVO_TODAY", "2027-01-01");  // the day the report says it was made
  std::vector<std::string> all = {"--from", "2026-12-14", "--to", "2026-12-20"};
  all.insert(all.end(), args.begin(), args.end());
  all.insert(all.end(), kClassFiles.begin(), kClassFiles.end());
  return report(all, std::move(env));
}

const std::string kNotesSkipped =
    "kalvo: " + kClass + "device-b/notes.txt: not a KALVO record of answers; skipped\n";

TEST(Report, ClassOverviewAndPartsInEitherLanguage) {
  for (const char* lang : {"en", "he"}) {
    replay::Run run = class_report({"--lang", lang});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, kNotesSkipped);
    EXPECT_EQ(run.out, replay::read_file(kClass + "report-" + lang + ".txt")) << lang;
  }
}

TEST(Report, LanguageComesFromTheLocaleUnlessGiven) {
  std::map<std::string, std::string> hebrew = {
      {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "he_IL.UTF-8"}};
  EXPECT_EQ(class_report({}, hebrew).out, replay::read_file(kClass + "report-he.txt"));
  EXPECT_EQ(class_report({"--lang", "en"}, hebrew).out,
            replay::read_file(kClass + "report-en.txt"));
}

TEST(Report, SpreadsheetOfTheOverview) {
  std::string dir = replay::make_temp_dir();
  replay::Run run = class_report({"--lang", "he", "--csv", dir + "/class.csv"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(replay::read_file(dir + "/class.csv"), replay::read_file(kClass + "report-he.csv"));
}

// The page in one language through python's strict XML parser: its lang and
// dir, whether any text of the other language is in it, what it would load,
// and its print rules.
std::string page_facts(const std::string& path) {
  std::string cmd =
      "python3 -c 'import sys, re, xml.etree.ElementTree as E\n"
      "t = E.parse(sys.argv[1]); r = t.getroot()\n"
      "print(r.get(\"lang\"), r.get(\"dir\"))\n"
      "text = \" \".join(t.getroot().itertext())\n"
      "body = \" \".join(r.find(\"body\").itertext())\n"
      "print(\"hebrew\" if re.search(\"[\\u05d0-\\u05ea]\", body) else \"no hebrew\")\n"
      "print(\"english\" if re.search(\"answers|right|Overview|practised\", body) else \"no "
      "english\")\n"
      "for e in t.iter():\n"
      "  if e.tag in (\"script\", \"link\", \"img\", \"iframe\") or e.get(\"src\") or "
      "not e.get(\"href\", \"#\").startswith(\"#\"): print(\"fetch\", e.tag)\n"
      "style = r.find(\"head/style\").text\n"
      "for rule in (\"@page { size: A4\", \".overview-part { break-after: page\", "
      "\"section.child { break-before: page\", \"section.child { content-visibility: auto\"):\n"
      "  print(rule in style)\n"
      "print(len(r.findall(\".//table[@class=\\\"overview\\\"]/tbody/tr\")), \"rows\", "
      "text.count(\" *\"), \"marks\")\n' " +
      path + " 2>&1";
  return output_of(cmd);
}

TEST(Report, PageInOneLanguageWithItsPrintLayout) {
  std::string dir = replay::make_temp_dir();
  struct Case {
    const char* lang;
    const char* facts;
  };
  for (const Case& c :
       {Case{"he", "he rtl\nhebrew\nno english\n"}, Case{"en", "en ltr\nno hebrew\nenglish\n"}}) {
    std::string page = dir + "/" + c.lang + ".html";
    replay::Run run = class_report({"--lang", c.lang, "--html", page});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // Four children, omer and yoav marked (the rule's own star besides).
    EXPECT_EQ(page_facts(page), std::string(c.facts) + "True\nTrue\nTrue\nTrue\n4 rows 4 marks\n");
  }
}

// An output replaces only a report of this program: never a record (the
// output's name left out), a key script or another program's file.
TEST(Report, OutputsNeverReplaceWhatIsNoReport) {
  std::string dir = replay::make_temp_dir();
  std::filesystem::copy_file(kClass + "device-a/dana.tsv", dir + "/Dana.tsv");
  std::filesystem::copy_file(kClass + "device-a/yoav.tsv", dir + "/Yoav.tsv");
  std::ofstream(dir + "/walk.keys") << "wait 1000\nkey 3\n";
  std::ofstream(dir + "/notes.html") << "<!DOCTYPE html>\n<html><body>my notes</body></html>\n";
  ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
  for (const char* option : {"--html", "--csv"}) {
    for (const char* name : {"Dana.tsv", "walk.keys", "notes.html", "pipe"}) {
      std::string target = dir + "/" + name;
      std::string before = std::string(name) == "pipe" ? "" : replay::read_file(target);
      replay::Run run = report({option, target, dir + "/Yoav.tsv"});
      EXPECT_EQ(run.exit_code, 2) << option << " " << name;
      EXPECT_NE(run.err.find(target), std::string::npos) << run.err;
      if (std::string(name) == "pipe")
        EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
      else
        EXPECT_EQ(replay::read_file(target), before) << option << " " << name;
    }
  }
  // A report it wrote is replaced, and /dev/null takes one.
  for (const char* option : {"--html", "--csv"}) {
    std::string out = dir + "/class-report";
    EXPECT_EQ(report({option, out, dir + "/Dana.tsv"}).exit_code, 0);
    EXPECT_EQ(report({option, out, dir + "/Yoav.tsv"}).exit_code, 0) << option;
    EXPECT_NE(replay::read_file(out).find("yoav"), std::string::npos);
    std::filesystem::remove(out);
    EXPECT_EQ(report({option, "/dev/null", dir + "/Yoav.tsv"}).exit_code, 0);
  }
  // The page and the spreadsheet never go into one file, made or not yet
  // made; /dev/null takes both.
  for (const char* name : {"class-report", "Dana.tsv"}) {
    const std::string out = dir + "/" + name;
    replay::Run run = report({"--html", out, "--csv", dir + "/./" + name, dir + "/Yoav.tsv"});
    EXPECT_EQ(run.exit_code, 2) << name;
    EXPECT_NE(run.err.find("name one file"), std::string::npos) << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/class-report"));
  EXPECT_EQ(report({"--html", "/dev/null", "--csv", "/dev/null", dir + "/Yoav.tsv"}).exit_code, 0);
}

// The files of a folder, by name.
std::string listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string out;
  for (const auto& n : names) out += n + " ";
  return out;
}

// A report killed while it writes its page (here by the file size limit,
// at its first few kilobytes) leaves nothing of its own: no new file, the
// report it was to replace as it was. A file such a report left where the
// file system cannot make a file without a name is removed at the next.
TEST(Report, AReportKilledWhileWritingLeavesNothing) {
  std::string dir = replay::make_temp_dir();
  std::filesystem::copy_file(kFixtures + "class-a.tsv", dir + "/a.tsv");
  for (bool before : {false, true}) {
    if (before) {
      ASSERT_EQ(report({"--html", dir + "/y.html", dir + "/a.tsv"}).exit_code, 0);
    }
    const std::string page = before ? replay::read_file(dir + "/y.html") : "";
    const std::string files = listing(dir);
    const std::string cmd = "ulimit -c 0; ulimit -f 4; exec " + std::string(KALVO_BINARY) +
                            " --report --lang he --html " + dir + "/y.html " + dir + "/a.tsv " +
                            dir + "/a.tsv 2>/dev/null";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    EXPECT_EQ(listing(dir), files);
    EXPECT_EQ(replay::read_file(dir + "/y.html"), page);
  }
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const std::string left = dir + "/y.html.new-" + std::to_string(gone);
  const std::string running = dir + "/y.html.new-" + std::to_string(getpid());
  std::ofstream(left) << "<!DOCTYPE html>";
  std::ofstream(running) << "<!DOCTYPE html>";
  EXPECT_EQ(report({"--html", dir + "/y.html", dir + "/a.tsv"}).exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists(left));
  EXPECT_TRUE(std::filesystem::exists(running));
}

// Two outputs that reach one file are refused however they are spelt (a
// folder and back, a link to a file not yet made), and an empty file is no
// report to replace.
TEST(Report, OutputsThatReachOneFileAreRefused) {
  std::string dir = replay::make_temp_dir();
  std::filesystem::copy_file(kFixtures + "class-a.tsv", dir + "/a.tsv");
  std::filesystem::create_directory(dir + "/sub");
  std::filesystem::create_symlink("missing.html", dir + "/link.html");
  struct Case {
    std::string html, csv;
  };
  for (const Case& c : {Case{dir + "/sub/../y.html", dir + "//y.html"},
                        Case{dir + "/link.html", dir + "/missing.html"}}) {
    replay::Run run = report({"--html", c.html, "--csv", c.csv, dir + "/a.tsv"});
    EXPECT_EQ(run.exit_code, 2) << c.html << " " << c.csv;
    EXPECT_NE(run.err.find("name one file"), std::string::npos) << run.err;
    EXPECT_EQ(listing(dir), "a.tsv link.html sub ");
  }
  std::ofstream(dir + "/empty.html");
  replay::Run run = report({"--html", dir + "/empty.html", dir + "/a.tsv"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(replay::read_file(dir + "/empty.html"), "");
  // Through a link to a file not there yet, the file is made, the link kept.
  EXPECT_EQ(report({"--html", dir + "/link.html", dir + "/a.tsv"}).exit_code, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "/link.html"));
  EXPECT_NE(replay::read_file(dir + "/missing.html").find("dana"), std::string::npos);
}

// A page written as it is made still fails whole: said, with exit code 1.
TEST(Report, OutputsThatCannotBeWrittenSaySo) {
  for (const char* option : {"--html", "--csv"}) {
    replay::Run run = report({option, "/dev/full", kFixtures + "class-b.tsv"});
    EXPECT_EQ(run.exit_code, 1) << option;
    EXPECT_NE(run.err.find("kalvo: cannot write /dev/full: No space left on device"),
              std::string::npos)
        << run.err;
  }
}

TEST(Report, InputsThatAreNoRecordAreSkippedUnlessNothingIsLeft) {
  std::string dir = replay::make_temp_dir();
  std::ofstream(dir + "/other.tsv") << "name\tscore\n";
  std::ofstream(dir + "/newer.tsv") << "# kalvo answers, format 2\n";
  std::ofstream(dir + "/empty.tsv");
  std::ofstream(dir + "/long.tsv") << std::string(100000, 'x');
  ASSERT_EQ(mkfifo((dir + "/pipe.tsv").c_str(), 0600), 0);
  struct Case {
    std::string file, error;
  };
  for (const Case& c :
       {Case{dir + "/missing.tsv", "cannot read"},
        Case{dir + "/other.tsv", "not a KALVO record of answers"},
        Case{dir + "/newer.tsv", "newer format"}, Case{dir + "/pipe.tsv", "not a regular file"},
        Case{dir + "/long.tsv", "not a KALVO record of answers"}}) {
    replay::Run run = report({"--lang", "en", kFixtures + "class-a.tsv", c.file});
    EXPECT_EQ(run.exit_code, 0) << c.file;
    EXPECT_NE(run.err.find(c.file), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("dana"), std::string::npos);
    run = report({c.file});
    EXPECT_EQ(run.exit_code, 1) << c.file;
    EXPECT_EQ(run.out, "");
  }
  // An empty file is an empty record.
  replay::Run run = report({"--lang", "en", dir + "/empty.tsv"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("No answers recorded."), std::string::npos) << run.out;
}

TEST(Report, TwoFilesReadAsOneWithTheTornLineSkipped) {
  replay::Run run = report({"--lang", "en", kFixtures + "class-a.tsv", kFixtures + "class-b.tsv"},
                           {{"KALVO_TODAY", kReportDay}});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, replay::read_file(kFixtures + "report.txt"));
  EXPECT_EQ(run.err, "");
}

TEST(Report, OneChildOnly) {
  replay::Run run = report(
      {"--lang", "en", "--child", "yoav", kFixtures + "class-a.tsv", kFixtures + "class-b.tsv"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out.find("dana"), std::string::npos) << run.out;
  EXPECT_NE(
      run.out.find("\nyoav\n  The missing number\n    practice      3 answers    33% right    "
                   "             typical time to answer (median): 3.0 s\n"),
      std::string::npos)
      << run.out;
}

// The typical time to answer, per level over the period, counted by hand:
// up to 9 is odd (2.5, 3.1, 6.0; the answer left empty is not counted), up
// to 16 even (1.0, 4.0, 5.5, 7.2: the mean of the middle two, 4.75, half a
// tenth up; an answer before the period is not counted), up to 24 goes past
// a minute (59.9, 75.4, 75.8: in whole seconds there), and the quick game
// counts neither the exercise that went by nor its score line.
TEST(Report, TypicalTimeToAnswerPerLevel) {
  const std::vector<std::string> period = {"--from", "2026-12-14", "--to", "2026-12-20",
                                           kFixtures + "times.tsv"};
  std::vector<std::string> args = {"--lang", "en"};
  args.insert(args.end(), period.begin(), period.end());
  replay::Run run = report(args);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  for (const char* line :
       {"\n    up to 9       3 answers    67% right   1 left empty  typical time to answer "
        "(median): 3.1 s\n",
        "\n    up to 16      4 answers    75% right                 typical time to answer "
        "(median): 4.8 s\n",
        "\n    up to 24      3 answers    67% right                 typical time to answer "
        "(median): 75 s\n",
        "\n    speed 3       1 answer     100% right  1 left empty  typical time to answer "
        "(median): 1.2 s  best score 9 (1 game)\n",
        // Under the levels, the activity's days, every level's answers.
        "\n    the last days practised:\n      2026-12-14  5 answers    60% right   1 left "
        "empty\n      2026-12-15  5 answers    80% right\n  Quick exercises\n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  // The page: a column of its own, filled on each level's row.
  std::string page = replay::make_temp_dir() + "/times.html";
  args = {"--lang", "he", "--html", page};
  args.insert(args.end(), period.begin(), period.end());
  run = report(args);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::string html = replay::read_file(page);
  EXPECT_NE(html.find("<th>זמן התשובה האופייני (חציון)</th></tr>"), std::string::npos) << html;
  for (const char* cell : {"3.1 שניות", "4.8 שניות", "75 שניות", "1.2 שניות"})
    EXPECT_NE(html.find(std::string("<td>") + cell + "</td></tr>"), std::string::npos) << cell;
  // Up to 9's row: its answers, share right, left empty, left the activity, too quick.
  EXPECT_NE(html.find("<tr class=\"item\"><td><bdi>עד 9</bdi></td><td>3</td><td>67%</td><td>1</td>"
                      "<td>0</td><td>0</td><td>3.1 שניות</td></tr>"),
            std::string::npos);
  EXPECT_NE(html.find("<tr><td>14.12.2026</td><td>5</td><td>60%</td><td>ללא תשובה: 1</td></tr>"),
            std::string::npos);
}

// How often `what` comes in `text`.
std::size_t count_of(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A bar a day up to 31 days of the class's answers, a bar a week (from
// Sunday) beyond; the page as the text: its chart, and the last four days
// or weeks under it. Each day from Sunday 1 November 2026 one answer right
// and one wrong.
TEST(Report, TheDaysAWeekAtATimeOnceTheyAreMany) {
  const std::string file = replay::make_temp_dir() + "/month.tsv";
  {
    std::ofstream out(file);
    out << "# kalvo answers, format 1\n"
           "date\ttime\tchild\tactivity\titem\texercise\texpected\ttyped\tresult\tseconds\n";
    struct Month {
      const char* name;
      int days;
    };
    for (const Month& m : {Month{"2026-11-", 30}, Month{"2026-12-", 31}, Month{"2027-01-", 31},
                           Month{"2027-02-", 7}})
      for (int day = 1; day <= m.days; ++day) {
        const std::string date = m.name + std::string(day < 10 ? "0" : "") + std::to_string(day);
        out << date << "\t10:00:00\tdana\taddition-practice\tup-to-9\t2+3=\t5\t5\tright\t2.0\n"
            << date << "\t10:00:09\tdana\taddition-practice\tup-to-9\t4+4=\t8\t9\twrong\t3.0\n";
      }
  }
  struct Case {
    const char* to;
    const char* text;  // the level's row and the last days or weeks
    const char* axis;
    std::size_t bars, labels;
    bool whole;  // the bars in whole pixels
  };
  for (const Case& c : {
           Case{"2026-12-01",
                "    up to 9       62 answers   50% right                 typical time to answer "
                "(median): 2.5 s\n      most often wrong: 4+4= (31)\n"
                "    the last days practised:\n"
                "      2026-11-28  2 answers    50% right\n      2026-11-29  2 answers    50% "
                "right\n"
                "      2026-11-30  2 answers    50% right\n      2026-12-01  2 answers    50% "
                "right\n",
                "day", 31, 6, true},
           Case{"2026-12-02",
                "    up to 9               64 answers   50% right                 typical time to "
                "answer (median): 2.5 s\n      most often wrong: 4+4= (32)\n"
                "    the last weeks practised:\n"
                "      week of 2026-11-08  14 answers   50% right\n"
                "      week of 2026-11-15  14 answers   50% right\n"
                "      week of 2026-11-22  14 answers   50% right\n"
                "      week of 2026-11-29  8 answers    50% right\n",
                "week", 5, 5, false},
           // Fifteen weeks: a label every third.
           Case{"2027-02-07",
                "    up to 9               198 answers  50% right                 typical time to "
                "answer (median): 2.5 s\n      most often wrong: 4+4= (99)\n"
                "    the last weeks practised:\n"
                "      week of 2027-01-17  14 answers   50% right\n"
                "      week of 2027-01-24  14 answers   50% right\n"
                "      week of 2027-01-31  14 answers   50% right\n"
                "      week of 2027-02-07  2 answers    50% right\n",
                "week", 15, 5, true},
       }) {
    replay::Run run = report({"--lang", "en", "--from", "2026-11-01", "--to", c.to, file});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("\n  Addition\n" + std::string(c.text) + "\n"), std::string::npos)
        << c.to << "\n"
        << run.out;
    const std::string page = replay::make_temp_dir() + "/month.html";
    run = report({"--lang", "en", "--from", "2026-11-01", "--to", c.to, "--html", page, file});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string html = replay::read_file(page);
    EXPECT_NE(html.find("class=\"axis\">" + std::string(c.axis) + "</text>"), std::string::npos)
        << c.to;
    // The chart: its bars one path, its labels not crowded, no title a bar.
    const std::size_t from = html.find("<svg class=\"chart\""), to = html.find("</svg>", from);
    ASSERT_NE(to, std::string::npos);
    const std::string svg = html.substr(from, to - from);
    const std::size_t bar = svg.find("class=\"bar\""), path = svg.rfind("<path d=\"", bar);
    EXPECT_EQ(count_of(svg.substr(path, bar - path), "v-"), c.bars) << svg;
    EXPECT_EQ(count_of(svg.substr(path, bar - path), ".") == 0, c.whole) << svg;
    EXPECT_EQ(count_of(svg, "<tspan"), c.labels) << svg;
    EXPECT_EQ(count_of(svg, "<title"), 0u);
    EXPECT_EQ(count_of(html, "<g id=\"kf\""), 1u);
  }
}

TEST(Report, PageHoldsOneChartPerActivityAndLoadsNothing) {
  std::string page = replay::make_temp_dir() + "/report.html";
  replay::Run run = report({"--lang", "he", "--child", "dana", "--html", page,
                            kFixtures + "class-a.tsv", kFixtures + "class-b.tsv"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(page_outline(page),
            "chart addition-practice\nchart column-addition\nchart relations-sums\n"
            "chart quick-game\n");
  std::string html = replay::read_file(page);
  EXPECT_NE(html.find("<h3><bdi>חיבור</bdi></h3>"), std::string::npos);
  EXPECT_NE(html.find("<li><bdi>עד 9</bdi>: <bdi dir=\"ltr\">4+4=</bdi> (1)</li>"),
            std::string::npos);
  // A column of a big sum, in the reader's words, each sum left to right.
  EXPECT_NE(html.find("<li><bdi>עד 99</bdi>: <bdi dir=\"ltr\">40+27</bdi>, עמודה 1: <bdi "
                      "dir=\"ltr\">0+7=</bdi> (1)</li>"),
            std::string::npos)
      << html;
}

// A date in a right-to-left sentence, broken at a dash, would show its
// pieces out of order: each stands whole, left to right.
TEST(Report, DatesInThePagesSentencesStayWhole) {
  std::string page = replay::make_temp_dir() + "/report.html";
  replay::Run run = report({"--lang", "he", "--from", "2026-12-20", "--to", "2026-12-21", "--html",
                            page, kFixtures + "class-a.tsv"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::string html = replay::read_file(page);
  const std::string date = "<bdi dir=\"ltr\" class=\"date\">";
  EXPECT_NE(
      html.find("<p>מ־" + date + "20.12.2026</bdi> עד " + date + "21.12.2026</bdi>, בהשוואה " +
                "לתקופה שמ־" + date + "18.12.2026</bdi> עד " + date + "19.12.2026</bdi></p>"),
      std::string::npos);
  EXPECT_NE(html.find("האחרונים (עד " + date + "21.12.2026</bdi>).</p>"), std::string::npos);
  // The chart's days, as a teacher writes them; the spreadsheet keeps the record's.
  EXPECT_NE(html.find("\">20.12</tspan>"), std::string::npos);
  EXPECT_NE(html.find(".date { white-space: nowrap; }"), std::string::npos);
}

// A date `back` calendar days before `today` (YYYY-MM-DD): a day is not
// always 86,400 seconds where the clocks change.
std::string days_before(const std::string& today, int back) {
  std::tm tm{};
  tm.tm_year = std::stoi(today.substr(0, 4)) - 1900;
  tm.tm_mon = std::stoi(today.substr(5, 2)) - 1;
  tm.tm_mday = std::stoi(today.substr(8, 2)) - back;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  std::mktime(&tm);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d", &tm);
  return date;
}

std::string local_today() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d", &tm);
  return date;
}

// A record of one answer on each of `today` and 1, 2 and 6 days before it.
std::string record_back_from(const std::string& today) {
  std::string file = replay::make_temp_dir() + "/dana.tsv";
  std::ofstream out(file);
  out << "# kalvo answers, format 1\n"
         "date\ttime\tchild\tactivity\titem\texercise\texpected\ttyped\tresult\tseconds\n";
  for (int back : {0, 1, 2, 6})
    out << days_before(today, back) << "\t12:00:00\tdana\taddition-practice\tup-to-9\t" << back
        << "+1=\t" << back + 1 << "\t0\twrong\t1.0\n";
  return file;
}

// --days counts today as the first day, in calendar days: the week here
// holds the night the clocks go forward in Israel (2027-03-26).
TEST(Report, DaysCountBackFromToday) {
  const std::string today = "2027-03-29";
  const std::string file = record_back_from(today);
  struct Case {
    const char* days;
    const char* shown;  // the answers the period holds
  };
  for (const Case& c : {Case{"1", "1 answer "}, Case{"2", "2 answers"}, Case{"7", "4 answers"}}) {
    replay::Run run = report({"--lang", "en", "--days", c.days, file},
                             {{"KALVO_TODAY", today}, {"TZ", "Asia/Jerusalem"}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find(std::string("    up to 9       ") + c.shown), std::string::npos)
        << "--days " << c.days << "\n"
        << run.out;
  }
}

// Without KALVO_TODAY the period ends on the local date. A run that
// crosses midnight is made again on the new day.
TEST(Report, TodayIsTheLocalDate) {
  for (int tries = 0; tries < 2; ++tries) {
    const std::string today = local_today();
    replay::Run run = report({"--lang", "en", "--days", "2", record_back_from(today)});
    if (local_today() != today) continue;
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("    up to 9       2 answers"), std::string::npos) << run.out;
    return;
  }
  FAIL() << "the date changed during two runs";
}

TEST(Report, WithoutFilesReadsTheStateFolder) {
  std::string state = replay::make_temp_dir();
  std::filesystem::create_directories(state + "/kalvo");
  std::filesystem::copy_file(kFixtures + "class-a.tsv", state + "/kalvo/a.tsv");
  std::filesystem::copy_file(kFixtures + "class-b.tsv", state + "/kalvo/b.tsv");
  replay::Run run =
      report({"--lang", "en"}, {{"XDG_STATE_HOME", state}, {"KALVO_TODAY", kReportDay}});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, replay::read_file(kFixtures + "report.txt"));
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

namespace {

// A record made by hand or on another device may hold direction overrides
// and controls: on the terminal they are escaped, in the page they stay
// text, isolated.
TEST(Report, OverridesInARecordAreEscapedOnTheTerminal) {
  std::string dir = replay::make_temp_dir();
  // The third line, with a raw Escape, is none the recorder writes; an
  // override is no part of a name.
  std::ofstream(dir + "/odd.tsv") << "# kalvo answers, format 1\n"
                                     "2026-12-20\t10:00:00\t\u202Eanad\taddition-practice\tup-to-"
                                     "9\t1+1=\t2\t3\twrong\t1.0\n"
                                     "2026-12-20\t10:00:00\tno\u2028a\taddition-practice\tup-to-"
                                     "9\t1+1=\t2\t3\twrong\t1.0\n"
                                     "2026-12-20\t10:00:00\tdana\taddition-practice\tup-to-"
                                     "9\t1+1=\x1b[31m\t2\t3\twrong\t1.0\n";
  replay::Run run = report({"--lang", "en", dir + "/odd.tsv"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("\nanad\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("202E"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("no\\u2028a"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("2 answers; 1 damaged line skipped"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
  replay::Run page = report({"--lang", "en", "--html", dir + "/odd.html", dir + "/odd.tsv"});
  EXPECT_EQ(page.exit_code, 0) << page.err;
  EXPECT_NE(replay::read_file(dir + "/odd.html").find("<bdi>anad</bdi>"), std::string::npos);
}

// The program's own messages in the locale's language, from its catalogue.
TEST(Report, MessagesInTheLocalesLanguage) {
  std::string missing = replay::make_temp_dir() + "/none.tsv";
  replay::Run run = report({missing}, {{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "he"}});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("kalvo: \u2066" + missing + "\u2069: אי אפשר לקרוא: "), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("kalvo: לא היה אפשר לקרוא אף רישום תשובות\n"), std::string::npos);
  // The reason inside a message is the catalogue's too.
  run = report({"--from", "2026-12-24", "--to", "2026-12-20", missing},
               {{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "he"}});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(
      run.err,
      "kalvo: התקופה שגויה: \u2066--from 2026-12-24\u2069 מאוחר מ־\u2066--to 2026-12-20\u2069 "
      "(התאריכים נכתבים בצורה \u2066YYYY-MM-DD\u2069, ותאריך \u2066--from\u2069 קודם לתאריך "
      "\u2066--to\u2069)\n");
}

}  // namespace

namespace {

TEST(Report, PeriodsThatCannotBeAreRefused) {
  for (std::vector<std::string> args : {std::vector<std::string>{"--from", "2026-02-30"},
                                        {"--to", "20261201"},
                                        {"--from", "2026-12-20", "--to", "2026-12-10"},
                                        {"--days", "3", "--from", "2026-12-01"}}) {
    args.push_back(kFixtures + "class-a.tsv");
    replay::Run run = report(args);
    EXPECT_EQ(run.exit_code, 2) << args[0] << " " << args[1];
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(args[0]), std::string::npos) << run.err;
  }
}

}  // namespace

const char kRecordHeader[] =
    "# kalvo answers, format 1\n"
    "date\ttime\tchild\tactivity\titem\texercise\texpected\ttyped\tresult\tseconds\n";

void write_text(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The children of the overview, in its order, and what each row says after
// the name (as "* name  no practice yet").
std::vector<std::string> overview_rows(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream in(text.substr(text.find("\nOverview\n") + 10));
  for (std::string line; std::getline(in, line) && line.rfind("Marked *", 0) != 0;)
    if (line.size() > 2 && line[2] != ' ') rows.push_back(line);
  return rows;
}

// A class of 25 on the list, 7 of whom played (one only before the period),
// and a guest with a record who is not on it.
TEST(Report, TheClassListIsTheOverviewsRowsInItsOrder) {
  std::vector<std::string> names;
  for (const char* n : {"נועה", "Zoe", "محمد", "אביגיל", "Émile", "דניאל", "Omer"})
    names.push_back(n);
  for (int i = 8; i <= 25; ++i) names.push_back("ילד " + std::to_string(i));
  std::string dir = replay::make_temp_dir(), list;
  for (const std::string& n : names) list += n + "\n";
  write_text(dir + "/class.txt", list);
  // The 1st, 3rd, 5th, 7th, 10th and 20th played in the period; the 2nd before it.
  std::string record(kRecordHeader);
  for (int i : {0, 2, 4, 6, 9, 19})
    record += "2027-01-04\t10:00:00\t" + names[i] +
              "\taddition-practice\tup-to-9\t3+2=\t5\t5\tright\t2.0\n";
  record += "2026-12-01\t10:00:00\tZoe\taddition-practice\tup-to-9\t3+2=\t5\t5\tright\t2.0\n";
  record += "2027-01-04\t10:00:00\tguest\taddition-practice\tup-to-9\t3+2=\t5\t4\twrong\t2.0\n";
  write_text(dir + "/class.tsv", record);
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < names.size(); ++i) {
    bool played = i == 0 || i == 2 || i == 4 || i == 6 || i == 9 || i == 19;
    expected.push_back(played   ? "  " + names[i]
                       : i == 1 ? "* Zoe  none in the period"
                                : "* " + names[i] + "  no practice yet");
  }
  expected.push_back("  guest");  // after the list
  const std::map<std::string, std::string> env = {{"KALVO_TODAY", "2027-01-04"}};
  const std::vector<std::string> period = {"--lang", "en", "--days", "7"};
  // The list named, and the one a run in a window finds.
  auto named = period;
  named.insert(named.end(), {"--class", dir + "/class.txt", dir + "/class.tsv"});
  replay::Run run = report(named, env);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::vector<std::string> rows = overview_rows(run.out);
  EXPECT_EQ(rows, expected) << run.out;
  std::filesystem::create_directories(dir + "/config/kalvo");
  std::filesystem::copy_file(dir + "/class.txt", dir + "/config/kalvo/class.txt");
  auto found = period;
  found.push_back(dir + "/class.tsv");
  auto env_found = env;
  env_found["XDG_CONFIG_HOME"] = dir + "/config";
  EXPECT_EQ(report(found, env_found).out, run.out);
  // The page and the spreadsheet have the same rows.
  auto outputs = named;
  outputs.insert(outputs.begin(), {"--html", dir + "/class.html", "--csv", dir + "/class.csv"});
  ASSERT_EQ(report(outputs, env).exit_code, 0);
  std::string html = replay::read_file(dir + "/class.html");
  std::size_t at = 0, rows_html = 0;
  while ((at = html.find("<th scope=\"row\"", at + 1)) != std::string::npos) ++rows_html;
  EXPECT_EQ(rows_html, 26u);
  EXPECT_NE(
      html.find("<bdi>Zoe</bdi> *</th><td class=\"none\" colspan=\"1\">none in the period</td>"),
      std::string::npos);
  std::string csv = replay::read_file(dir + "/class.csv");
  EXPECT_EQ(csv.rfind("\xEF\xBB\xBF"
                      "child,needs attention,note,Addition: answers,",
                      0),
            0u)
      << csv;
  EXPECT_NE(csv.find("\r\nילד 8,yes,no practice yet,,,,,\r\n"), std::string::npos) << csv;
  // The header names the class and the day the report was made.
  auto titled = named;
  titled.insert(titled.begin(), {"--class-name", "א׳2"});
  EXPECT_NE(report(titled, env).out.find("\nclass א׳2 · made on 2027-01-04\n"), std::string::npos);
  // A list that cannot be read stops the report.
  auto missing = period;
  missing.insert(missing.end(), {"--class", dir + "/none.txt", dir + "/class.tsv"});
  run = report(missing, env);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("none.txt"), std::string::npos) << run.err;
}

// Answers typed too quickly to have been read, and the empty answer that
// was the way out of the activity, as the program writes them.
TEST(Report, AnswersTooQuickAndTheWayOutAreCountedApart) {
  std::string dir = replay::make_temp_dir();
  replay::RunOptions o;
  // Right after a wait; at once; empty, then the next question; empty, then out.
  o.keys =
      "2 3 2 1 <wait 1500> 5 <Enter> <Enter> 7 <Enter> <Enter> <wait 1000> <Esc> <Enter> "
      "<wait 1000> <Esc> <Esc> <Esc> <Esc>";
  o.args = {"--record", dir + "/r.tsv", "--child", "dana"};
  ASSERT_EQ(replay::run_kalvo(o).exit_code, 0);
  // The quick game is about speed: a fast answer there is an answer.
  std::string record = replay::read_file(dir + "/r.tsv") +
                       "1980-01-01\t08:10:00\tdana\tquick-game\tspeed-1\t2+2\t4\t4\tright\t0.3\n";
  write_text(dir + "/r.tsv", record);
  replay::Run run = report({"--lang", "en", dir + "/r.tsv"}, {{"KALVO_TODAY", "1980-01-02"}});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("\n    up to 9       1 answer     100% right  1 left empty, 1 left the "
                         "activity, 1 too quick  typical time to answer (median): 1.5 s\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\n    speed 1       1 answer     100% right "), std::string::npos);
  EXPECT_NE(run.out.find("Counted apart, neither right nor wrong"), std::string::npos);
  // The line of the way out is no answer.
  EXPECT_NE(run.out.find("1 file read, 5 answers\n"), std::string::npos) << run.out;
  // Nor is one that comes without its empty answer, nor does it take one away.
  write_text(dir + "/left.tsv",
             std::string(kRecordHeader) +
                 "2027-01-04\t10:00:00\tnoa\taddition-practice\tup-to-9\t3+2=\t5\t\tleft\t1.0\n");
  run = report({"--lang", "en", dir + "/left.tsv"}, {{"KALVO_TODAY", "2027-01-04"}});
  EXPECT_NE(run.out.find("0 answers    — right     1 left the activity  last practised 2027-01-04"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("1 file read, 0 answers\n"), std::string::npos);
}

// The workbook as a spreadsheet program meets it, read with zipfile alone.
std::string workbook_cells(const std::string& path) {
  return output_of("python3 " KALVO_TEST_SCRIPTS "/xlsx_cells.py " + path + " 2>&1");
}

TEST(Report, WorkbookOfTheOverview) {
  std::string dir = replay::make_temp_dir();
  write_text(dir + "/r.tsv",
             std::string(kRecordHeader) +
                 "2027-01-04\t10:00:00\t=HYPERLINK(\"x\")\taddition-practice\tup-to-"
                 "9\t3+2=\t5\t5\tright\t2.0\n"
                 "2027-01-03\t10:00:00\tדנה\taddition-practice\tup-to-9\t3+2=\t5\t4\t"
                 "wrong\t2.0\n");
  write_text(dir + "/class.txt", "דנה\nנועה\n");
  const std::map<std::string, std::string> env = {{"KALVO_TODAY", "2027-01-04"}};
  for (const char* lang : {"he", "en"}) {
    replay::Run run = report({"--lang", lang, "--class", dir + "/class.txt", "--days", "7",
                              "--xlsx", dir + "/class.xlsx", dir + "/r.tsv"},
                             env);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::string cells = workbook_cells(dir + "/class.xlsx");
    const bool he = std::string(lang) == "he";
    EXPECT_EQ(cells.substr(0, cells.find("\nA1 ")),
              std::string("direction ") + (he ? "rtl" : "ltr") + "\nfilter A1:H4")
        << cells;
    for (std::string cell :
         {std::string("A1 text ") + (he ? "תלמיד/ה" : "child"), std::string("A2 text דנה"),
          std::string("D2 number 1"), std::string("E2 number 0"), std::string("F2 number 0"),
          std::string("H2 date 46390"), std::string("A3 text נועה"),
          std::string("C3 text ") + (he ? "עוד לא תרגל/ה" : "no practice yet"),
          std::string("A4 text =HYPERLINK(\"x\")"), std::string("D4 number 1"),
          std::string("E4 number 100")})
      EXPECT_NE(cells.find("\n" + cell + "\n"), std::string::npos) << cell << "\n" << cells;
    EXPECT_EQ(cells.find(" formula "), std::string::npos) << cells;
  }
  // Over a record, or a workbook not of ours, it is never written.
  write_text(dir + "/other.xlsx", output_of("python3 -c 'import zipfile,io,sys; b=io.BytesIO(); "
                                            "z=zipfile.ZipFile(b,\"w\"); z.writestr(\"a\",\"b\"); "
                                            "z.close(); sys.stdout.buffer.write(b.getvalue())'"));
  const std::string other = replay::read_file(dir + "/other.xlsx");
  ASSERT_FALSE(other.empty());
  replay::Run run = report({"--xlsx", dir + "/other.xlsx", dir + "/r.tsv"}, env);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("holds something other than a report of KALVO"), std::string::npos)
      << run.err;
  EXPECT_EQ(replay::read_file(dir + "/other.xlsx"), other);
  run = report({"--xlsx", dir + "/r.tsv", dir + "/r.tsv"}, env);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("would overwrite the record"), std::string::npos) << run.err;
  run = report({"--xlsx", dir + "/o", "--csv", dir + "/o", dir + "/r.tsv"}, env);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("name one file"), std::string::npos) << run.err;
}
