// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/printable.h"

#include <cstdio>
#include <vector>

namespace platform {
namespace {

// C0 and C1 controls and DEL, line and paragraph separators, and the marks,
// embeddings, overrides and isolates that turn the direction of a line.
bool acts_on_terminal(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string printable(std::string_view text) {
  return printable_message(text, false);
}

std::string printable_message(std::string_view text, bool keep_isolates) {
  // The isolates that pair up, each opening with the closing after it.
  std::vector<bool> kept(text.size(), false);
  if (keep_isolates) {
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < text.size();) {
      const std::size_t at = i;
      const std::optional<char32_t> c = decode_utf8(text, i);
      if (!c) {
        ++i;
      } else if (*c >= 0x2066 && *c <= 0x2068) {
        open.push_back(at);
      } else if (*c == 0x2069 && !open.empty()) {
        kept[open.back()] = kept[at] = true;
        open.pop_back();
      }
    }
  }
  std::string out;
  out.reserve(text.size());
  char escape[12];
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t from = i;
    const std::optional<char32_t> c = decode_utf8(text, i);
    if (!c) {
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[i++]));
      out += escape;
    } else if (*c == '\\') {
      out += "\\\\";
    } else if (acts_on_terminal(*c) && !kept[from]) {
      std::snprintf(escape, sizeof escape, *c < 0x80 ? "\\x%02X" : "\\u%04X",
                    static_cast<unsigned>(*c));
      out += escape;
    } else {
      out.append(text.substr(from, i - from));
    }
  }
  return out;
}

}  // namespace platform
