// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/recorder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>

#include "host/home_folder.h"
#include "host/host_file.h"
#include "host/messages.h"
#include "host/new_file.h"
#include "host/printable.h"
#include "record/answer_line.h"
#include "record/file_name.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page keeps the line (see web/recording.js), under the header when it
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
  dev_t dev = 0;  // the open file, to notice when its name no longer leads to it
  ino_t ino = 0;
  bool failed = false;         // given up for the run: the file cannot be opened
  bool write_failing = false;  // the last answer could not be written: warned
  bool name_unseen = false;    // the name cannot be looked at: warned
  Moment asked = 0;
  // The last answer, when it was left empty and no question came after it.
  std::optional<Answer> left_empty;
} g;

void (*g_kept_hook)(std::string_view) = nullptr;

void close_file() {
  if (g.fd >= 0) ::close(g.fd);
  g.fd = -1;
}

// `format` has the record's name and the reason, in that order.
void warn(const char* format, const std::string& why) {
  std::fprintf(stderr, format, printable(g.path).c_str(), why.c_str());
}

const char* retry_warning() {
  return _(
      "kalvo: cannot keep the record of answers in %s: %s; play goes on, and the next "
      "answers try again\n");
}

// What is done when the record goes wrong, in one place:
// - the file cannot be made or opened as a record (a read-only home, a
//   folder or a FIFO under its name, a file that is no record): one
//   warning, and the record is dropped for the run (give_up);
// - a fault writing it (a full disk, an I/O error, one that fdatasync
//   reports, no room to make the file): one warning, and each next answer
//   tries again (write_fault); once an answer is kept, a later fault warns
//   again. The open file is kept, but for one whose header or last newline
//   could not be written: that is opened again, to be mended first.
void give_up(const std::string& why) {
  if (!g.failed) warn(_("kalvo: cannot keep the record of answers in %s: %s; play goes on\n"), why);
  g.failed = true;
  close_file();
}

bool write_fault(int err) {
  if (!g.write_failing) warn(retry_warning(), std::strerror(err));
  g.write_failing = true;
  return false;
}

// One write() a line: O_APPEND puts it whole at the end, even with another
// program appending to the same file. A write cut short (a full disk, a
// file size limit) leaves part of the line, and no errno. That part is cut
// off again, but only while it is the file's end, so that no line another
// program appended after it is cut: the file is locked (flock) from before
// the write until the cut, as every KALVO that appends to it locks it, and
// its size is checked under the lock. A program that appends without the
// lock and lands after the torn part leaves it there, ended by a newline:
// a damaged line, which the report counts and skips. A second try either
// writes the line whole or says why it cannot. False with the system's
// error number in `err`.
bool append_whole(int fd, std::string_view text, int& err) {
  struct Lock {
    int fd;
    bool held = ::flock(fd, LOCK_EX) == 0;
    ~Lock() {
      if (held) ::flock(fd, LOCK_UN);
    }
  } lock{fd};
  for (int attempt = 0; attempt < 2; ++attempt) {
    struct stat before {};
    const bool sized = lock.held && ::fstat(fd, &before) == 0;
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n == static_cast<ssize_t>(text.size())) return true;
    if (n < 0) {
      err = errno;
      return false;
    }
    struct stat after {};
    if (n == 0) continue;
    if (sized && ::fstat(fd, &after) == 0 && after.st_size == before.st_size + n) {
      if (::ftruncate(fd, before.st_size) != 0) {
        err = errno;
        return false;
      }
    } else if (::write(fd, "\n", 1) != 1) {
      break;
    }
  }
  err = ENOSPC;
  return false;
}

// The header, whole, on the disk; false with `err`.
bool write_header(int fd, int& err) {
  if (!append_whole(fd, kHeader, err)) return false;
  if (::fsync(fd) == 0) return true;
  err = errno;
  return false;
}

// A missing file appears whole, header included, or not at all (see
// host/new_file.h), and its folder is synced, so that its name survives a
// power cut. Another program that made it first wins: its header is there.
// False with `err`, and `writing` telling a write fault from the rest.
bool create_with_header(const std::string& path, int& err, bool& writing) {
  platform::NewFile file;
  writing = false;
  if (!file.open(path, 0600, err)) {
    writing = err == ENOSPC || err == EDQUOT;
    return false;
  }
  if (!write_header(file.fd(), err)) {
    writing = true;
    return false;
  }
  if (file.place(false, err) || err == EEXIST) return true;
  writing = err == ENOSPC || err == EDQUOT || err == EIO;
  return false;
}

// The header or the last newline not written: opened again at the next answer.
bool mend_fault(int err) {
  close_file();
  return write_fault(err);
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
  if (ec) {
    give_up(ec.message());
    return false;
  }
  platform::remove_leftovers(g.path);
  // Without O_NONBLOCK a FIFO would wait here for a reader.
  const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  g.fd = ::open(g.path.c_str(), flags);
  int err = 0;
  if (g.fd < 0 && errno == ENOENT) {
    if (bool writing = false; !create_with_header(g.path, err, writing)) {
      if (writing) return write_fault(err);
      give_up(std::strerror(err));
      return false;
    }
    g.fd = ::open(g.path.c_str(), flags);
  }
  std::string why;
  // ENXIO: a FIFO that no program reads.
  struct stat st {};
  if (g.fd < 0)
    why = errno == ENXIO ? _("not a regular file") : std::strerror(errno);
  else if (::fstat(g.fd, &st) != 0 || (!S_ISREG(st.st_mode) && !is_null_or_full(st)))
    why = _("not a regular file");
  else
    may_append(g.path, why);
  if (!why.empty()) {
    give_up(why);
    return false;
  }
  ::fcntl(g.fd, F_SETFL, ::fcntl(g.fd, F_GETFL) & ~O_NONBLOCK);
  g.dev = st.st_dev;
  g.ino = st.st_ino;
  // A file emptied by hand gets its header again; a line cut short by a
  // crash is ended, so that it does not swallow the next one.
  if (st.st_size == 0 && !append_whole(g.fd, kHeader, err)) return mend_fault(err);
  if (st.st_size > 0) {
    char last = '\n';
    int rd = ::open(g.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (rd >= 0) {
      if (::pread(rd, &last, 1, st.st_size - 1) != 1) last = '\n';
      ::close(rd);
    }
    if (last != '\n' && !append_whole(g.fd, "\n", err)) return mend_fault(err);
  }
  return true;
}

// The open file deleted, or moved away and perhaps replaced: the record
// goes on in a new file under its name, so that nothing more is lost. A
// name that cannot be looked at (a folder made unreadable) is no sign of
// either: the open file is written on, and one warning says why.
void follow_the_name() {
  if (g.fd < 0) return;
  struct stat open_st {
  }, named{};
  const bool gone = ::fstat(g.fd, &open_st) == 0 && open_st.st_nlink == 0;
  bool moved = false;
  if (::stat(g.path.c_str(), &named) != 0) {
    const int err = errno;
    moved = err == ENOENT || err == ENOTDIR;
    if (!moved && !gone) {
      if (!g.name_unseen)
        warn(_("kalvo: cannot look at the record of answers %s: %s; the answers go on into the "
               "open file\n"),
             std::strerror(err));
      g.name_unseen = true;
      return;
    }
  } else {
    moved = named.st_dev != g.dev || named.st_ino != g.ino;
  }
  g.name_unseen = false;
  if (!gone && !moved) return;
  close_file();
  std::fprintf(stderr,
               gone ? _("kalvo: the record of answers %s was deleted; it goes on in a new file\n")
                    : _("kalvo: the record of answers %s was moved or replaced; it goes on in a "
                        "new file\n"),
               printable(g.path).c_str());
}

// The date and time of an answer.
void stamp(Moment t, std::string& date, std::string& time) {
  std::tm tm{};
  if (g.program_time) {
    constexpr Moment kDay = 24LL * 3600 * 1000000;
    std::time_t day = static_cast<std::time_t>(3652 + t / kDay) * 86400;  // 1980-01-01 on
    gmtime_r(&day, &tm);
    Moment s = t % kDay / 1000000;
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

// The child's file in `folder`, named by the name as the record keeps it
// (canonical_name()). A record kept under a name earlier versions gave it
// (every byte but ASCII letters and digits escaped, or the name as it was
// typed, marks and all) goes on in that file, so no child gets a second one.
[[maybe_unused]] std::string record_file_in(const std::string& folder, const std::string& child) {
  const std::string name = canonical_name(child);
  const std::string path = folder + "/" + file_name_for(name);
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 || errno != ENOENT) return path;
  for (const std::string& earlier :
       {file_name_for(child), legacy_file_name_for(name), legacy_file_name_for(child)})
    if (::lstat((folder + "/" + earlier).c_str(), &st) == 0) return folder + "/" + earlier;
  return path;
}

void start(Where where, const std::string& child, const std::string& path, bool program_time) {
  close_file();
  g = State{};
  g.where = where;
  g.child = escape(canonical_name(child));
  g.path = path;
  g.program_time = program_time;
}

}  // namespace

bool may_append(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return true;
  char first[kFormatLine.size() + 1];
  ssize_t n = 0;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) n = ::pread(fd, first, sizeof first, 0);
  ::close(fd);
  // An empty file is a record emptied by hand: it gets its header again.
  if (n <= 0 ||
      std::string_view(first, static_cast<std::size_t>(n)) == std::string(kFormatLine) + "\n")
    return true;
  error = message(_("%s is not a record of answers (its first line is not \"%s\")"),
                  printable(path).c_str(), std::string(kFormatLine).c_str());
  return false;
}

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

std::string login_name() {
  const passwd* pw = ::getpwuid(::geteuid());
  if (pw != nullptr && pw->pw_name != nullptr && pw->pw_name[0] != '\0') return pw->pw_name;
  const char* user = std::getenv("USER");
  if (std::string why; user != nullptr && valid_child_name(user, why)) return user;
  return "child";
}

void on_answer_kept(void (*hook)(std::string_view line)) {
  g_kept_hook = hook;
}

void question_put(Moment at) {
  g.asked = at;
  g.left_empty.reset();
}

namespace {

void keep_line(const std::string& line) {
#ifdef __EMSCRIPTEN__
  if (g.where == Where::kPage)
    return kalvo_page_record(g.child.c_str(), std::string(kHeader).c_str(), line.c_str());
#endif
  if (g.where != Where::kFile) return;
  // The share keeps its own copy, whatever becomes of the file's.
  if (g_kept_hook != nullptr) g_kept_hook(line);
  follow_the_name();
  if (!open_file()) return;
  int err = 0;
  if (!append_whole(g.fd, line, err)) return void(write_fault(err));
  // On the disk, so a power cut loses at most the answer being typed;
  // virtual time has no power to lose. A fault is a write fault: the line
  // may not be on the disk, and the next answers try again.
  if (!g.program_time && ::fdatasync(g.fd) != 0) return void(write_fault(errno));
  g.write_failing = false;
}

}  // namespace

void answer_judged(Moment now, const Judged& j) {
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
  g.left_empty.reset();
  if (a.typed.empty() && a.result != "score") g.left_empty = a;
  keep_line(format_line(a));
}

void activity_left() {
  if (g.where == Where::kNothing || !g.left_empty) return;
  // The answer's own line again, but for its result, so that a reader ties
  // the two together whatever the files they come in.
  Answer a = *g.left_empty;
  g.left_empty.reset();
  a.result = "left";
  keep_line(format_line(a));
}

}  // namespace platform::record
