// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/class_list.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/home_folder.h"
#include "host/messages.h"
#include "record/class_list_text.h"

namespace platform {
namespace {

// Settles which class list a run uses and hands back the names to pick from.
// names_to_choose_from() searches the standard folders only when no list was given;
// read_class_list() then loads the whole file through read_whole() before parse_class_list() sees
// the text. Failure is false with a ready message in `error`; repeated names only add to `notes`.
constexpr off_t kMaxListBytes = kMaxClassListBytes;

bool read_whole(const std::string& path, std::string& text, std::string& error) {
  auto what = [&](const char* why) {
    return message(_("cannot read the class list %s: %s"), path.c_str(), why);
  };
  // Not waited on: a FIFO or a device in its place is refused below.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = what(std::strerror(errno));
    return false;
  }
  // Null while nothing is wrong. Later failures set it and fall through, so the descriptor is
  // closed on every path past here.
  const char* why = nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    why = std::strerror(errno);
  else if (!S_ISREG(st.st_mode))
    why = _("not a regular file");
  else if (st.st_size > kMaxListBytes)
    why = _("longer than 1 MiB");
  // The size from fstat() is only an early refusal: the file can grow while it is read, so the
  // total is checked after each piece, and `text` passes the limit by at most one buffer.
  for (char buf[65536]; why == nullptr;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) why = std::strerror(errno);
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
    if (text.size() > static_cast<std::size_t>(kMaxListBytes)) why = _("longer than 1 MiB");
  }
  ::close(fd);
  if (why != nullptr) error = what(why);
  return why == nullptr;
}

// An absolute folder from the environment, or the default.
std::string xdg_folder(const char* variable, const std::string& fallback) {
  const char* v = std::getenv(variable);
  return v != nullptr && v[0] == '/' ? v : fallback;
}

bool exists(const std::string& path) {
  struct stat st {};
  // Only ENOENT counts as absent. A list that is there but out of reach (EACCES) is still chosen,
  // so that reading it reports the reason instead of a later folder's list taking its place.
  return ::stat(path.c_str(), &st) == 0 || errno != ENOENT;
}

}  // namespace

bool read_class_list(const std::string& path, std::vector<std::string>& names,
                     std::vector<std::string>& notes, std::string& error) {
  names.clear();
  std::string text;
  if (!read_whole(path, text, error)) return false;
  ClassListText list;
  std::string why;
  if (!parse_class_list(text, list, why)) {
    error = message(_("the class list %s, line %d: %s"), path.c_str(), list.line, why.c_str());
    return false;
  }
  for (const ClassListText::Again& again : list.again)
    notes.push_back(message(_("the class list %s, line %d: %s is on the list already; it is "
                              "shown once"),
                            path.c_str(), again.line, again.name.c_str()));
  names = std::move(list.names);
  return true;
}

std::string find_class_list() {
  std::vector<std::string> folders = {xdg_folder("XDG_CONFIG_HOME", home_folder() + "/.config")};
  const char* listed = std::getenv("XDG_CONFIG_DIRS");
  std::string dirs = listed != nullptr && listed[0] != '\0' ? listed : "/etc/xdg";
  // XDG_CONFIG_DIRS is a list; its relative entries are ignored.
  for (std::size_t from = 0; from <= dirs.size();) {
    // The last entry has no colon and runs to the end: for "/a:/b" `colon` is 2, then 5, and
    // `from` becomes 3, then 6, which ends the loop.
    std::size_t colon = std::min(dirs.find(':', from), dirs.size());
    std::string dir = dirs.substr(from, colon - from);
    if (!dir.empty() && dir[0] == '/') folders.push_back(dir);
    from = colon + 1;
  }
  for (const std::string& folder : folders)
    if (std::string path = folder + "/kalvo/class.txt"; exists(path)) return path;
  return {};
}

bool names_to_choose_from(ClassChoice& c, std::vector<std::string>& names,
                          std::vector<std::string>& notes, std::string& error) {
  names.clear();
  // Taken before the search can fill c.list; afterwards a named list and a found one look the
  // same.
  const bool given = !c.list.empty();
  if (!given && !c.headless && !c.settled) c.list = find_class_list();
  if (c.list.empty()) return true;
  if (!read_class_list(c.list, names, notes, error)) return false;
  // An empty list of one's own sets the computer's list aside; one named on
  // the command line is a mistake.
  if (given && names.empty()) {
    error = message(_("the class list %s holds no name"), c.list.c_str());
    return false;
  }
  // A settled run without a given list returned above, so this is a --class file: checked like any
  // other, its names then dropped.
  if (c.settled) names.clear();
  return true;
}

}  // namespace platform
