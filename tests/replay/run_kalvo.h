// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real program through the headless runner and collects what it
// left behind: exit code, standard output and error, trace and screenshots.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace replay {

struct Run {
  int exit_code{-1};
  bool timed_out{false};                        // killed after RunOptions::timeout_ms
  std::chrono::steady_clock::time_point ended;  // when the program was seen to end
  std::string out, err;
  std::vector<std::string> trace;  // lines, without the time stamps' meaning removed
  std::string dir;                 // working directory with shots/ in it
  std::string shot(const std::string& name) const { return dir + "/shots/" + name + ".png"; }
  // Trace lines with the leading time stamp cut off.
  std::vector<std::string> events() const;
  bool has_event(const std::string& event) const;
};

struct RunOptions {
  std::string keys;               // key script text
  std::vector<std::string> args;  // extra arguments
  // e.g. BLASTER; XDG_STATE_HOME is dir/state, XDG_CONFIG_HOME and
  // XDG_CONFIG_DIRS dir/config
  std::map<std::string, std::string> env;
  std::string data_dir;  // default: the committed data files
  std::string wav;       // file name inside dir, empty: none
  bool window = false;   // in a window, in real time
  // A program that runs kalvo, with its arguments (e.g. setpriv, to run it
  // as another user); the run's folder is then open to everyone.
  std::vector<std::string> prefix;
  int stop_signal = 0;  // sent this long after the start:
  int stop_after_ms = 0;
  // Wall-clock time after which the run counts as hung and is killed.
  int timeout_ms = 120000;
};

Run run_kalvo(const RunOptions& options);

// A run in progress, for tests that act on the program while it runs.
struct Started {
  int pid{-1};  // -1: it could not be started (a failure is recorded)
  Run run;      // dir filled in; the rest when it is finished
  int timeout_ms{0};
};
Started start_kalvo(const RunOptions& options);
// Waits for the program to end (or kills it after its timeout) and collects
// what it left behind.
Run finish_kalvo(Started started);

// The whole of a file; empty when it cannot be read.
std::string read_file(const std::string& path);

// Whether the trace of a run in progress holds these events in this order
// ('|' between them), each given by its start.
bool trace_has(const std::string& dir, const std::string& events);
// Waits up to `timeout_ms` until the run is at a wait: `reached` is events
// as for trace_has, or "shot" for once the script's <shot ready> was taken.
bool wait_until_reached(const Started& started, const std::string& reached, int timeout_ms);

// The run ended as a closed window ends it: in time, with 0, the trace's
// last line EXIT 0, and no sanitizer report.
void expect_ended_as_a_close(const Run& run);

// A fresh empty directory under the test's temporary directory.
std::string make_temp_dir();

// A fresh data directory with the committed files, so a test may break one.
std::string copy_of_data();

// Compares a screenshot with tests/golden/NAME.png pixel by pixel. A missing
// reference is written out (and the test fails); a mismatch writes
// NAME-actual.png beside it. KALVO_UPDATE_GOLDEN=1 rewrites references.
void expect_matches_golden(const std::string& shot_path, const std::string& name);

}  // namespace replay
