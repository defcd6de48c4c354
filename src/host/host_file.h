// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Files of the computer the program runs on, as the platform opens them.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

struct stat;

namespace platform {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using HostFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens a file for reading as DOS would: only a regular file is a file.
// Opening a directory fails as a missing file does, and so does a FIFO, a
// device or a socket ("not a regular file"), without waiting for a writer.
// Null, with the reason in `error`, when it cannot be opened.
HostFile open_for_reading(const std::string& path, std::string& error);

// Opens an output, emptied, without waiting: a regular file (made when
// missing), or /dev/null or /dev/full, which take any output. Anything else
// (a FIFO, a socket, another device) is refused. Null, with the reason in
// `error`, when it cannot be opened.
HostFile open_for_writing(const std::string& path, std::string& error);
// Writes the whole text to `fd`, however many writes it takes (a write cut
// short or interrupted goes on where it stopped). False with `error` (the
// system's reason) when a write fails.
bool write_all(int fd, std::string_view text, std::string& error);

// Whether the file is the device /dev/null or /dev/full.
bool is_null_or_full(const struct stat& st);

}  // namespace platform
