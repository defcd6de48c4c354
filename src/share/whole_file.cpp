// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "share/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace share {

// A missing file and an empty one both give an empty string, so a caller that finds nothing cannot
// tell which it was.
std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool write_whole(const std::string& path, const std::string& text, bool durable) {
  std::string tmp = path + ".new";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
            (!durable || ::fsync(fd) == 0);
  ::close(fd);
  // After a short write or a failed flush the rename is skipped, so `path` keeps its old content.
  return ok && std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace share
