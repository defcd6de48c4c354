// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The choice of child: with a class list the children pick their name on a
// screen of its own before the sound question, and the record is theirs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "record/answer_line.h"
#include "run_kalvo.h"

namespace {

namespace fs = std::filesystem;

// After the choice: no sound, addition up to 9, one answer, back out.
constexpr const char* kOneAnswer = "2 3 2 1 5 <Enter> <Esc> <Esc> <Esc>";

std::string list_file(const std::string& text) {
  std::string path = replay::make_temp_dir() + "/class.txt";
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The child column of each answer of a record.
std::vector<std::string> children_in(const std::string& path) {
  std::vector<std::string> children;
  std::istringstream lines(replay::read_file(path));
  for (std::string line; std::getline(lines, line);)
    if (auto a = platform::record::parse_line(line)) children.push_back(a->child);
  return children;
}

const std::string kClass = "דנה\nנועה כהן\nYossi\n";

TEST(ChildChoice, ComesBeforeTheSoundQuestionAndTheRecordIsTheChosenChilds) {
  replay::RunOptions o;
  std::string record = replay::make_temp_dir() + "/r.tsv";
  o.keys = std::string("<shot child_choice> 2 <shot sound_choice> ") + kOneAnswer;
  o.args = {"--class", list_file(kClass), "--record", record};
  replay::Run run = replay::run_kalvo(o);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  replay::expect_matches_golden(run.shot("child_choice"), "child_choice");
  replay::expect_matches_golden(run.shot("sound_choice"), "sound_choice");
  EXPECT_EQ(children_in(record), std::vector<std::string>{"נועה כהן"});
}

TEST(ChildChoice, ChildOnTheCommandLineSkipsIt) {
  replay::RunOptions plain;
  plain.keys = std::string("<shot sound_choice> ") + kOneAnswer;
  std::string record = replay::make_temp_dir() + "/r.tsv";
  plain.args = {"--record", record, "--child", "dana"};
  replay::Run without = replay::run_kalvo(plain);
  replay::RunOptions listed = plain;
  listed.args.insert(listed.args.end(), {"--class", list_file(kClass)});
  replay::Run with = replay::run_kalvo(listed);
  ASSERT_EQ(with.exit_code, 0) << with.err;
  replay::expect_matches_golden(with.shot("sound_choice"), "sound_choice");
  EXPECT_EQ(with.trace, without.trace);
  EXPECT_EQ(children_in(record), (std::vector<std::string>{"dana", "dana"}));
}

TEST(ChildChoice, EscapeEndsTheProgram) {
  replay::RunOptions o;
  std::string record = replay::make_temp_dir() + "/r.tsv";
  o.keys = "<Esc>";
  o.args = {"--class", list_file(kClass), "--record", record};
  replay::Run run = replay::run_kalvo(o);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.events(), (std::vector<std::string>{"KEY 27", "EXIT 0"}));
  EXPECT_FALSE(fs::exists(record));
}

// Twelve names: nine on the first page, three on the second.
// A name in a script the program's font lacks is drawn in Unifont, its
// letters joined and right to left; one the font has is drawn as ever.
TEST(ChildChoice, AnArabicNameIsDrawnJoinedRightToLeft) {
  replay::RunOptions o;
  o.keys = "<Down> <shot child_choice_arabic> <Esc>";
  o.args = {"--class", list_file("محمد\nسارة\nדנה\nفاطمة الزهراء 2\nYossi\n")};
  replay::Run run = replay::run_kalvo(o);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  replay::expect_matches_golden(run.shot("child_choice_arabic"), "child_choice_arabic");
}

TEST(ChildChoice, PagesOfNineByTheArrows) {
  std::string names;
  for (int i = 1; i <= 12; ++i) names += "child" + std::to_string(i) + "\n";
  const std::string list = list_file(names);
  struct Case {
    const char* keys;
    const char* chosen;
  };
  const Case cases[] = {
      {"<Down> <Down> <Enter>", "child3"},
      {"<Up> <Enter>", "child1"},  // no way past the first
      {"<Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Enter>", "child10"},
      {"<Left> 2", "child11"},      // the next page, its second name
      {"<PgDn> 7 4 3", "child12"},  // no seventh or fourth there
      {"<PgDn> <Up> <Enter>", "child9"},
      {"<End> <Down> <Enter>", "child12"},
      {"<End> <Right> 5", "child5"},
      {"<PgDn> <PgUp> <PgUp> <Enter>", "child1"},
      {"0 x <F1> <Home> 8", "child8"},
  };
  for (const Case& c : cases) {
    replay::RunOptions o;
    std::string record = replay::make_temp_dir() + "/r.tsv";
    o.keys = std::string(c.keys) + " " + kOneAnswer;
    o.args = {"--class", list, "--record", record};
    replay::Run run = replay::run_kalvo(o);
    ASSERT_EQ(run.exit_code, 0) << c.keys << run.err;
    EXPECT_EQ(children_in(record), std::vector<std::string>{c.chosen}) << c.keys;
  }
  replay::RunOptions o;
  o.keys = "<Left> <shot child_choice_page_2> <Esc>";
  o.args = {"--class", list};
  replay::Run run = replay::run_kalvo(o);
  replay::expect_matches_golden(run.shot("child_choice_page_2"), "child_choice_page_2");
}

TEST(ChildChoice, ABadListIsRefusedBeforeTheStart) {
  replay::RunOptions o;
  o.keys = "<Esc>";
  std::string list = list_file("dana\n\xC3\n");
  o.args = {"--class", list};
  replay::Run run = replay::run_kalvo(o);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, "kalvo: the class list " + list + ", line 2: not UTF-8 text\n");
  EXPECT_TRUE(run.trace.empty());
}

// The window, on SDL's dummy drivers: the record goes to the state folder,
// in a file named as the child is.
replay::RunOptions in_a_window(const std::string& keys) {
  replay::RunOptions o;
  o.window = true;
  o.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
  o.keys = keys;
  o.timeout_ms = 30000;
  return o;
}

TEST(ChildChoice, AWindowTakesTheListOfTheConfigFolder) {
  replay::RunOptions o = in_a_window(std::string("<shot child_choice> 2 ") + kOneAnswer);
  std::string config = replay::make_temp_dir(), state = replay::make_temp_dir();
  fs::create_directories(config + "/kalvo");
  std::ofstream(config + "/kalvo/class.txt") << kClass;
  o.env["XDG_CONFIG_HOME"] = config;
  o.env["XDG_STATE_HOME"] = state;
  replay::Run run = replay::run_kalvo(o);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  replay::expect_matches_golden(run.shot("child_choice"), "child_choice");
  EXPECT_EQ(children_in(state + "/kalvo/נועה כהן.tsv"), std::vector<std::string>{"נועה כהן"});
  EXPECT_EQ(std::distance(fs::directory_iterator(state + "/kalvo"), fs::directory_iterator()), 1);
}

TEST(ChildChoice, AWindowRecordsUnderTheNameAndGoesOnInAnOldFile) {
  replay::RunOptions o = in_a_window(kOneAnswer);
  o.args = {"--child", "דנה"};
  std::string state = replay::make_temp_dir();
  o.env["XDG_STATE_HOME"] = state;
  replay::Run run = replay::run_kalvo(o);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(children_in(state + "/kalvo/דנה.tsv"), std::vector<std::string>{"דנה"});

  // A record an earlier version kept under its escaped name grows.
  std::string old_state = replay::make_temp_dir();
  fs::create_directories(old_state + "/kalvo");
  const std::string old_file = old_state + "/kalvo/%D7%93%D7%A0%D7%94.tsv";
  const std::string line =
      "2026-12-20\t16:02:11\tדנה\taddition-practice\tup-to-9\t4+4=\t8\t8\tright\t6.2\n";
  std::ofstream(old_file) << platform::record::kHeader << line;
  o.env["XDG_STATE_HOME"] = old_state;
  run = replay::run_kalvo(o);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(children_in(old_file), (std::vector<std::string>{"דנה", "דנה"}));
  EXPECT_EQ(replay::read_file(old_file).find(std::string(platform::record::kHeader) + line), 0u);
  EXPECT_FALSE(fs::exists(old_state + "/kalvo/דנה.tsv"));
}

}  // namespace
