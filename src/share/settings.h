// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where and as whom the records go: the class folder's address, the user
// and password, and this device's name. The desktop keeps them in
// $XDG_CONFIG_HOME/kalvo/share, a file only its owner may read, of lines
// "address = URL", "user = NAME", "password = SECRET", "device = NAME".
#pragma once

#include <optional>
#include <string>

#include "share/address.h"

namespace share {

struct Settings {
  Address address;
  std::string user, password;  // both empty: a server that asks for none
  std::string device;          // empty: the name this device made itself
};

// $XDG_CONFIG_HOME/kalvo/share, else ~/.config/kalvo/share.
std::string share_file_path();

struct ShareFile {
  std::string address, user, password, device;  // as written
  bool exists = false;
};
// Reads the file; false with why when it is unfit (readable by others,
// not a regular file, an unknown line). A missing file is no error.
bool read_share_file(const std::string& path, ShareFile& out, std::string& why);

// The settings of a run: --share URL (may be empty) over the file's
// address; the file's user and password go with any address on the same
// server. Nothing (and no why) when no share is set.
std::optional<Settings> settings_for(const std::string& share_option, std::string& why);

// The settings to read `url` with (the file's user and password when the
// file names the same server).
std::optional<Settings> settings_to_read(const std::string& url, std::string& why);

}  // namespace share
