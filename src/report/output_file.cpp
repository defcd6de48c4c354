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
#include "report/workbook.h"

namespace report {
namespace {

// /dev/null and /dev/full: a device one may write a report into, to test.
bool is_sink_device(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && platform::is_null_or_full(st);
}

}  // namespace

bool may_take_report(const std::string& path, std::string& error) {
  if (is_sink_device(path)) return true;
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 && errno == ENOENT) return true;  // a new file
  platform::HostFile f(platform::open_for_reading(path, error));
  if (!f) return false;
  char first[256];
  std::size_t n = std::fread(first, 1, sizeof first, f.get());
  if (std::ferror(f.get())) return error = std::strerror(errno), false;
  if (n == 0 || is_report(std::string_view(first, n))) return true;
  // A workbook says it is ours at its end.
  char last[128];
  std::size_t m = 0;
  if (std::fseek(f.get(), -static_cast<long>(sizeof last), SEEK_END) == 0 ||
      std::fseek(f.get(), 0, SEEK_SET) == 0)
    m = std::fread(last, 1, sizeof last, f.get());
  if (is_report_workbook(std::string_view(last, m))) return true;
  error = N_("holds something other than a report of KALVO; it is left as it was");
  return false;
}

bool write_output(const std::string& given, const std::string& text, std::string& error) {
  if (is_sink_device(given)) {
    const int fd = open(given.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
      error = std::strerror(errno);
      return false;
    }
    const bool ok = platform::write_all(fd, text, error);
    close(fd);
    return ok;
  }
  // Through a link, the file it names is replaced, not the link.
  std::error_code ec;
  std::string path = given;
  if (std::filesystem::is_symlink(given, ec)) {
    auto target = std::filesystem::canonical(given, ec);
    if (!ec) path = target.string();
  }
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  const mode_t mask = umask(0);
  umask(mask);
  bool ok = platform::write_all(fd, text, error);
  if (ok && (fchmod(fd, 0666 & ~mask) != 0 || fsync(fd) != 0)) {
    error = std::strerror(errno);
    ok = false;
  }
  if (close(fd) != 0 && ok) {
    error = std::strerror(errno);
    ok = false;
  }
  if (ok && rename(temp.c_str(), path.c_str()) != 0) {
    error = std::strerror(errno);
    ok = false;
  }
  if (!ok) unlink(temp.c_str());
  return ok;
}

}  // namespace report
