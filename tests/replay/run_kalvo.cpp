// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "run_kalvo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/png_writer.h"

// Runs the program under test in a temporary folder of its own and turns what it leaves there into
// a Run that tests can check. start_kalvo writes the keys, builds arguments and environment and
// spawns the child; finish_kalvo reaps it and loads its output and trace. A test can call the two
// halves apart and watch the live run in between with wait_until_reached, which polls files in the
// run's folder. The expect functions then judge a finished run, or compare a screenshot with a
// stored reference image.
extern char** environ;

namespace replay {
namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a run that wrote no trace ends up with
// no trace lines.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// mkdtemp replaces the X's in place, so it needs a writable, null-terminated buffer. The result is
// empty if no folder could be made.
std::string make_temp_dir() {
  std::string tmpl = (fs::temp_directory_path() / "kalvo-replay-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back(0);
  char* made = mkdtemp(buf.data());
  return made != nullptr ? std::string(made) : std::string();
}

std::string copy_of_data() {
  std::string dir = make_temp_dir();
  // Copies one level only: copy_file throws on an entry that is a folder.
  for (const auto& entry : fs::directory_iterator(KALVO_DATA_DIR))
    fs::copy_file(entry.path(), dir + "/" + entry.path().filename().string());
  return dir;
}

// Drops the first word of each trace line, so "40 EXIT 0" becomes "EXIT 0". A line without a space
// is kept whole.
std::vector<std::string> Run::events() const {
  std::vector<std::string> out;
  for (const std::string& line : trace) {
    auto sp = line.find(' ');
    out.push_back(sp == std::string::npos ? line : line.substr(sp + 1));
  }
  return out;
}

// Compares the whole event, while trace_has accepts a matching beginning.
bool Run::has_event(const std::string& event) const {
  for (const std::string& e : events())
    if (e == event) return true;
  return false;
}

Started start_kalvo(const RunOptions& options) {
  Started started;
  started.timeout_ms = options.timeout_ms;
  Run& run = started.run;
  run.dir = make_temp_dir();
  {
    // The inner block closes the stream, so the keys are on disk before the child starts.
    std::ofstream keys(run.dir + "/keys.txt", std::ios::binary);
    keys << options.keys;
  }
  std::vector<std::string> args = options.prefix;
  // mkdtemp makes the folder with mode 0700; a prefix command that switches user could not write
  // there otherwise. With a prefix, argv[0] and the pid are the prefix command's, and so signals
  // go to it.
  if (!options.prefix.empty()) chmod(run.dir.c_str(), 0777);
  args.push_back(KALVO_BINARY);
  // The report runs no program: it takes none of a run's options.
  const bool report =
      std::find(options.args.begin(), options.args.end(), "--report") != options.args.end();
  if (!options.window && !report) args.push_back("--headless");
  if (!report)
    args.insert(args.end(), {"--keys", run.dir + "/keys.txt", "--shot-dir", run.dir + "/shots",
                             "--trace", run.dir + "/trace.txt", "--data",
                             options.data_dir.empty() ? KALVO_DATA_DIR : options.data_dir});
  if (!options.wav.empty()) {
    args.push_back("--wav");
    args.push_back(run.dir + "/" + options.wav);
  }
  for (const auto& a : options.args) args.push_back(a);

  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string s = *e;
    std::string key = s.substr(0, s.find('='));
    // An inherited variable that options.env also sets is left out here, and the caller's value is
    // added below.
    if (options.env.count(key) == 0) env_strings.push_back(s);
  }
  for (const auto& [k, v] : options.env) env_strings.push_back(k + "=" + v);
  // A run in a window keeps its record of answers in its own folder, never
  // in the home of whoever runs the tests.
  if (options.env.count("XDG_STATE_HOME") == 0)
    env_strings.push_back("XDG_STATE_HOME=" + run.dir + "/state");
  // Nor does it read the class list of the computer it runs on.
  for (const char* config : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
    if (options.env.count(config) == 0)
      env_strings.push_back(std::string(config) + "=" + run.dir + "/config");

  // These arrays point into args and env_strings, so neither may change from here until the spawn.
  // Both must end in a null pointer.
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  std::string out_path = run.dir + "/stdout.txt", err_path = run.dir + "/stderr.txt";
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addchdir_np(&actions, run.dir.c_str());
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error code directly. On failure started.pid keeps its initial value.
  if (rc != 0) {
    ADD_FAILURE() << "cannot start " << argv[0];
    return started;
  }
  if (options.stop_signal != 0) {
    // This delay blocks the caller. The child is not reaped before finish_kalvo, so even if it has
    // already exited its pid cannot have passed to another process.
    usleep(static_cast<useconds_t>(options.stop_after_ms) * 1000);
    kill(pid, options.stop_signal);
  }
  started.pid = pid;
  return started;
}

Run finish_kalvo(Started started) {
  Run& run = started.run;
  if (started.pid < 0) return run;
  // The time limit counts from this call, not from the start of the child.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(started.timeout_ms);
  int status = 0;
  for (;;) {
    // With WNOHANG, waitpid returns 0 while the child runs, and the loop goes on to check the
    // deadline.
    pid_t done = waitpid(started.pid, &status, WNOHANG);
    if (done == started.pid || (done < 0 && errno != EINTR)) {
      run.ended = std::chrono::steady_clock::now();
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      // A hung program must fail the test, not block it.
      kill(started.pid, SIGKILL);
      // This wait may block, since SIGKILL cannot be ignored. It reaps the child and fills in
      // status.
      waitpid(started.pid, &status, 0);
      run.ended = std::chrono::steady_clock::now();
      run.timed_out = true;
      ADD_FAILURE() << "kalvo still running after " << started.timeout_ms << " ms; killed";
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  // A death by signal is reported as a shell does it: SIGKILL, 9, gives 137.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = read_file(run.dir + "/stdout.txt");
  run.err = read_file(run.dir + "/stderr.txt");
  std::istringstream trace(read_file(run.dir + "/trace.txt"));
  for (std::string line; std::getline(trace, line);) run.trace.push_back(line);
  return run;
}

// Looks for events, separated by bars, in the given order. Other lines may lie between them, but
// each needs a line of its own: for "A|B", B must come after the line that matched A.
bool trace_has(const std::string& dir, const std::string& events) {
  std::vector<std::string> wanted;
  for (std::size_t from = 0;;) {
    auto bar = events.find('|', from);
    // For the last piece bar is npos, and substr cuts the huge length down to the end of the
    // string.
    wanted.push_back(events.substr(from, bar - from));
    if (bar == std::string::npos) break;
    from = bar + 1;
  }
  std::size_t found = 0;
  std::ifstream in(dir + "/trace.txt");
  for (std::string line; found < wanted.size() && std::getline(in, line);) {
    auto sp = line.find(' ');
    // Only the beginning has to match, so "KEY 1" also accepts "KEY 12".
    if (sp != std::string::npos && line.compare(sp + 1, wanted[found].size(), wanted[found]) == 0)
      ++found;
  }
  return found == wanted.size();
}

// The word "shot" waits for the ready.png file to exist; other text is looked up in the trace,
// reread from the top at each poll. A child that ends early is not noticed, so the wait then lasts
// the full timeout.
bool wait_until_reached(const Started& started, const std::string& reached, int timeout_ms) {
  auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < give_up) {
    bool at = reached == "shot" ? fs::exists(started.run.dir + "/shots/ready.png")
                                : trace_has(started.run.dir, reached);
    if (at) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

void expect_ended_as_a_close(const Run& run) {
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  auto ev = run.events();
  // Leaves this function on an empty trace, as back() below needs an element.
  ASSERT_FALSE(ev.empty());
  EXPECT_EQ(ev.back(), "EXIT 0");
  EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
  // The undefined behaviour sanitizer can report an error and let the program go on to exit with
  // 0, so the exit code alone would not show it.
  EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
}

Run run_kalvo(const RunOptions& options) {
  return finish_kalvo(start_kalvo(options));
}

void expect_matches_golden(const std::string& shot_path, const std::string& name) {
  std::string golden = std::string(KALVO_GOLDEN_DIR) + "/" + name + ".png";
  std::string actual_copy = std::string(KALVO_GOLDEN_DIR) + "/" + name + "-actual.png";
  std::vector<std::uint32_t> got, want;
  int gw = 0, gh = 0, ww = 0, wh = 0;
  std::string error;
  ASSERT_TRUE(platform::read_png_rgb(shot_path, got, gw, gh, error))
      << "no screenshot " << shot_path << ": " << error;
  const char* update = std::getenv("KALVO_UPDATE_GOLDEN");
  if ((update != nullptr && std::string(update) == "1") || !fs::exists(golden)) {
    bool existed = fs::exists(golden);
    fs::copy_file(shot_path, golden, fs::copy_options::overwrite_existing);
    // A newly written reference fails the test, so that it cannot pass unseen. Updating an
    // existing one does not.
    if (!existed) ADD_FAILURE() << "no reference " << golden << "; written out for review";
    return;
  }
  ASSERT_TRUE(platform::read_png_rgb(golden, want, ww, wh, error)) << error;
  // The sizes must agree before the loop, which uses one index for both images.
  ASSERT_EQ(gw, ww);
  ASSERT_EQ(gh, wh);
  std::size_t differ = 0, first = 0;
  // The count goes up only on a mismatch, and first keeps the earliest index. Pixels run row by
  // row: at width 320, index 645 is reported as (5, 2).
  for (std::size_t i = 0; i < got.size(); ++i)
    if (got[i] != want[i] && differ++ == 0) first = i;
  if (differ != 0) {
    fs::copy_file(shot_path, actual_copy, fs::copy_options::overwrite_existing);
    ADD_FAILURE() << name << ": " << differ << " pixels differ, first at (" << first % gw << ", "
                  << first / gw << "); see " << actual_copy;
  } else {
    // Clears the copy left by an earlier failure; remove does not mind if there is none.
    fs::remove(actual_copy);
  }
}

}  // namespace replay
