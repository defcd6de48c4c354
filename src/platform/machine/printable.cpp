// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/machine/printable.h"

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

// Strict UTF-8: rejects overlong forms, surrogates and truncated sequences,
// so that a script's bytes mean one thing only.
std::optional<char32_t> decode_utf8(std::string_view s, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  if (b < 0x80) {
    ++i;
    return b;
  }
  int extra = 0;
  char32_t cp = 0;
  unsigned char lo = 0x80;
  unsigned char hi = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    extra = 1;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    extra = 2;
    cp = b & 0x0F;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    extra = 3;
    cp = b & 0x07;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return std::nullopt;
  }
  if (s.size() - i <= static_cast<std::size_t>(extra)) return std::nullopt;
  for (int k = 1; k <= extra; ++k) {
    unsigned char c = byte(i + k);
    if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return std::nullopt;
    cp = (cp << 6) | (c & 0x3F);
  }
  i += extra + 1;
  return cp;
}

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
