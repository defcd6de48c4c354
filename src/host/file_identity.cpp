// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/file_identity.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

namespace platform {

// stat() follows links, so every path to one file gives the same device and inode. The name stays
// empty, as those two suffice for a file that exists.
std::optional<FileId> existing_file(const std::string& path) {
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileId{st.st_dev, st.st_ino, {}};
}

std::string written_path(const std::string& given) {
  std::string path = given;
  // At most as many links as the system follows itself.
  for (int links = 0; links < 40; ++links) {
    std::error_code ec;
    // Also false for a missing file, so the walk ends at the name a dangling link leads to.
    if (!std::filesystem::is_symlink(path, ec)) break;
    const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
    if (ec) break;
    // A relative target counts from the link's own folder: /a/b leading to c gives /a/c.
    path = target.is_absolute() ? target.string()
                                : (std::filesystem::path(path).parent_path() / target).string();
  }
  return path;
}

std::optional<FileId> output_file(const std::string& given) {
  const std::string path = written_path(given);
  if (auto id = existing_file(path)) return id;
  struct stat st {};
  // Only a path with nothing there goes on; a device, a folder or another error gives no identity.
  if (stat(path.c_str(), &st) == 0 || errno != ENOENT) return std::nullopt;
  const std::filesystem::path p(path);
  const std::string folder = p.parent_path().empty() ? "." : p.parent_path().string();
  if (stat(folder.c_str(), &st) != 0) return std::nullopt;
  // The folder's identity with the last name makes out.png and ./out.png equal before either
  // exists.
  return FileId{st.st_dev, st.st_ino, p.filename().string()};
}

std::optional<Clash> first_clash(const std::vector<NamedFile>& inputs,
                                 const std::vector<NamedFile>& outputs) {
  // Inputs are compared before earlier outputs, so a clash with an input is the one reported. The
  // result points into both vectors, which must outlive it.
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (const NamedFile& input : inputs)
      if (input.id == outputs[i].id) return Clash{&outputs[i], &input, true};
    for (std::size_t j = 0; j < i; ++j)
      if (outputs[j].id == outputs[i].id) return Clash{&outputs[i], &outputs[j], false};
  }
  return std::nullopt;
}

}  // namespace platform
