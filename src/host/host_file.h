// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Files of the computer the program runs on, as the platform opens them.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

struct stat;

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

// Opens an output, emptied, without waiting: a regular file (made when
// missing), or /dev/null or /dev/full, which take any output. Anything else
// (a FIFO, a socket, another device) fails with EINVAL.
std::FILE* open_for_writing(const std::string& path);
// Whether the file is the device /dev/null or /dev/full.
bool is_null_or_full(const struct stat& st);

}  // namespace platform
