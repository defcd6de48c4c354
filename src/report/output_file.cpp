// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/file_identity.h"
#include "host/host_file.h"
#include "host/new_file.h"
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

bool may_take_report(const std::string& given, std::string& error) {
  if (is_sink_device(given)) return true;
  const std::string path = platform::written_path(given);
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 && errno == ENOENT) return true;  // a new file
  platform::HostFile f(platform::open_for_reading(path, error));
  if (!f) return false;
  char first[256];
  std::size_t n = std::fread(first, 1, sizeof first, f.get());
  if (std::ferror(f.get())) return error = std::strerror(errno), false;
  if (is_report(std::string_view(first, n))) return true;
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

namespace {

// Each piece written to `fd` until one fails; whether all were.
bool write_pieces(int fd, const std::function<void(const Sink&)>& make, std::string& error) {
  bool ok = true;
  make([&](std::string_view piece) { ok = ok && platform::write_all(fd, piece, error); });
  return ok;
}

}  // namespace

bool write_output(const std::string& given, const std::function<void(const Sink&)>& make,
                  std::string& error) {
  if (is_sink_device(given)) {
    const int fd = open(given.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
      error = std::strerror(errno);
      return false;
    }
    const bool ok = write_pieces(fd, make, error);
    close(fd);
    return ok;
  }
  // Through a link, the file it names is replaced, not the link.
  const std::string path = platform::written_path(given);
  // Made without a name and put in place whole: a report killed on the way
  // leaves nothing, and the report it replaces stands until then.
  platform::NewFile file;
  int err = 0;
  if (!file.open(path, 0666, err) || !write_pieces(file.fd(), make, error) ||
      !file.place(true, err)) {
    if (error.empty()) error = std::strerror(err);
    return false;
  }
  return true;
}

}  // namespace report
