// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/messages.h"

namespace platform {

HostFile open_for_reading(const std::string& path, std::string& error) {
  auto fail = [&](int err) {
    error = err == EINVAL ? _("not a regular file") : std::strerror(err);
    return nullptr;
  };
  // Without O_NONBLOCK a FIFO would wait here for a writer, for ever.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(errno);
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    close(fd);
    return fail(err);
  }
  // A regular file never blocks; reads go on as usual.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  HostFile f(fdopen(fd, "rb"));
  if (f == nullptr) {
    const int err = errno;
    close(fd);
    return fail(err);
  }
  return f;
}

bool write_all(int fd, std::string_view text, std::string& error) {
  for (std::size_t at = 0; at < text.size();) {
    const ssize_t n = write(fd, text.data() + at, text.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = std::strerror(n < 0 ? errno : ENOSPC);
      return false;
    }
    at += static_cast<std::size_t>(n);
  }
  return true;
}

bool is_null_or_full(const struct stat& st) {
  if (!S_ISCHR(st.st_mode)) return false;
  for (const char* device : {"/dev/null", "/dev/full"}) {
    struct stat d {};
    if (stat(device, &d) == 0 && S_ISCHR(d.st_mode) && d.st_rdev == st.st_rdev) return true;
  }
  return false;
}

HostFile open_for_writing(const std::string& path, std::string& error) {
  auto fail = [&](int err) {
    error = std::strerror(err);
    return nullptr;
  };
  // Without O_NONBLOCK a FIFO would wait here for a reader, for ever; one
  // without a reader fails with ENXIO.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return fail(errno == ENXIO ? EINVAL : errno);
  struct stat st {};
  int err = 0;
  if (fstat(fd, &st) != 0 || (S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0))
    err = errno;
  else if (!S_ISREG(st.st_mode) && !is_null_or_full(st))
    err = EINVAL;
  if (err != 0) {
    close(fd);
    return fail(err);
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  HostFile f(fdopen(fd, "wb"));
  if (f == nullptr) {
    err = errno;
    close(fd);
    return fail(err);
  }
  return f;
}

}  // namespace platform
