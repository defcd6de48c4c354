// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/data_folder.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "host/messages.h"
#include "host/printable.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// Reading lists the folder and execute permission lets files in it be opened, so both are asked
// for; errors count as not readable.
bool readable_folder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec) && ::access(path.c_str(), R_OK | X_OK) == 0;
}

}  // namespace

std::string find_data_folder(const std::string& given, const std::vector<DataPlace>& places,
                             std::vector<std::string>& tried) {
  // Cleared here because first_readable_folder() only appends, so the list tells of this search
  // alone.
  tried.clear();
  // A folder named by the user is taken unchecked, and no other place is tried in its stead.
  if (!given.empty()) return given;
  std::error_code ec;
  if (fs::exists("pc1.dat", ec)) return ".";
  tried.push_back(". (the current directory, which holds no pc1.dat)");
  return first_readable_folder(places, tried);
}

std::string first_readable_folder(const std::vector<DataPlace>& places,
                                  std::vector<std::string>& tried) {
  std::error_code ec;
  fs::path exe_dir;
  // If the link cannot be read, exe_dir stays empty and the places beside the executable are
  // skipped without being listed.
  auto exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) exe_dir = exe.parent_path();
  for (const DataPlace& place : places) {
    std::string path = place.path;
    if (place.beside_executable) {
      if (exe_dir.empty()) continue;  // no way to know where the program is
      // Normalised because the test for repeats compares text: /usr/bin with ../share/kalvo
      // becomes /usr/share/kalvo, equal to the same folder given as an absolute path.
      path = (exe_dir / place.path).lexically_normal().string();
    }
    // An installed program's own folder and its configured prefix are often one.
    if (std::find(tried.begin(), tried.end(), path) != tried.end()) continue;
    if (readable_folder(path)) return path;
    tried.push_back(path);
  }
  return {};
}

std::string no_data_folder_message(const std::vector<std::string>& tried) {
  std::string text =
      _("found no folder with the program's pictures and spoken words; looked in:\n");
  // Escaped, so a control character in a path cannot act on the terminal.
  for (const std::string& t : tried) text += "  " + printable(t) + "\n";
  text += _("Install KALVO again, or name the folder with --data DIR.\n");
  return text;
}

}  // namespace platform
