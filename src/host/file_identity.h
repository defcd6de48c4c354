// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Files compared as files: another path or a link to the same one counts,
// so that no output of a run or a report writes over what it reads, nor two
// outputs into one file.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A file as the system knows it; one not there yet is known by its folder
// and its name.
struct FileId {
  dev_t dev{};
  ino_t ino{};
  std::string name;
  bool operator==(const FileId&) const = default;
};

// The regular file at `path`; nothing for a missing one, a folder or a device.
std::optional<FileId> existing_file(const std::string& path);
// The path an output named `path` writes: through links, even one to a
// file not there yet, the name they lead to.
std::string written_path(const std::string& path);
// The file an output at `path` writes: a regular file there, or the one a
// new file would be. Only a regular file can be overwritten: a device such
// as /dev/null may take every output at once. A path that cannot be looked
// at is left to fail when it is written.
std::optional<FileId> output_file(const std::string& path);

// A file and how a message names it.
struct NamedFile {
  std::string what;
  FileId id;
};

struct Clash {
  const NamedFile* output;
  const NamedFile* with;  // an input, or an earlier output
  bool with_input;
};

// The first output that is one of the inputs or an earlier output.
std::optional<Clash> first_clash(const std::vector<NamedFile>& inputs,
                                 const std::vector<NamedFile>& outputs);

}  // namespace platform
