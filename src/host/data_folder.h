// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's data files (pictures and spoken words) are.
#pragma once

#include <string>
#include <vector>

namespace platform {

// A folder the program may find its data in: an absolute path, or a path
// relative to the folder of the running executable.
struct DataPlace {
  std::string path;
  bool beside_executable = false;
};

// The data folder: `given` (--data) when not empty; else the current
// directory when it holds pc1.dat; else the first of `places` that is a
// readable folder. Returns empty when there is none; `tried` then names every
// folder looked at. A folder that is found but lacks single files is still
// the data folder: each missing file is the program's to handle.
std::string find_data_folder(const std::string& given, const std::vector<DataPlace>& places,
                             std::vector<std::string>& tried);

// The first of `places` that is a readable folder (one beside the
// executable found from it); each other one looked at is added to `tried`.
std::string first_readable_folder(const std::vector<DataPlace>& places,
                                  std::vector<std::string>& tried);

// The message for a run that found no data folder.
std::string no_data_folder_message(const std::vector<std::string>& tried);

}  // namespace platform
