// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "share/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "host/home_folder.h"
#include "host/messages.h"
#include "host/printable.h"
#include "record/recorder.h"

namespace share {

using platform::_;
using platform::message;
using platform::printable;

namespace {

// The \r is among the blanks so that a file with Windows line ends reads the same.
std::string trimmed(std::string s) {
  const char* blanks = " \t\r";
  s.erase(0, s.find_first_not_of(blanks));
  s.erase(s.find_last_not_of(blanks) + 1);
  return s;
}

// The file's user and password go with an address on the server it names.
std::optional<Settings> with_file(const std::string& url, const ShareFile& f, std::string& why) {
  // The device is taken from the file whatever the address; the user and password only when the
  // file names no address or one of the same origin. Otherwise both stay empty, so a password is
  // not sent to a server it was not written for.
  auto address = parse_address(url, why);
  if (!address) return why = message("%s: %s", printable(url).c_str(), why.c_str()), std::nullopt;
  Settings s{*address, "", "", f.device};
  std::string ignored;
  auto own = parse_address(f.address, ignored);
  if (f.address.empty() || (own && own->origin == address->origin)) {
    s.user = f.user;
    s.password = f.password;
  }
  return s;
}

}  // namespace

// A relative XDG_CONFIG_HOME is ignored, as the XDG rules ask.
std::string share_file_path() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/kalvo/share";
  return platform::home_folder() + "/.config/kalvo/share";
}

// A missing file is no error: the result is true, with exists false and the fields empty.
bool read_share_file(const std::string& path, ShareFile& out, std::string& why) {
  out = ShareFile{};
  // O_NOFOLLOW refuses a symbolic link as the last part of the path, and O_NONBLOCK keeps a named
  // pipe from blocking the open. The checks below use the descriptor, so they hold for the very
  // file that is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return true;
    why = std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = _("not a regular file");
    return false;
  }
  // It holds a password: nobody but its owner may read it (or change it).
  if (st.st_uid != ::geteuid() || (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    ::close(fd);
    why = _("others may read it; it holds a password, so only its owner may (chmod 600)");
    return false;
  }
  std::string text;
  char buf[4096];
  // Nothing more is appended once 65536 bytes are held, which bounds the memory a wrong file can
  // take.
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0 && text.size() < (1 << 16);)
    text.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  out.exists = true;
  std::istringstream lines(text);
  std::string line;
  // Blank and comment lines count too, so the number in the message is the one an editor shows.
  for (int number = 1; std::getline(lines, line); ++number) {
    line = trimmed(line);
    if (line.empty() || line[0] == '#') continue;
    // Splits at the first =, so a value may hold more of them: password = a=b gives a=b. With no =
    // the whole line is the key and the value is empty. A key given twice keeps its last value.
    std::size_t eq = line.find('=');
    std::string key = trimmed(line.substr(0, eq));
    std::string value = eq == std::string::npos ? "" : trimmed(line.substr(eq + 1));
    if (key == "address")
      out.address = value;
    else if (key == "user")
      out.user = value;
    else if (key == "password")
      out.password = value;
    else if (key == "device")
      out.device = value;
    else {
      why = message(_("line %d: want address, user, password or device = VALUE"), number);
      return false;
    }
  }
  return true;
}

// An empty result has two meanings: with why set, something failed; with why left as it was, no
// share is configured. The caller should pass why empty to tell them apart.
std::optional<Settings> settings_for(const std::string& share_option, std::string& why) {
  ShareFile f;
  const std::string path = share_file_path();
  if (!read_share_file(path, f, why)) {
    why = message(_("the share file %s: %s"), printable(path).c_str(), why.c_str());
    return std::nullopt;
  }
  const std::string url = share_option.empty() ? f.address : share_option;
  if (url.empty()) return std::nullopt;
  auto s = with_file(url, f, why);
  // The file is named only when the address came from it; a bad address in the option is reported
  // by itself.
  if (!s && share_option.empty())
    why = message(_("the share file %s: %s"), printable(path).c_str(), why.c_str());
  return s;
}

// Unlike settings_for(), this goes on when the share file cannot be used: the fields are cleared,
// and the folder is tried without a user or password.
std::optional<Settings> settings_to_read(const std::string& url, std::string& why) {
  ShareFile f;
  std::string unfit;
  // A file that others may read is not used, but the folder may need none.
  if (!read_share_file(share_file_path(), f, unfit)) f = ShareFile{};
  return with_file(url, f, why);
}

}  // namespace share
