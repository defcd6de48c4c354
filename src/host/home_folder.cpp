// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/home_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

// An empty HOME counts as unset. The returned string is a copy, since getpwuid() keeps its entry
// in storage later calls may overwrite.
std::string home_folder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    const passwd* pw = ::getpwuid(::geteuid());
    home = pw != nullptr ? pw->pw_dir : "/";
  }
  return home;
}

}  // namespace platform
