// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Files of the computer the program runs on, as the platform opens them.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace platform {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using HostFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens a file for reading as DOS would: only a regular file is a file.
// Opening a directory fails (errno EISDIR) as a missing file does, and so
// does a FIFO, a device or a socket (errno EINVAL), without waiting for a
// writer. `why`, when given, gets the reason to print.
std::FILE* open_for_reading(const std::string& path, std::string* why = nullptr);

}  // namespace platform
