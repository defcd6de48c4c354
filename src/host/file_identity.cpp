// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/file_identity.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

namespace platform {

std::optional<FileId> existing_file(const std::string& path) {
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileId{st.st_dev, st.st_ino, {}};
}

std::optional<FileId> output_file(const std::string& path) {
  if (auto id = existing_file(path)) return id;
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 || errno != ENOENT) return std::nullopt;
  const std::filesystem::path p(path);
  const std::string folder = p.parent_path().empty() ? "." : p.parent_path().string();
  if (stat(folder.c_str(), &st) != 0) return std::nullopt;
  return FileId{st.st_dev, st.st_ino, p.filename().string()};
}

std::optional<Clash> first_clash(const std::vector<NamedFile>& inputs,
                                 const std::vector<NamedFile>& outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (const NamedFile& input : inputs)
      if (input.id == outputs[i].id) return Clash{&outputs[i], &input, true};
    for (std::size_t j = 0; j < i; ++j)
      if (outputs[j].id == outputs[i].id) return Clash{&outputs[i], &outputs[j], false};
  }
  return std::nullopt;
}

}  // namespace platform
