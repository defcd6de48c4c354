// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's look at a class folder: every device's folder in it
// (PROPFIND, one level at a time, as every WebDAV server allows), and of
// their record files only those whose ETag changed since her last look are
// fetched. The files are kept on her computer, so that a server out of
// reach still leaves the class as she last saw it.
#pragma once

#include <string>
#include <vector>

#include "share/settings.h"

namespace share {

struct Look {
  std::vector<std::string> files;  // the kept copies, to report
  long listed = 0, fetched = 0, requests = 0;
  long long bytes_down = 0;
  std::string warning;  // why the server's files may not be the latest
};

// $XDG_CACHE_HOME/kalvo/share/ADDRESS, else ~/.cache/kalvo/share/ADDRESS.
std::string cache_folder_for(const Address& address);

// Reads the class folder into its cache. False, with why, only when there
// is neither an answer nor a copy kept from an earlier look.
bool look_at_class(const Settings& settings, Look& look, std::string& why);

// Every record (*.tsv) under `folder`, in all its folders, sorted.
std::vector<std::string> records_under(const std::string& folder);

}  // namespace share
