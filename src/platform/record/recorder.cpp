// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/record/recorder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/machine/machine.h"
#include "platform/machine/printable.h"
#include "platform/record/answer_line.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page keeps the line (see web/progress.js), under the header when it
// starts the child's record.
EM_JS(void, kalvo_page_record, (const char* child, const char* header, const char* line), {
  if (Module.kalvoRecord)
    Module.kalvoRecord(UTF8ToString(child), UTF8ToString(header), UTF8ToString(line));
});
#endif

namespace platform::record {
namespace {

enum class Where { kNothing, kFile, kPage };

struct State {
  Where where = Where::kNothing;
  std::string child;  // escaped
  std::string path;
  bool program_time = false;
  int fd = -1;
  bool failed = false;
  Micros asked = 0;
} g;

void close_file() {
  if (g.fd >= 0) ::close(g.fd);
  g.fd = -1;
}

// One warning, then the record is dropped for the rest of the run.
void give_up(const std::string& why) {
  if (!g.failed)
    std::fprintf(stderr, "kalvo: cannot keep the record of answers in %s: %s; play goes on\n",
                 printable(g.path).c_str(), why.c_str());
  g.failed = true;
  close_file();
}

bool write_all(int fd, std::string_view text) {
  // One write() a line: O_APPEND puts it whole at the end, even with another
  // program appending to the same file.
  ssize_t n = ::write(fd, text.data(), text.size());
  return n == static_cast<ssize_t>(text.size());
}

// A missing file appears whole, header included, or not at all: the header
// goes into a file of our own that is then linked under the record's name.
bool create_with_header(const std::string& path) {
  std::string tmp = path + ".new-" + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = write_all(fd, kHeader) && ::fsync(fd) == 0;
  ::close(fd);
  ok = ok && (::link(tmp.c_str(), path.c_str()) == 0 || errno == EEXIST);
  int err = errno;
  ::unlink(tmp.c_str());
  errno = err;
  return ok;
}

bool open_file() {
  if (g.fd >= 0) return true;
  if (g.failed) return false;
  std::error_code ec;
  auto folder = std::filesystem::path(g.path).parent_path();
  // A folder made here is the child's alone, as the XDG rules ask.
  if (!folder.empty() && std::filesystem::create_directories(folder, ec))
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
  if (ec) return give_up(ec.message()), false;
  g.fd = ::open(g.path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
  if (g.fd < 0 && errno == ENOENT) {
    if (!create_with_header(g.path)) return give_up(std::strerror(errno)), false;
    g.fd = ::open(g.path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
  }
  if (g.fd < 0) return give_up(std::strerror(errno)), false;
  struct stat st {};
  if (::fstat(g.fd, &st) != 0 || !S_ISREG(st.st_mode)) return give_up("not a file"), false;
  // A file emptied by hand gets its header again; a line cut short by a
  // crash is ended, so that it does not swallow the next one.
  if (st.st_size == 0 && !write_all(g.fd, kHeader)) return give_up(std::strerror(errno)), false;
  if (st.st_size > 0) {
    char last = '\n';
    int rd = ::open(g.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (rd >= 0) {
      if (::pread(rd, &last, 1, st.st_size - 1) != 1) last = '\n';
      ::close(rd);
    }
    if (last != '\n' && !write_all(g.fd, "\n")) return give_up(std::strerror(errno)), false;
  }
  return true;
}

// The date and time of an answer.
void stamp(Micros now, std::string& date, std::string& time) {
  std::tm tm{};
  if (g.program_time) {
    constexpr Micros kDay = 24LL * 3600 * 1000000;
    Micros t = machine().time_of_day_at_start + now;
    std::time_t day = static_cast<std::time_t>(3652 + t / kDay) * 86400;  // 1980-01-01 on
    gmtime_r(&day, &tm);
    Micros s = t % kDay / 1000000;
    tm.tm_hour = static_cast<int>(s / 3600);
    tm.tm_min = static_cast<int>(s / 60 % 60);
    tm.tm_sec = static_cast<int>(s % 60);
  } else {
    std::time_t wall = std::time(nullptr);
    localtime_r(&wall, &tm);
  }
  date = date_text(tm);
  time = time_text(tm);
}

// The child's file in `folder`. A record kept under the name earlier
// versions gave it goes on in that file, so no child gets a second one.
[[maybe_unused]] std::string record_file_in(const std::string& folder, const std::string& child) {
  std::string path = folder + "/" + file_name_for(child);
  std::string legacy = folder + "/" + legacy_file_name_for(child);
  struct stat st {};
  if (legacy != path && ::lstat(path.c_str(), &st) != 0 && errno == ENOENT &&
      ::lstat(legacy.c_str(), &st) == 0)
    return legacy;
  return path;
}

void start(Where where, const std::string& child, const std::string& path, bool program_time) {
  close_file();
  g = State{};
  g.where = where;
  g.child = escape(child);
  g.path = path;
  g.program_time = program_time;
}

}  // namespace

void keep_in_file(const std::string& child, const std::string& path, bool program_time) {
  start(Where::kFile, child, path, program_time);
}

void keep_in_page(const std::string& child) {
  start(Where::kPage, child, "the page", false);
}

void keep_nothing() {
  start(Where::kNothing, "", "", false);
}

void keep_by_default(const std::string& child) {
#ifdef __EMSCRIPTEN__
  keep_in_page(child);
#else
  keep_in_file(child, record_file_in(state_folder(), child), false);
#endif
}

std::string state_folder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // The XDG base directory rules want an absolute path; a relative one is ignored.
  if (state != nullptr && state[0] == '/') return std::string(state) + "/kalvo";
  return home_folder() + "/.local/state/kalvo";
}

std::string home_folder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    const passwd* pw = ::getpwuid(::geteuid());
    home = pw != nullptr ? pw->pw_dir : "/";
  }
  return home;
}

std::string login_name() {
  const passwd* pw = ::getpwuid(::geteuid());
  if (pw != nullptr && pw->pw_name != nullptr && pw->pw_name[0] != '\0') return pw->pw_name;
  const char* user = std::getenv("USER");
  if (user != nullptr && check_child_name(user).empty()) return user;
  return "child";
}

void question_put(Micros now) {
  g.asked = now;
}

void answer_judged(Micros now, const Judged& j) {
  if (g.where == Where::kNothing) return;
  Answer a;
  stamp(now, a.date, a.time);
  a.child = g.child;
  a.activity = escape(j.activity);
  a.item = escape(j.item);
  a.exercise = escape(j.exercise);
  a.expected = escape(j.expected);
  std::string_view typed = j.typed;
  // The field's own blanks after the text are no part of the answer.
  while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
  a.typed = escape_cp862(typed);
  a.result = j.result;
  // A score answers no question.
  a.seconds = a.result == "score" ? 0 : static_cast<double>(now - g.asked) / 1e6;
  g.asked = now;
  std::string line = format_line(a);
#ifdef __EMSCRIPTEN__
  if (g.where == Where::kPage)
    return kalvo_page_record(g.child.c_str(), std::string(kHeader).c_str(), line.c_str());
#endif
  if (g.where != Where::kFile || !open_file()) return;
  if (!write_all(g.fd, line)) return give_up(std::strerror(errno ? errno : ENOSPC));
  // Flushed to the disk, so a power cut loses at most the answer being typed;
  // virtual time has no power to lose.
  if (!g.program_time) ::fdatasync(g.fd);
}

}  // namespace platform::record
