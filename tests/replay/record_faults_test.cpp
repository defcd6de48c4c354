// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The record of answers when the file goes wrong under it: deleted or moved
// while the child plays, a full disk, a file under its name that is not a
// record, what a run killed while making the file left behind, and outputs
// that are no files at all.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "record/answer_line.h"
#include "run_kalvo.h"
#include "x_server.h"

namespace {

namespace fs = std::filesystem;

// Three answers, the second and third after a pause in which the test acts.
constexpr const char* kThreeAnswers =
    "2 3 2 1 5 <Enter> <Enter> <wait 1500> 6 <Enter> <Enter> 7 <Enter> <Esc> <Esc> <Esc>";

// The answer lines of a record file under its header; every line whole.
struct RecordText {
  bool header = false;
  int answers = 0;
  int torn = 0;
};

RecordText read_record(const std::string& path) {
  RecordText r;
  std::istringstream in(replay::read_file(path));
  std::string line;
  if (std::getline(in, line) && line == platform::record::kFormatLine && std::getline(in, line) &&
      line == platform::record::kColumnsLine)
    r.header = true;
  while (std::getline(in, line)) (platform::record::parse_line(line) ? r.answers : r.torn)++;
  return r;
}

int warnings(const std::string& err) {
  int n = 0;
  for (std::size_t at = err.find("kalvo:"); at != std::string::npos;
       at = err.find("kalvo:", at + 1))
    ++n;
  return n;
}

bool wait_for(const std::function<bool()>& done, int ms) {
  auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class RecordUnderFaults : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    x_ = std::make_unique<replay::XServer>();
    if (!x_->start(start_error_)) x_.reset();
  }
  static void TearDownTestSuite() { x_.reset(); }
  static replay::RunOptions window(const std::string& state_home) {
    replay::RunOptions o;
    o.window = true;
    o.env = {{"DISPLAY", x_->display()},
             {"SDL_VIDEODRIVER", "x11"},
             {"SDL_AUDIODRIVER", "dummy"},
             {"XDG_STATE_HOME", state_home}};
    o.keys = kThreeAnswers;
    o.args = {"--child", "dana"};
    o.timeout_ms = 30000;
    return o;
  }
  static std::unique_ptr<replay::XServer> x_;
  static std::string start_error_;
};
std::unique_ptr<replay::XServer> RecordUnderFaults::x_;
std::string RecordUnderFaults::start_error_;

// After the first answer the file is deleted, or moved away: the next answer
// starts a new file under the name, with its header, and says so once.
TEST_F(RecordUnderFaults, DeletedOrMovedFileGoesOnInANewOne) {
  ASSERT_NE(x_, nullptr) << start_error_;
  for (bool move : {false, true}) {
    SCOPED_TRACE(move ? "moved" : "deleted");
    const std::string state = replay::make_temp_dir();
    const std::string file = state + "/kalvo/dana.tsv", moved = state + "/kept.tsv";
    replay::Started s = replay::start_kalvo(window(state));
    ASSERT_GE(s.pid, 0);
    const bool first = wait_for([&] { return read_record(file).answers == 1; }, 20000);
    if (first && move)
      fs::rename(file, moved);
    else if (first)
      fs::remove(file);
    replay::Run run = replay::finish_kalvo(std::move(s));
    ASSERT_TRUE(first) << run.err;
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const RecordText now = read_record(file);
    EXPECT_TRUE(now.header);
    EXPECT_EQ(now.answers, 2);
    EXPECT_EQ(now.torn, 0);
    if (move) {
      EXPECT_EQ(read_record(moved).answers, 1);
    }
    EXPECT_EQ(warnings(run.err), 1) << run.err;
    EXPECT_NE(run.err.find(move ? "was moved" : "was deleted"), std::string::npos) << run.err;
  }
}

// The record's folder made unreadable while the child plays: the open
// record is written on, and the one warning names the fault as it is. Root
// reads any folder, so as root the program runs as nobody.
TEST_F(RecordUnderFaults, UnreadableFolderIsNamedAndTheOpenRecordWrittenOn) {
  ASSERT_NE(x_, nullptr) << start_error_;
  const std::string state = replay::make_temp_dir();
  replay::RunOptions o = window(state);
  if (geteuid() == 0) {
    o.prefix = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    ASSERT_EQ(chown(state.c_str(), 65534, 65534), 0);
  }
  const std::string folder = state + "/kalvo", file = folder + "/dana.tsv";
  replay::Started s = replay::start_kalvo(o);
  ASSERT_GE(s.pid, 0);
  const bool first = wait_for([&] { return read_record(file).answers == 1; }, 20000);
  if (first) chmod(folder.c_str(), 0);
  replay::Run run = replay::finish_kalvo(std::move(s));
  chmod(folder.c_str(), 0700);
  ASSERT_TRUE(first) << run.err;
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const RecordText now = read_record(file);
  EXPECT_TRUE(now.header);
  EXPECT_EQ(now.answers, 3);
  EXPECT_EQ(now.torn, 0);
  EXPECT_EQ(warnings(run.err), 1) << run.err;
  EXPECT_NE(run.err.find("Permission denied; the answers go on into the open file"),
            std::string::npos)
      << run.err;
}

// A disk that fills up: the warning names it, the line cut short is taken
// back, and once there is room again the next answer is kept.
TEST_F(RecordUnderFaults, FullDiskLeavesNoTornLineAndTheNextAnswersTryAgain) {
  ASSERT_NE(x_, nullptr) << start_error_;
  const std::string state = replay::make_temp_dir();
  if (geteuid() != 0 || mount("kalvo-test", state.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "no small file system to fill: mounting a tmpfs needs root";
  struct Unmount {
    std::string at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{state};
  // A record that ends a few bytes before its block does: the next line
  // needs a block that the disk no longer has.
  fs::create_directories(state + "/kalvo");
  const std::string file = state + "/kalvo/dana.tsv";
  const std::string line =
      "1980-01-01\t08:00:04\tdana\taddition-practice\tup-to-9\t3+2=\t5\t5\tright\t1.5\n";
  constexpr std::size_t kUpTo = 4096 - 20;
  std::string before(platform::record::kHeader);
  while (before.size() + 2 * line.size() <= kUpTo) before += line;
  // The last one typed a little more, to end where it should.
  std::string last = line;
  last.insert(last.find("\tright"), kUpTo - before.size() - line.size(), 'x');
  before += last;
  std::ofstream(file, std::ios::binary) << before;
  {
    std::ofstream filler(state + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    for (int i = 0; i < 64 && filler.write(block.data(), block.size()).flush(); ++i) {
    }
  }
  replay::Started s = replay::start_kalvo(window(state));
  ASSERT_GE(s.pid, 0);
  const std::string err_path = s.run.dir + "/stderr.txt";
  const bool warned = wait_for(
      [&] { return replay::read_file(err_path).find("kalvo:") != std::string::npos; }, 20000);
  const std::string at_the_warning = replay::read_file(file);
  fs::remove(state + "/filler");
  replay::Run run = replay::finish_kalvo(std::move(s));
  ASSERT_TRUE(warned) << run.err;
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
  EXPECT_EQ(warnings(run.err), 1) << run.err;
  EXPECT_EQ(at_the_warning, before);  // nothing of the line that did not fit
  const RecordText now = read_record(file);
  EXPECT_EQ(now.torn, 0);
  // The answers before the disk filled, and the two after it had room again.
  EXPECT_EQ(replay::read_file(file).compare(0, before.size(), before), 0);
  EXPECT_EQ(now.answers,
            static_cast<int>((before.size() - platform::record::kHeader.size()) / line.size()) + 2);
}

// --record naming somebody's notes: refused, and the notes stay as they are.
TEST(RecordFile, ThatIsNoRecordIsRefusedAndLeftAsItIs) {
  const std::string dir = replay::make_temp_dir();
  const std::string notes = dir + "/notes.txt";
  std::ofstream(notes) << "milk, bread\n";
  replay::RunOptions o;
  o.keys = "2 3 2 1 5 <Enter> <Esc> <Esc> <Esc>";
  o.args = {"--record", notes, "--child", "dana"};
  replay::Run run = replay::run_kalvo(o);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("is not a record of answers"), std::string::npos) << run.err;
  EXPECT_EQ(replay::read_file(notes), "milk, bread\n");
}

// What a run killed between making a new record and linking it in place
// left behind goes at the next start; the record is made as ever.
TEST(RecordFile, LeftoverOfAKilledRunIsRemoved) {
  const std::string dir = replay::make_temp_dir();
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  waitpid(gone, nullptr, 0);
  const std::string leftover = dir + "/dana.tsv.new-" + std::to_string(gone);
  std::ofstream(leftover) << platform::record::kHeader;
  replay::RunOptions o;
  o.keys = "2 3 2 1 5 <Enter> <Esc> <Esc> <Esc>";
  o.args = {"--record", dir + "/dana.tsv", "--child", "dana"};
  replay::Run run = replay::run_kalvo(o);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_EQ(read_record(dir + "/dana.tsv").answers, 1);
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos) << entry.path();
}

// A FIFO that nobody reads, given as any output, is refused at once rather
// than waited on; a stop signal that comes meanwhile changes nothing.
TEST(Outputs, ThatAreNoFilesAreRefusedWithoutWaiting) {
  struct Case {
    const char* name;
    std::vector<std::string> (*args)(const std::string& fifo, const std::string& dir);
  };
  const Case cases[] = {
      {"trace",
       [](const std::string& f, const std::string&) -> std::vector<std::string> {
         return {"--trace", f};
       }},
      {"wav",
       [](const std::string& f, const std::string&) -> std::vector<std::string> {
         return {"--wav", f};
       }},
      {"record",
       [](const std::string& f, const std::string&) -> std::vector<std::string> {
         return {"--record", f};
       }},
      {"picture",
       [](const std::string&, const std::string& d) -> std::vector<std::string> {
         return {"--shot-dir", d};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = replay::make_temp_dir();
    const std::string fifo = dir + "/out";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir + "/x.png").c_str(), 0600), 0);
    replay::RunOptions o;
    o.keys = "2 3 2 1 5 <Enter> <shot x> <Esc> <Esc> <Esc>";
    o.args = c.args(fifo, dir);
    o.stop_signal = SIGTERM;
    o.stop_after_ms = 500;
    o.timeout_ms = 10000;
    replay::Run run = replay::run_kalvo(o);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_code, 2) << run.err;
    EXPECT_NE(run.err.find("is not a regular file"), std::string::npos) << run.err;
  }
  // The two devices that take any output still do.
  replay::RunOptions o;
  o.keys = "2 3 2 1 5 <Enter> <Esc> <Esc> <Esc>";
  o.args = {"--record", "/dev/null"};
  replay::Run run = replay::run_kalvo(o);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

}  // namespace
