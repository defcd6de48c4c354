// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "share/address.h"

#include <cctype>

#include "host/messages.h"

namespace share {

using platform::_;

bool looks_like_address(const std::string& text) {
  return text.rfind("https://", 0) == 0 || text.rfind("http://", 0) == 0;
}

// Cuts the text into scheme, authority and path, checks each, then splits the authority into host
// and port. The first check that fails sets `why` and ends the work.
std::optional<Address> parse_address(const std::string& url, std::string& why) {
  std::string scheme;
  if (url.rfind("https://", 0) == 0)
    scheme = "https";
  else if (url.rfind("http://", 0) == 0)
    scheme = "http";
  else
    return why = _("not an address (want https://SERVER/FOLDER/)"), std::nullopt;
  // The 3 skips "://".
  std::string rest = url.substr(scheme.size() + 3);
  std::size_t slash = rest.find('/');
  std::string authority = rest.substr(0, slash);
  std::string path = slash == std::string::npos ? "/" : rest.substr(slash);
  // Looked for before the first slash alone, so a folder's name may hold an '@'.
  if (authority.find('@') != std::string::npos)
    return why = _("the user and password go in the share file, not in the address"), std::nullopt;
  if (path.find_first_of("?#") != std::string::npos)
    return why = _("an address of a folder has no '?' or '#'"), std::nullopt;
  for (unsigned char c : url)
    if (c <= ' ' || c >= 0x7f)
      return why = _("an address has no blanks or control characters (write them %HH)"),
             std::nullopt;
  std::string host = authority, port;
  // An IPv6 host has colons of its own, so its end is the bracket: "[::1]:8080" gives host "[::1]"
  // and port ":8080".
  if (!host.empty() && host[0] == '[') {
    std::size_t close = host.find(']');
    if (close == std::string::npos) return why = _("no server in the address"), std::nullopt;
    port = host.substr(close + 1);
    host = host.substr(0, close + 1);
  } else if (std::size_t colon = host.find(':'); colon != std::string::npos) {
    port = host.substr(colon);
    host = host.substr(0, colon);
  }
  if (host.empty()) return why = _("no server in the address"), std::nullopt;
  // The port still has its colon here; a colon with no digits after it is refused.
  if (!port.empty() && (port.size() < 2 || port[0] != ':' ||
                        port.find_first_not_of("0123456789", 1) != std::string::npos))
    return why = _("the port in the address is no number"), std::nullopt;
  // Host names ignore case, so the origin takes the lower-case form; the folder keeps the address
  // as written.
  std::string lower;
  for (char c : host) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool local = lower == "localhost" || lower == "[::1]" || lower.rfind("127.", 0) == 0;
  // The password crosses the network in plain text over http.
  if (scheme == "http" && !local)
    return why = _("the address must be https (http only on this computer, localhost)"),
           std::nullopt;
  // The path is never empty, being "/" or starting at the slash found, so back() is sound.
  if (path.back() != '/') path += '/';
  // The origin names its port even when the address does not: https with host "School" and path
  // "/a" gives an origin ending in "school:443" and a folder ending in "School/a/".
  if (port.empty()) port = scheme == "https" ? ":443" : ":80";
  return Address{scheme + "://" + authority + path, scheme + "://" + lower + port};
}

std::string url_segment(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, since a negative char would be out of range for isalnum and for the index into
  // `hex`. A '/' (0x2F) becomes "%2F", so the result stays one segment.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string url_decoded(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must be there and be hexadecimal, so stoi cannot throw; any other '%' is kept as
    // it stands.
    if (text[i] == '%' && i + 2 < text.size() &&
        std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      // With the loop's own step this passes all three characters. What was decoded is not read
      // again: "%2541" gives "%41".
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace share
