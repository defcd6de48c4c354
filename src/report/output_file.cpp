// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "host/host_file.h"
#include "report/report.h"
#include "report/words.h"

namespace report {
namespace {

// /dev/null and /dev/full: a device one may write a report into, to test.
bool is_sink_device(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && platform::is_null_or_full(st);
}

bool write_all(int fd, const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    ssize_t n = write(fd, text.data() + at, text.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string refuse_output(const std::string& path) {
  if (is_sink_device(path)) return {};
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 && errno == ENOENT) return {};  // a new file
  std::string why;
  platform::HostFile f(platform::open_for_reading(path, &why));
  if (!f) return why;
  char first[256];
  std::size_t n = std::fread(first, 1, sizeof first, f.get());
  if (std::ferror(f.get())) return std::strerror(errno);
  if (n == 0 || is_report(std::string_view(first, n))) return {};
  return std::string(N_("holds something other than a report of KALVO; it is left as it was"));
}

std::string write_output(const std::string& given, const std::string& text) {
  if (is_sink_device(given)) {
    int fd = open(given.c_str(), O_WRONLY | O_CLOEXEC);
    bool ok = fd >= 0 && write_all(fd, text);
    int err = errno;
    if (fd >= 0) close(fd);
    return ok ? std::string() : std::strerror(err);
  }
  // Through a link, the file it names is replaced, not the link.
  std::error_code ec;
  std::string path = given;
  if (std::filesystem::is_symlink(given, ec)) {
    auto target = std::filesystem::canonical(given, ec);
    if (!ec) path = target.string();
  }
  std::string temp = path + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return std::strerror(errno);
  mode_t mask = umask(0);
  umask(mask);
  bool ok = fchmod(fd, 0666 & ~mask) == 0 && write_all(fd, text) && fsync(fd) == 0;
  int err = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) unlink(temp.c_str());
  return ok ? std::string() : std::strerror(err);
}

}  // namespace report
