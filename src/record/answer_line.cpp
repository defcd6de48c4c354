// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/answer_line.h"

#include <array>
#include <cstdio>
#include <utility>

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

// The line's ten fields where they lie, in one pass that also finds a raw
// control byte (the recorder writes every one but the tab escaped): false
// when there is one, or more or fewer fields.
bool split_fields(std::string_view line, std::array<std::string_view, 10>& fields) {
  std::size_t n = 0, from = 0;
  const char* p = line.data();
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(p[i]);
    if (c >= 0x20 && c != 0x7F) continue;
    if (c != '\t' || n + 1 == fields.size()) return false;
    fields[n++] = std::string_view(p + from, i - from);
    from = i + 1;
  }
  if (n + 1 != fields.size()) return false;
  fields[n] = std::string_view(p + from, line.size() - from);
  return true;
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

// Seconds as format_line() writes them, and nothing else: whole seconds
// without a sign, blank or leading zero, a point and one tenth, at most a
// day ("0.0" to "86400.0"). A number written any other way (" 5", "+5",
// "4.", "1e2", "0x10") or cut short ("0.") is no line of this program's.
std::optional<double> seconds_of(std::string_view s) {
  const std::size_t point = s.size() - 2;
  if (s.size() < 3 || s[point] != '.' || s[point + 1] < '0' || s[point + 1] > '9' || point > 5 ||
      !all_digits(s, 0, point) || (s[0] == '0' && point > 1))
    return std::nullopt;
  const long tenths = 10L * number(s, 0, point) + (s[point + 1] - '0');
  if (tenths > 10L * kLongestSeconds) return std::nullopt;
  return static_cast<double>(tenths) / 10;
}

// The result as format_line() writes it.
std::optional<Result> result_of(std::string_view s) {
  if (s.empty()) return std::nullopt;
  const auto [word, kind] = s[0] == 'r'   ? std::pair("right", Result::kRight)
                            : s[0] == 'w' ? std::pair("wrong", Result::kWrong)
                            : s[0] == 's' ? std::pair("score", Result::kScore)
                                          : std::pair("left", Result::kLeft);
  if (s != word) return std::nullopt;
  return kind;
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
  // A question left on the screen for more than a day is written as a day.
  const double s = a.seconds > kLongestSeconds ? kLongestSeconds : a.seconds > 0 ? a.seconds : 0;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", s);
  std::string line;
  for (const std::string* f : {&a.date, &a.time, &a.child, &a.activity, &a.item, &a.exercise,
                               &a.expected, &a.typed, &a.result}) {
    line += *f;
    line += '\t';
  }
  return line + seconds + "\n";
}

std::optional<AnswerView> parse_line_in_place(std::string_view line) {
  std::array<std::string_view, 10> f;
  if (!split_fields(line, f) || !is_time(f[1])) return std::nullopt;
  const auto day = day_number(f[0]);
  const auto kind = result_of(f[8]);
  if (!day || !kind) return std::nullopt;
  const auto seconds = seconds_of(f[9]);
  if (!seconds) return std::nullopt;
  return AnswerView{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], *kind, *seconds, *day};
}

std::optional<Answer> parse_line(std::string_view line) {
  auto v = parse_line_in_place(line);
  if (!v) return std::nullopt;
  Answer a;
  a.date = v->date;
  a.time = v->time;
  a.child = v->child;
  a.activity = v->activity;
  a.item = v->item;
  a.exercise = v->exercise;
  a.expected = v->expected;
  a.typed = v->typed;
  a.result = v->result;
  a.seconds = v->seconds;
  return a;
}

}  // namespace platform::record
