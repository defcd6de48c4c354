// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The address of a class folder on the school's WebDAV server. Passwords
// cross the network with it, so it must be https, except on this machine
// itself (localhost), where nothing crosses a network.
#pragma once

#include <optional>
#include <string>

namespace share {

struct Address {
  std::string folder;  // the whole address, ending in '/'
  std::string origin;  // scheme, host and port: "https://host:443"
};

// The address, or nothing with why in `why` (to print after "--share URL: ").
std::optional<Address> parse_address(const std::string& url, std::string& why);

// Whether `text` looks like an address rather than a file name.
bool looks_like_address(const std::string& text);

// A path segment written as a URL takes it: bytes other than the unreserved
// ones (letters, digits, "-._~") become %HH.
std::string url_segment(const std::string& text);
// %HH back to bytes.
std::string url_decoded(const std::string& text);

}  // namespace share
