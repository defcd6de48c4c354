// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The record of answers: what each activity writes into it, that keeping it
// changes nothing in a run, and that a record that cannot be kept never stops
// the child.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "record/answer_line.h"
#include "record/file_name.h"
#include "run_kalvo.h"
#include "x_server.h"

namespace {

// The answer lines of a record, without the header.
std::string answers_of(const std::string& text) {
  std::string header(platform::record::kHeader);
  if (text.compare(0, header.size(), header) != 0) return "no header in:\n" + text;
  return text.substr(header.size());
}

struct ActivityCase {
  const char* name;
  const char* keys;
  // The lines from the child's name on (date and time are program time:
  // 1980-01-01 and the time of day of the answer).
  const char* lines;
};

// Each answers right and wrong; the keys wait before some answers so that
// the seconds show. A letter, Escape and an empty field are kept as typed.
// An empty answer that Escape at the prompt follows is written again as the
// way out of the activity.
const ActivityCase kActivities[] = {
    {"NumbersToNine", "2 1 5 <wait 1500> 5 <Enter> <wait 800> x <Esc> <Esc> <Esc>",
     "08:00:04\tdana\tnumber-practice\t1-9\tcount 5\t5\t5\tright\t0.4\n"
     "08:00:06\tdana\tnumber-practice\t1-9\tcount 3\t3\tx\twrong\t0.1\n"},
    {"NumbersToTwentyNine",
     "2 1 6 <wait 2000> 2 0 <Enter> <Enter> <wait 500> <Esc> <Esc> <Esc> <Esc>",
     "08:00:05\tdana\tnumber-practice\t10-29\tcount 20\t20\t20\tright\t2.0\n"
     "08:00:06\tdana\tnumber-practice\t10-29\tcount 14\t14\t\twrong\t0.0\n"
     // Escape at the prompt after it: that empty answer was the way out.
     "08:00:06\tdana\tnumber-practice\t10-29\tcount 14\t14\t\tleft\t0.0\n"},
    {"RelationsOfPictures", "2 2 2 <wait 1000> , <Enter> <wait 700> = <Esc> <Esc> <Esc>",
     "08:00:04\tdana\trelations-pictures\tup-to-16\t9 ? 2\t>\t<\twrong\t1.0\n"
     "08:00:06\tdana\trelations-pictures\tup-to-16\t8 ? 8\t=\t=\tright\t0.7\n"},
    {"RelationsOfSums", "2 9 <wait 1000> > <Enter> q <Esc> <Esc>",
     "08:00:04\tdana\trelations-sums\t3-6\t5+6 ? 5+4\t>\t>\tright\t1.0\n"
     "08:00:04\tdana\trelations-sums\t3-6\t3+4 ? 4+3\t=\tq\twrong\t0.0\n"},
    {"Addition", "2 3 2 1 <wait 1500> 5 <Enter> <Enter> <wait 900> 1 0 <Enter> <Esc> <Esc> <Esc>",
     "08:00:04\tdana\taddition-practice\tup-to-9\t3+2=\t5\t5\tright\t1.5\n"
     "08:00:06\tdana\taddition-practice\tup-to-9\t5+1=\t6\t10\twrong\t0.9\n"},
    {"Subtraction", "2 4 2 2 <wait 1500> 5 <Enter> <Enter> <wait 900> a <Enter> <Esc> <Esc> <Esc>",
     "08:00:04\tdana\tsubtraction-practice\tup-to-16\t11-6=\t5\t5\tright\t1.5\n"
     "08:00:06\tdana\tsubtraction-practice\tup-to-16\t11-8=\t3\ta\twrong\t0.9\n"},
    {"Multiplication",
     "2 5 4 <wait 1500> 9 <Enter> <Enter> <wait 900> 1 3 <Enter> <Esc> <Esc> <Esc>",
     "08:00:04\tdana\tmultiplication-practice\tup-to-12\t3X3=\t9\t9\tright\t1.5\n"
     "08:00:06\tdana\tmultiplication-practice\tup-to-12\t3X4=\t12\t13\twrong\t0.9\n"},
    {"Division", "2 6 5 <wait 1500> 3 <Enter> <Enter> <wait 900> 2 <Enter> <Esc> <Esc> <Esc>",
     "08:00:04\tdana\tdivision-practice\tup-to-24\t16:4=\t4\t3\twrong\t1.5\n"
     "08:00:07\tdana\tdivision-practice\tup-to-24\t12:6=\t2\t2\tright\t0.9\n"},
    {"MissingNumber", "2 7 <wait 1200> 3 <Enter> <wait 600> x <Esc> <Esc>",
     "08:00:04\tdana\tmissing-number\tpractice\t8-□=5\t3\t3\tright\t1.2\n"
     "08:00:06\tdana\tmissing-number\tpractice\t1+□=4\t3\tx\twrong\t0.6\n"},
    // An exercise gone by unsolved is wrong; the one Escape ends is not
    // recorded; the score closes the game.
    {"QuickGame", "2 0 9 <wait 300> 8 <wait 3000> 7 <wait 2000> <Esc> <wait 500> x <Esc>",
     "08:00:03\tdana\tquick-game\tspeed-9\t4+4\t8\t8\tright\t0.3\n"
     "08:00:05\tdana\tquick-game\tspeed-9\t2+1\t3\t\twrong\t0.9\n"
     "08:00:05\tdana\tquick-game\tspeed-9\t5+1\t6\t\twrong\t0.9\n"
     "08:00:06\tdana\tquick-game\tspeed-9\t4+0\t4\t7\twrong\t0.9\n"
     "08:00:07\tdana\tquick-game\tspeed-9\t3+0\t3\t\twrong\t0.9\n"
     "08:00:08\tdana\tquick-game\tspeed-9\t3+1\t4\t\twrong\t0.9\n"
     "08:00:08\tdana\tquick-game\tspeed-9\tscore\t\t19\tscore\t0.0\n"},
    // Each try at the auxiliary exercise and at the column's digit.
    {"ColumnAddition",
     "2 8 1 1 2 1 <wait 1000> 9 <Enter> 7 <Enter> 9 <Enter> 7 <Enter> x 6 <Enter> 6 <Enter> x "
     "<Esc> 9 <Esc> <Esc>",
     "08:00:05\tdana\tcolumn-addition\tup-to-99\t40+27 column 1: 0+7=\t7\t9\twrong\t0.0\n"
     "08:00:05\tdana\tcolumn-addition\tup-to-99\t40+27 column 1: 0+7=\t7\t7\tright\t0.2\n"
     "08:00:05\tdana\tcolumn-addition\tup-to-99\t40+27 column 1\t7\t9\twrong\t0.0\n"
     "08:00:05\tdana\tcolumn-addition\tup-to-99\t40+27 column 1\t7\t7\tright\t0.0\n"
     "08:00:07\tdana\tcolumn-addition\tup-to-99\t40+27 column 2: 4+2=\t6\t6\tright\t0.0\n"
     "08:00:07\tdana\tcolumn-addition\tup-to-99\t40+27 column 2\t6\t6\tright\t0.0\n"},
    {"ColumnSubtraction",
     "2 8 2 1 2 1 <wait 1000> 9 <Enter> 7 <Enter> 7 <Enter> x 3 <Enter> 3 <Enter> x <Esc> <Esc> "
     "<Esc>",
     "08:00:04\tdana\tcolumn-subtraction\tup-to-99\t80-43 column 1: 10+0-3=\t7\t9\twrong\t0.5\n"
     "08:00:04\tdana\tcolumn-subtraction\tup-to-99\t80-43 column 1: 10+0-3=\t7\t7\tright\t0.5\n"
     "08:00:05\tdana\tcolumn-subtraction\tup-to-99\t80-43 column 1\t7\t7\tright\t0.0\n"
     "08:00:06\tdana\tcolumn-subtraction\tup-to-99\t80-43 column 2: 7-4=\t3\t3\tright\t0.0\n"
     "08:00:06\tdana\tcolumn-subtraction\tup-to-99\t80-43 column 2\t3\t3\tright\t0.0\n"},
};

class RecordOfActivity : public ::testing::TestWithParam<ActivityCase> {};

TEST_P(RecordOfActivity, WritesEachJudgedAnswerAndChangesNothingElse) {
  const ActivityCase& c = GetParam();
  replay::RunOptions plain;
  plain.keys = c.keys;
  replay::Run without = replay::run_kalvo(plain);

  replay::RunOptions recorded = plain;
  std::string dir = replay::make_temp_dir();
  recorded.args = {"--record", dir + "/dana.tsv", "--child", "dana"};
  replay::Run with = replay::run_kalvo(recorded);
  ASSERT_EQ(with.exit_code, 0) << with.err;
  EXPECT_EQ(with.err, "");

  std::string expected;
  for (std::istringstream lines(c.lines); !lines.eof();) {
    std::string line;
    if (std::getline(lines, line) && !line.empty()) expected += "1980-01-01\t" + line + "\n";
  }
  EXPECT_EQ(answers_of(replay::read_file(dir + "/dana.tsv")), expected);
  // The same screens, sounds and times with the record as without it.
  EXPECT_EQ(with.trace, without.trace);
  // A headless run without --record keeps none, in the state folder or
  // anywhere else.
  EXPECT_FALSE(std::filesystem::exists(without.dir + "/state"));
}

INSTANTIATE_TEST_SUITE_P(Activities, RecordOfActivity, ::testing::ValuesIn(kActivities),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Record, TwoRunsAppendToOneFileUnderOneHeader) {
  std::string file = replay::make_temp_dir() + "/r.tsv";
  for (int i = 0; i < 2; ++i) {
    replay::RunOptions o;
    o.keys = "2 3 2 1 <wait 1500> 5 <Enter> <Esc> <Esc> <Esc>";
    o.args = {"--record", file, "--child", "dana"};
    ASSERT_EQ(replay::run_kalvo(o).exit_code, 0);
  }
  std::string line =
      "1980-01-01\t08:00:04\tdana\taddition-practice\tup-to-9\t3+2=\t5\t5\tright\t1.5\n";
  EXPECT_EQ(answers_of(replay::read_file(file)), line + line);
}

// Programs that record at once into one file: each line whole, the header
// once, whichever program made the file.
TEST(Record, ProgramsAppendingAtOnceLoseNoLine) {
  std::string file = replay::make_temp_dir() + "/r.tsv";
  std::vector<replay::Started> runs;
  for (int i = 0; i < 4; ++i) {
    replay::RunOptions o;
    o.keys = "2 0 9 <wait 200000> x <Esc>";  // 99 exercises go by, then the score
    o.args = {"--record", file, "--child", "dana"};
    runs.push_back(replay::start_kalvo(o));
  }
  for (auto& s : runs) EXPECT_EQ(replay::finish_kalvo(std::move(s)).exit_code, 0);
  std::string text = answers_of(replay::read_file(file));
  int lines = 0, whole = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line); ++lines)
    whole += platform::record::parse_line(line) ? 1 : 0;
  EXPECT_EQ(lines, 4 * 100);
  EXPECT_EQ(whole, 4 * 100);
}

// A name with a tab, a slash or "..", and typed Hebrew, stay in their
// columns and their folder.
TEST(Record, NamesAndTypedTextCannotBreakTheLinesOrLeaveTheFolder) {
  std::string dir = replay::make_temp_dir();
  replay::RunOptions o;
  o.keys = "2 1 6 <wait 2000> א <Enter> <Enter> <Esc> <Esc> <Esc> <Esc>";
  o.args = {"--record", dir + "/r.tsv", "--child", "../a\tb/c\n"};
  replay::Run run = replay::run_kalvo(o);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The second answer is Escape in an empty field, and Escape at the prompt
  // after it leaves the activity.
  EXPECT_EQ(
      answers_of(replay::read_file(dir + "/r.tsv")),
      "1980-01-01\t08:00:05\t../a\\tb/c\\n\tnumber-practice\t10-29\tcount 20\t20\tא\twrong\t2.0\n"
      "1980-01-01\t08:00:07\t../a\\tb/c\\n\tnumber-practice\t10-29\tcount 14\t14\t\twrong\t0.0\n"
      "1980-01-01\t08:00:07\t../a\\tb/c\\n\tnumber-practice\t10-29\tcount 14\t14\t\tleft\t0.0\n");
  EXPECT_EQ(platform::record::file_name_for("../a\tb/c\n"), "%2E.%2Fa%09b%2Fc%0A.tsv");
}

// Names drawn alike are one child's, however typed: a direction mark or a
// joiner is no part of it, and its points are kept in one order.
TEST(Record, NamesDrawnAlikeAreRecordedAsOne) {
  std::string dir = replay::make_temp_dir();
  for (const char* name :
       {"\u05D3\u05E0\u05D4\u200F", "\u05D3\u200D\u05E0\u05D4", "\uFB33\u05B8\u05E0\u05B8\u05D4"}) {
    replay::RunOptions o;
    o.keys = "2 1 6 <wait 2000> <Enter> <Esc> <Esc> <Esc> <Esc>";
    o.args = {"--record", dir + "/r.tsv", "--child", name};
    ASSERT_EQ(replay::run_kalvo(o).exit_code, 0) << name;
  }
  std::istringstream in(answers_of(replay::read_file(dir + "/r.tsv")));
  std::string children;
  // Each empty answer, then Escape at the prompt: each run's way out too.
  for (std::string line; std::getline(in, line);)
    if (auto a = platform::record::parse_line(line); a->result != "left")
      children += a->child + "\n";
  EXPECT_EQ(children,
            "\u05D3\u05E0\u05D4\n\u05D3\u05E0\u05D4\n\u05D3\u05B8\u05BC\u05E0\u05B8\u05D4\n");
}

struct Unwritable {
  const char* name;
  std::string (*state_home)(const std::string& dir);  // XDG_STATE_HOME in `dir`
};

// A state folder that cannot be made (a file stands where it would go), or
// a record that is no file: one warning, and the run goes on to exit 0.
const Unwritable kUnwritable[] = {
    {"FolderUnderAFile",
     [](const std::string& dir) {
       std::ofstream(dir + "/file") << "x";
       return dir + "/file";
     }},
    {"RecordIsAFolder",
     [](const std::string& dir) {
       std::filesystem::create_directories(dir + "/kalvo/dana.tsv");
       return dir;
     }},
};

class UnwritableRecord : public ::testing::TestWithParam<Unwritable> {};

TEST_P(UnwritableRecord, WarnsOnceAndPlayGoesOn) {
  std::string dir = replay::make_temp_dir();
  std::string state = GetParam().state_home(dir);
  replay::RunOptions o;
  o.keys = "2 3 2 1 5 <Enter> <Enter> 6 <Enter> <Esc> <Esc> <Esc>";
  o.args = {"--record", state + "/kalvo/dana.tsv", "--child", "dana"};
  replay::Run run = replay::run_kalvo(o);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.events().back(), "EXIT 0");
  auto at = run.err.find("kalvo: cannot keep the record of answers in");
  EXPECT_NE(at, std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("kalvo:", at + 1), std::string::npos) << "more than one warning:\n"
                                                               << run.err;
}

INSTANTIATE_TEST_SUITE_P(States, UnwritableRecord, ::testing::ValuesIn(kUnwritable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Record, BadRecordOptionsAreRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"--child", ""}, {"--child", std::string(65, 'a')}, {"--record", ""}, {"--days", "0"},
      {"--days", "x"}, {"--report", "--html", ""},
  };
  for (const auto& args : cases) {
    replay::RunOptions o;
    o.keys = "2 <Esc>";
    o.args = args;
    auto run = replay::run_kalvo(o);
    EXPECT_EQ(run.exit_code, 2) << args[0] << " " << args[1];
    EXPECT_NE(run.err.find("usage: kalvo"), std::string::npos) << args[0];
  }
}

// The real window, on a private X server: the record goes to the state
// folder under the child's name.
class RecordInAWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    x_ = std::make_unique<replay::XServer>();
    if (!x_->start(start_error_)) x_.reset();
  }
  static void TearDownTestSuite() { x_.reset(); }
  replay::RunOptions window(const std::string& keys) {
    replay::RunOptions o;
    o.window = true;
    o.env = {{"DISPLAY", x_->display()}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}};
    o.keys = keys;
    o.args = {"--child", "dana"};
    o.timeout_ms = 30000;
    return o;
  }
  static std::unique_ptr<replay::XServer> x_;
  static std::string start_error_;
};
std::unique_ptr<replay::XServer> RecordInAWindow::x_;
std::string RecordInAWindow::start_error_;

int answer_lines(const std::string& path) {
  int n = 0;
  std::istringstream lines(answers_of(replay::read_file(path)));
  for (std::string line; std::getline(lines, line);)
    n += platform::record::parse_line(line) ? 1 : 0;
  return n;
}

TEST_F(RecordInAWindow, KillLeavesEveryAnswerGivenBeforeIt) {
  ASSERT_NE(x_, nullptr) << start_error_;
  // Three answers, then the program waits for the next.
  replay::Started s =
      replay::start_kalvo(window("2 3 2 1 5 <Enter> <Enter> 6 <Enter> <Enter> 7 <Enter> <Enter>"));
  ASSERT_GE(s.pid, 0);
  std::string file = s.run.dir + "/state/kalvo/dana.tsv";
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (answer_lines(file) < 3 && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(kill(s.pid, SIGKILL), 0);
  replay::Run run = replay::finish_kalvo(std::move(s));
  std::string text = answers_of(replay::read_file(file));
  EXPECT_EQ(answer_lines(file), 3) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
  // The folder and the record are the child's own.
  namespace fs = std::filesystem;
  EXPECT_EQ(fs::status(fs::path(file).parent_path()).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(RecordInAWindow, StateFolderThatCannotBeMadeWarnsAndPlayGoesOn) {
  ASSERT_NE(x_, nullptr) << start_error_;
  replay::RunOptions o = window("2 3 2 1 5 <Enter> <Enter> 6 <Enter> <Esc> <Esc> <Esc>");
  std::string dir = replay::make_temp_dir();
  std::ofstream(dir + "/file") << "x";
  o.env["XDG_STATE_HOME"] = dir + "/file";
  replay::Run run = replay::run_kalvo(o);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.events().back(), "EXIT 0");
  EXPECT_EQ(
      run.err.find("kalvo: cannot keep the record of answers in " + dir + "/file/kalvo/dana.tsv"),
      0u)
      << run.err;
  // One warning; a sanitizer's summary may follow it.
  EXPECT_EQ(run.err.find("kalvo:", 1), std::string::npos) << run.err;
}

}  // namespace
