// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/answer_line.h"

#include <cstdio>
#include <cstdlib>

#include "host/printable.h"

namespace platform::record {
namespace {

void append_hex(std::string& out, unsigned char b) {
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02X", b);
  out += hex;
}

// Escapes the ASCII controls and the backslash; `high` decides the rest.
template <typename High>
std::string escape_with(std::string_view text, High high) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (c == '\\')
      out += "\\\\";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (b < 0x20 || b == 0x7F)
      append_hex(out, b);
    else if (b >= 0x80)
      high(out, b);
    else
      out += c;
  }
  return out;
}

std::vector<std::string_view> split_tabs(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t from = 0;;) {
    auto tab = line.find('\t', from);
    fields.push_back(line.substr(from, tab - from));
    if (tab == std::string_view::npos) return fields;
    from = tab + 1;
  }
}

bool all_digits(std::string_view s, std::size_t at, std::size_t n) {
  for (std::size_t i = at; i < at + n; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

int number(std::string_view s, std::size_t at, std::size_t n) {
  int v = 0;
  for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (s[i] - '0');
  return v;
}

// A day that exists: no 2026-02-30, no month 13.
bool is_date(std::string_view s) {
  if (!(s.size() == 10 && all_digits(s, 0, 4) && s[4] == '-' && all_digits(s, 5, 2) &&
        s[7] == '-' && all_digits(s, 8, 2)))
    return false;
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int y = number(s, 0, 4), m = number(s, 5, 2), d = number(s, 8, 2);
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return y >= 1 && m >= 1 && m <= 12 && d >= 1 && d <= kDays[m - 1] && (m != 2 || d <= 28 || leap);
}

bool is_time(std::string_view s) {
  return s.size() == 8 && all_digits(s, 0, 2) && s[2] == ':' && all_digits(s, 3, 2) &&
         s[5] == ':' && all_digits(s, 6, 2) && number(s, 0, 2) < 24 && number(s, 3, 2) < 60 &&
         number(s, 6, 2) < 61;
}

}  // namespace

std::string escape(std::string_view text) {
  return escape_with(text, [](std::string& out, unsigned char b) { out += static_cast<char>(b); });
}

std::string escape_cp862(std::string_view bytes) {
  return escape_with(bytes, [](std::string& out, unsigned char b) {
    if (b > 0x9A) return append_hex(out, b);
    unsigned cp = 0x05D0 + (b - 0x80u);  // two UTF-8 bytes
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  });
}

std::string date_text(const std::tm& tm) {
  char d[48];
  std::snprintf(d, sizeof d, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return d;
}

std::string time_text(const std::tm& tm) {
  char t[48];
  std::snprintf(t, sizeof t, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return t;
}

std::string format_line(const Answer& a) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", a.seconds);
  std::string line;
  for (const std::string* f : {&a.date, &a.time, &a.child, &a.activity, &a.item, &a.exercise,
                               &a.expected, &a.typed, &a.result}) {
    line += *f;
    line += '\t';
  }
  return line + seconds + "\n";
}

std::optional<Answer> parse_line(std::string_view line) {
  auto f = split_tabs(line);
  if (f.size() != 10 || !is_date(f[0]) || !is_time(f[1])) return std::nullopt;
  if (f[8] != "right" && f[8] != "wrong" && f[8] != "score") return std::nullopt;
  std::string seconds(f[9]);
  char* end = nullptr;
  double s = std::strtod(seconds.c_str(), &end);
  // Seconds a question waited: a finite number within one day.
  if (seconds.empty() || end != seconds.c_str() + seconds.size() || !(s >= 0 && s <= 86400))
    return std::nullopt;
  Answer a;
  a.date = f[0];
  a.time = f[1];
  a.child = f[2];
  a.activity = f[3];
  a.item = f[4];
  a.exercise = f[5];
  a.expected = f[6];
  a.typed = f[7];
  a.result = f[8];
  a.seconds = s;
  return a;
}

namespace {

void append_percent(std::string& out, std::string_view bytes) {
  for (char c : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
    out += hex;
  }
}

// Signs a shell reads as its own, or that another system refuses in a file
// name (records travel between computers), and '%', which escapes.
constexpr std::string_view kEscapedSigns = "/\\:*?\"<>|%$`'!&;()[]{}#~^";

// Characters that show nothing, or look like a space, or turn the text's
// direction: kept, they would make two names look alike or a listing lie.
struct Range {
  char32_t first, last;
};
constexpr Range kInvisible[] = {
    {0x00A0, 0x00A0}, {0x00AD, 0x00AD}, {0x034F, 0x034F},   {0x061C, 0x061C}, {0x115F, 0x1160},
    {0x1680, 0x1680}, {0x17B4, 0x17B5}, {0x180B, 0x180F},   {0x2000, 0x200F}, {0x2028, 0x202F},
    {0x205F, 0x206F}, {0x3000, 0x3000}, {0x3164, 0x3164},   {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFFF}, {0xE0000, 0xE0FFF},
};

bool kept_in_file_name(char32_t cp, bool first, bool last) {
  if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) return false;
  if (cp < 0x80) {
    const char c = static_cast<char>(cp);
    if (kEscapedSigns.find(c) != std::string_view::npos) return false;
    // No hidden file, no name an option could be taken for, no blank or
    // dot at the end that some systems drop.
    if (first && (c == '.' || c == '-' || c == ' ')) return false;
    return !(last && (c == ' ' || c == '.'));
  }
  for (const Range& r : kInvisible)
    if (cp >= r.first && cp <= r.last) return false;
  return true;
}

}  // namespace

std::string file_name_for(std::string_view child) {
  std::string name;
  for (std::size_t i = 0; i < child.size();) {
    const std::size_t at = i;
    const std::optional<char32_t> cp = decode_utf8(child, i);
    if (!cp) {  // not UTF-8: the byte alone
      append_percent(name, child.substr(i++, 1));
      continue;
    }
    const std::string_view bytes = child.substr(at, i - at);
    if (kept_in_file_name(*cp, at == 0, i == child.size()))
      name += bytes;
    else
      append_percent(name, bytes);
  }
  return name + ".tsv";
}

std::string legacy_file_name_for(std::string_view child) {
  std::string name;
  for (char c : child) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_')
      name += c;
    else
      append_percent(name, std::string_view(&c, 1));
  }
  return name + ".tsv";
}

// The page's report has no catalogue: the callers translate what this says.
constexpr const char* N_(const char* english) {
  return english;
}

std::string check_child_name(std::string_view child) {
  if (child.empty()) return N_("a child's name cannot be empty");
  if (child.size() > 64) return N_("a child's name is at most 64 bytes");
  return {};
}

}  // namespace platform::record
