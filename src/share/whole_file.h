// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Small files the share keeps for itself, read and written whole.
#pragma once

#include <string>

namespace share {

// The file's bytes; empty when it cannot be read.
std::string read_whole(const std::string& path);
// Written under another name, then renamed: a crash leaves the old file or
// the new one, never half of one. The file is the user's alone. `durable`:
// flushed to the disk first (a copy that can be fetched again need not be).
bool write_whole(const std::string& path, const std::string& text, bool durable = true);

}  // namespace share
