// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/answer_line.h"

#include <cstdio>
#include <cstdlib>

#include "host/cp862.h"
#include "host/utf8.h"
#include "record/days.h"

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
    if (b > cp862::kLastLetter) return append_hex(out, b);
    append_utf8(out, cp862::letter_of(b));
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
  if (f.size() != 10 || !day_number(f[0]) || !is_time(f[1])) return std::nullopt;
  if (f[8] != "right" && f[8] != "wrong" && f[8] != "score" && f[8] != "left") return std::nullopt;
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

}  // namespace platform::record
