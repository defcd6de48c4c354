// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/machine/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

std::FILE* open_for_reading(const std::string& path, std::string* why) {
  auto fail = [&](int err, const char* reason) -> std::FILE* {
    if (why != nullptr) *why = reason != nullptr ? reason : std::strerror(err);
    errno = err;
    return nullptr;
  };
  // Without O_NONBLOCK a FIFO would wait here for a writer, for ever.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(errno, nullptr);
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    close(fd);
    return fail(err, err == EISDIR ? nullptr : "not a regular file");
  }
  // A regular file never blocks; reads go on as usual.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = fdopen(fd, "rb");
  if (f == nullptr) {
    const int err = errno;
    close(fd);
    return fail(err, nullptr);
  }
  return f;
}

}  // namespace platform
