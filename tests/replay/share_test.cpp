// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The share: the real program sends its answers to a real WebDAV server on
// the loopback (Debian's Apache httpd with mod_dav, and rclone), and the
// teacher's report reads the class folder back, each answer once; a
// server that is down, refuses the password, is full or is no WebDAV
// server at all leaves play going and the answers waiting.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "run_kalvo.h"

namespace {

namespace fs = std::filesystem;

const std::string kServer = std::string(KALVO_SOURCE_DIR) + "/tests/share/dav_server.sh";
// One answer right and one wrong in the addition practice, each given time
// to be read (an answer typed at once is counted apart).
constexpr const char* kTwoAnswers =
    "2 3 2 1 <wait 1500> 5 <Enter> <Enter> <wait 900> 1 0 <Enter> <Esc> <Esc> <Esc>";
constexpr const char* kOneAnswer = "2 3 2 1 <wait 1500> 5 <Enter> <Esc> <Esc> <Esc>";

std::string shell(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// A server of its own, in a folder of its own, stopped at the end.
class Server {
 public:
  explicit Server(std::string kind) : kind_(std::move(kind)), dir_(replay::make_temp_dir()) {
    start();
  }
  ~Server() { stop(); }
  void start() {
    // The port, or 0 when the server did not start (no output). Appended
    // apart: g++ 12 at -O3 takes "0" + a temporary for an overlapping copy.
    std::string port = "0";
    port += shell(kServer + " " + kind_ + " " + dir_);
    port_ = std::stoi(port);
  }
  void stop() { shell(kServer + " stop " + dir_); }
  bool up() const { return port_ > 0; }
  std::string url(const std::string& path) const {
    return "http://localhost:" + std::to_string(port_) + "/" + path;
  }
  // The class folder's address: Apache's records folder, or rclone's root.
  std::string class_url() const {
    return url(kind_ == "apache" ? "records/class-2b/" : "class-2b/");
  }
  std::string records() const { return dir_ + "/records"; }
  // Apache reads its users' file at each request.
  void set_password(const std::string& user, const std::string& password) const {
    shell("htpasswd -bB " + dir_ + "/users " + user + " " + password + " 2>/dev/null");
  }
  // Apache's log: "user method path status" a request. Apache writes a
  // request's line only once its reply has gone, so a client may have the
  // reply before the line is there: the server stops, which it does once
  // every request is logged, and starts again where it listened.
  std::string log() {
    stop();
    start();
    return replay::read_file(dir_ + "/access.log");
  }
  const std::string& kind() const { return kind_; }

 private:
  std::string kind_, dir_;
  int port_ = 0;
};

// A computer of the class: its own share file and spool.
struct Device {
  std::string dir = replay::make_temp_dir();
  std::map<std::string, std::string> env;  // more of the runs' environment
  Device(const std::string& user, const std::string& password, const std::string& name = "") {
    fs::create_directories(dir + "/config/kalvo");
    std::ofstream f(dir + "/config/kalvo/share");
    if (!user.empty()) f << "user = " << user << "\npassword = " << password << "\n";
    if (!name.empty()) f << "device = " << name << "\n";
    f.close();
    ::chmod((dir + "/config/kalvo/share").c_str(), 0600);
  }
  replay::Run play(const std::string& child, const std::string& url, const std::string& keys,
                   std::vector<std::string> more = {}) const {
    replay::RunOptions o;
    o.keys = keys;
    o.args = {"--child", child, "--record", dir + "/record.tsv", "--share", url};
    o.args.insert(o.args.end(), more.begin(), more.end());
    o.env = env;
    o.env["XDG_CONFIG_HOME"] = dir + "/config";
    return replay::run_kalvo(o);
  }
  // A run in a window, in real time, started and left to play; its record
  // and spool are in the state folder.
  replay::Started start_in_a_window(const std::string& child, const std::string& url,
                                    const std::string& keys) const {
    replay::RunOptions o;
    o.window = true;
    o.env = {{"SDL_VIDEODRIVER", "dummy"},
             {"SDL_AUDIODRIVER", "dummy"},
             {"XDG_CONFIG_HOME", dir + "/config"},
             {"XDG_STATE_HOME", dir + "/state"}};
    o.keys = keys;
    o.args = {"--child", child, "--share", url};
    o.timeout_ms = 60000;
    return replay::start_kalvo(o);
  }
  replay::Run report(std::vector<std::string> sources) const {
    replay::RunOptions o;
    o.args = {"--report", "--lang", "en", "--csv", dir + "/class.csv"};
    o.args.insert(o.args.end(), sources.begin(), sources.end());
    o.env = env;
    o.env["XDG_CONFIG_HOME"] = dir + "/config";
    o.env["XDG_CACHE_HOME"] = dir + "/cache";
    return replay::run_kalvo(o);
  }
  // The overview's row of a child: its answers in the addition practice.
  std::string answers_of(const std::string& child) const {
    std::istringstream csv(replay::read_file(dir + "/class.csv"));
    for (std::string row; std::getline(csv, row);)
      if (row.rfind(child + ",", 0) == 0 || row.rfind("\xEF\xBB\xBF" + child + ",", 0) == 0)
        return row;
    return "no row of " + child;
  }
};

// The record files under a folder of the server, by path below it.
std::vector<std::string> files_under(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto& e : fs::recursive_directory_iterator(folder, ec))
    if (e.is_regular_file() && e.path().extension() == ".tsv")
      out.push_back(fs::relative(e.path(), folder).string());
  std::sort(out.begin(), out.end());
  return out;
}

long count_of(const std::string& text, const std::string& what) {
  long n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class ShareTest : public ::testing::TestWithParam<const char*> {};

// Two computers send; the teacher's report of the class folder holds each
// answer once, with her own computer's copy of what one of them sent; her
// second look, with nothing changed, only lists the folders.
TEST_P(ShareTest, TheTeachersReportSeesTheClassOnce) {
  Server server(GetParam());
  ASSERT_TRUE(server.up());
  const bool apache = server.kind() == "apache";
  Device one(apache ? "device" : "teacher", apache ? "device-pw" : "teacher-pw", "desk-1");
  Device two(apache ? "device" : "teacher", apache ? "device-pw" : "teacher-pw");
  replay::Run a = one.play("dana", server.class_url(), kTwoAnswers);
  replay::Run b = two.play("yoav", server.class_url(), kOneAnswer);
  ASSERT_EQ(a.exit_code, 0) << a.err;
  ASSERT_EQ(b.exit_code, 0) << b.err;
  EXPECT_EQ(a.err, "");
  // A computer without a name of its own makes one, and says so.
  EXPECT_NE(b.err.find("sends its answers to the share as pc-"), std::string::npos) << b.err;
  std::vector<std::string> sent = files_under(server.records());
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], "class-2b/desk-1/1980-01-01.tsv");
  EXPECT_EQ(replay::read_file(server.records() + "/" + sent[0]),
            replay::read_file(one.dir + "/record.tsv"));

  Device teacher("teacher", "teacher-pw");
  replay::Run r = teacher.report({server.class_url(), one.dir + "/record.tsv"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(teacher.answers_of("dana").find(",2,50,"), std::string::npos)
      << teacher.answers_of("dana");
  EXPECT_NE(teacher.answers_of("yoav").find(",1,100,"), std::string::npos)
      << teacher.answers_of("yoav");
  if (!apache) return;
  const std::string first = server.log();
  EXPECT_EQ(count_of(first, "teacher GET "), 2);
  ASSERT_EQ(teacher.report({server.class_url()}).exit_code, 0);
  const std::string second = server.log().substr(first.size());
  EXPECT_EQ(count_of(second, "teacher GET "), 0) << second;
  EXPECT_EQ(count_of(second, "teacher PROPFIND "), 3) << second;
  EXPECT_NE(teacher.answers_of("dana").find(",2,50,"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Servers, ShareTest, ::testing::Values("apache", "rclone"),
                         [](const auto& info) { return std::string(info.param); });

// The server is down while the child plays: play goes on, the answers
// wait, and go with the next run's; none is lost, none doubled.
TEST(Share, AnswersWaitForAServerThatIsDown) {
  Server server("apache");
  ASSERT_TRUE(server.up());
  server.stop();
  Device desk("device", "device-pw", "desk");
  replay::Run down = desk.play("dana", server.class_url(), kTwoAnswers);
  EXPECT_EQ(down.exit_code, 0);
  EXPECT_NE(down.err.find("cannot be reached"), std::string::npos) << down.err;
  EXPECT_NE(down.err.find("the answers wait on this computer"), std::string::npos) << down.err;
  server.start();
  replay::Run up = desk.play("dana", server.class_url(), kOneAnswer);
  EXPECT_EQ(up.exit_code, 0);
  EXPECT_EQ(up.err, "");
  const std::string day = replay::read_file(server.records() + "/class-2b/desk/1980-01-01.tsv");
  EXPECT_EQ(day, replay::read_file(desk.dir + "/record.tsv"));
  EXPECT_EQ(count_of(day, "\tdana\t"), 3);
}

// In a window, in real time: the server comes back while the child still
// plays, and the answers go at the next try, without waiting for the end.
TEST(Share, AWindowSendsWhenTheServerComesBack) {
  Server server("apache");
  ASSERT_TRUE(server.up());
  server.stop();
  Device desk("device", "device-pw", "desk");
  replay::Started run = desk.start_in_a_window(
      "dana", server.class_url(), "2 3 2 1 <wait 1500> 5 <Enter> <wait 15000> <Esc> <Esc> <Esc>");
  const std::string err = run.run.dir + "/stderr.txt";
  for (int i = 0; i < 200 && replay::read_file(err).find("cannot be reached") == std::string::npos;
       ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  server.start();
  std::vector<std::string> sent;
  for (int i = 0; i < 250 && (sent = files_under(server.records())).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto found = std::chrono::steady_clock::now();
  replay::Run done = replay::finish_kalvo(run);
  // The script plays on for a quarter of a minute after the answer.
  EXPECT_GT(done.ended - found, std::chrono::seconds(2)) << "sent only at the end";
  ASSERT_EQ(sent.size(), 1u) << done.err;
  EXPECT_NE(done.err.find("took the answers again"), std::string::npos) << done.err;
  EXPECT_EQ(count_of(replay::read_file(server.records() + "/" + sent[0]), "\tdana\t"), 1);
}

// A password refused at the run's last try is kept as one refused during
// play. In a window, in real time: the first answer goes at once; then the
// server takes another password, and the second answer, which waits for
// the pace of the sends, meets it only at the end of the run. The next run
// sends nothing.
TEST(Share, APasswordRefusedAtTheLastTryIsKept) {
  Server server("apache");
  ASSERT_TRUE(server.up());
  Device desk("device", "device-pw", "desk");
  replay::Started run = desk.start_in_a_window(
      "dana", server.class_url(),
      "2 3 2 1 <wait 1500> 5 <Enter> <wait 6000> <Enter> <wait 900> 1 0 <Enter> <wait 3000> "
      "<Esc> <Esc> <Esc>");
  std::vector<std::string> sent;
  for (int i = 0; i < 250 && (sent = files_under(server.records())).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.set_password("device", "changed-pw");
  replay::Run done = replay::finish_kalvo(run);
  ASSERT_EQ(sent.size(), 1u) << done.err;
  EXPECT_NE(done.err.find("(401)"), std::string::npos) << done.err;
  EXPECT_EQ(count_of(replay::read_file(server.records() + "/" + sent[0]), "\tdana\t"), 1);
  const std::string before = server.log();
  replay::Run next = replay::finish_kalvo(desk.start_in_a_window(
      "dana", server.class_url(), "2 3 2 1 <wait 1500> 5 <Enter> <Esc> <Esc> <Esc>"));
  EXPECT_EQ(next.exit_code, 0);
  EXPECT_NE(next.err.find("(401); nothing more is sent until the share file changes"),
            std::string::npos)
      << next.err;
  EXPECT_EQ(server.log(), before);
}

// Each fault is said in a line, play goes on, and the answers wait.
TEST(Share, FaultsAreSaidAndTheAnswersWait) {
  Server server("apache");
  ASSERT_TRUE(server.up());
  struct Case {
    std::string user, password, url, said;
  } cases[] = {
      {"device", "wrong", server.class_url(),
       "refused the user name or the password (401); nothing more is sent"},
      {"", "", server.url("full/class-2b/"), "no room left (507)"},
      {"", "", server.url("portal/class-2b/"), "no WebDAV server's (200, text/html"},
  };
  for (const Case& c : cases) {
    Device desk(c.user, c.password, "desk");
    replay::Run run = desk.play("dana", c.url, kTwoAnswers);
    EXPECT_EQ(run.exit_code, 0) << c.said;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_EQ(count_of(run.err, "kalvo: the share "), 1) << run.err;
    EXPECT_EQ(count_of(replay::read_file(desk.dir + "/record.tsv"), "\tdana\t"), 2);
  }
  EXPECT_TRUE(files_under(server.records()).empty());
  // The teacher's report of a login page says so, and reads nothing.
  Device teacher("", "");
  replay::Run r = teacher.report({server.url("portal/class-2b/")});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("no WebDAV server's"), std::string::npos) << r.err;
}

// A refused password is not tried again, in later runs either, until the
// share file changes; then what waited goes.
TEST(Share, AWrongPasswordStopsUntilTheSettingsChange) {
  Server server("apache");
  ASSERT_TRUE(server.up());
  Device desk("device", "wrong", "desk");
  EXPECT_NE(desk.play("dana", server.class_url(), kOneAnswer).err.find("(401)"), std::string::npos);
  const std::string before = server.log();
  replay::Run again = desk.play("dana", server.class_url(), kOneAnswer);
  EXPECT_EQ(again.exit_code, 0);
  EXPECT_NE(again.err.find("(401); nothing more is sent until the share file changes"),
            std::string::npos)
      << again.err;
  EXPECT_EQ(server.log(), before);
  Device fixed("device", "device-pw", "desk");
  fs::copy_file(fixed.dir + "/config/kalvo/share", desk.dir + "/config/kalvo/share",
                fs::copy_options::overwrite_existing);
  replay::Run right = desk.play("dana", server.class_url(), kOneAnswer);
  EXPECT_EQ(right.err, "");
  EXPECT_EQ(
      count_of(replay::read_file(server.records() + "/class-2b/desk/1980-01-01.tsv"), "\tdana\t"),
      3);
}

// A folder that asks for no password takes the address alone, and a
// missing class folder is made.
TEST(Share, AnOpenFolderIsMadeAndTakesTheAddressAlone) {
  Server server("apache");
  ASSERT_TRUE(server.up());
  Device desk("", "", "desk");
  replay::Run run = desk.play("dana", server.url("open/new-class/"), kOneAnswer);
  EXPECT_EQ(run.err, "");
  replay::Run r = desk.report({server.url("open/new-class/")});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(desk.answers_of("dana").find(",1,100,"), std::string::npos) << desk.answers_of("dana");
}

// A day that grew after it was sent goes again, whole; a day that did not
// change is not sent again.
TEST(Share, ADayThatChangedIsSentAgain) {
  Server server("apache");
  ASSERT_TRUE(server.up());
  Device desk("device", "device-pw", "desk");
  // Across midnight: an answer on each of two days.
  ASSERT_EQ(desk.play("dana", server.class_url(),
                      "2 3 2 1 <wait 1500> 5 <Enter> <wait 20000> <Enter> <wait 900> 1 0 <Enter> "
                      "<Esc> <Esc> <Esc>",
                      {"--clock", "23:59:50.00"})
                .exit_code,
            0);
  ASSERT_EQ(files_under(server.records()).size(), 2u);
  const std::string before = server.log();
  ASSERT_EQ(desk.play("dana", server.class_url(), kOneAnswer).exit_code, 0);
  const std::string after = server.log().substr(before.size());
  EXPECT_EQ(count_of(after, "PUT /records/class-2b/desk/1980-01-01.tsv"), 1) << after;
  EXPECT_EQ(count_of(after, "1980-01-02"), 0) << after;
  EXPECT_EQ(
      count_of(replay::read_file(server.records() + "/class-2b/desk/1980-01-01.tsv"), "\tdana\t"),
      2);
  Device teacher("teacher", "teacher-pw");
  ASSERT_EQ(teacher.report({server.class_url()}).exit_code, 0);
  EXPECT_NE(teacher.answers_of("dana").find(",3,"), std::string::npos)
      << teacher.answers_of("dana");
}

// The path of a library this process has loaded, by its soname.
std::string loaded_library(const char* soname) {
  void* library = ::dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
  link_map* map = nullptr;
  if (library == nullptr || ::dlinfo(library, RTLD_DI_LINKMAP, &map) != 0) return {};
  std::string path = map->l_name;
  ::dlclose(library);
  return path;
}

// A libcurl.so.4 that cannot be loaded, first on the library path: the
// share says so, play goes on and the answers wait, for a later run with
// libcurl to send; the teacher's report says what is missing.
TEST(Share, WithoutLibcurlTheShareSaysSoAndTheAnswersWait) {
  Server server("apache");
  ASSERT_TRUE(server.up());
  const std::string zlib = loaded_library("libz.so.1");  // libpng's, so this test's too
  ASSERT_FALSE(zlib.empty());
  struct Case {
    std::string what, said;
  } cases[] = {
      {"a file that is no library", "which cannot be loaded: "},
      {"another library", "which has no function curl_global_init"},
  };
  for (const Case& c : cases) {
    const std::string path = replay::make_temp_dir();
    if (c.what == "another library")
      fs::create_symlink(zlib, path + "/libcurl.so.4");
    else
      std::ofstream(path + "/libcurl.so.4").close();
    Device desk("device", "device-pw", "desk");
    desk.env["LD_LIBRARY_PATH"] = path;
    replay::Run run = desk.play("dana", server.class_url(), kTwoAnswers);
    EXPECT_EQ(run.exit_code, 0) << c.what;
    EXPECT_NE(run.err.find("kalvo: the share " + server.class_url() +
                           ": the share needs libcurl (libcurl.so.4), " + c.said),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("; the answers wait on this computer\n"), std::string::npos) << run.err;
    EXPECT_EQ(count_of(run.err, "kalvo: the share "), 1) << run.err;
    EXPECT_TRUE(files_under(server.records()).empty());

    Device teacher("teacher", "teacher-pw");
    teacher.env["LD_LIBRARY_PATH"] = path;
    replay::Run r = teacher.report({server.class_url()});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("cannot be read: the share needs libcurl (libcurl.so.4), " + c.said),
              std::string::npos)
        << r.err;

    // With libcurl, the next run sends what waited with its own answer.
    desk.env.clear();
    ASSERT_EQ(desk.play("dana", server.class_url(), kOneAnswer).err, "");
    const std::string day = server.records() + "/class-2b/desk/1980-01-01.tsv";
    EXPECT_EQ(count_of(replay::read_file(day), "\tdana\t"), 3) << c.what;
    fs::remove(day);
  }
}

// What is refused before the program starts.
TEST(Share, UnfitSettingsAreRefused) {
  Device open_file("device", "device-pw");
  ::chmod((open_file.dir + "/config/kalvo/share").c_str(), 0644);
  replay::Run run = open_file.play("dana", "http://localhost:1/c/", kOneAnswer);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("only its owner may (chmod 600)"), std::string::npos) << run.err;
  Device desk("", "");
  run = desk.play("dana", "http://school.example/c/", kOneAnswer);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("must be https"), std::string::npos) << run.err;
}

// A folder of exports, a mounted share: every record under it.
TEST(Share, AReportReadsEveryRecordUnderAFolder) {
  Device one("", "", "a"), two("", "", "b");
  one.play("dana", "http://localhost:1/c/", kTwoAnswers);
  two.play("yoav", "http://localhost:1/c/", kOneAnswer);
  std::string folder = replay::make_temp_dir();
  fs::create_directories(folder + "/stick/deep");
  fs::copy_file(one.dir + "/record.tsv", folder + "/stick/dana.tsv");
  fs::copy_file(two.dir + "/record.tsv", folder + "/stick/deep/yoav.tsv");
  fs::copy_file(two.dir + "/record.tsv", folder + "/stick/deep/yoav-again.tsv");
  ASSERT_EQ(one.report({folder}).exit_code, 0);
  EXPECT_NE(one.answers_of("dana").find(",2,50,"), std::string::npos) << one.answers_of("dana");
  EXPECT_NE(one.answers_of("yoav").find(",1,100,"), std::string::npos) << one.answers_of("yoav");
}

}  // namespace
