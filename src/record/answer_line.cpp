// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/answer_line.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>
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

constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;

// The high bit of each byte of `w` that is zero, and of no other (exact, as
// no sum carries from one byte into the next).
std::uint64_t zero_bytes(std::uint64_t w) {
  return ~(((w & ~kHighs) + ~kHighs) | w) & kHighs;
}

// The high bit of each byte of `w` below 20h or DEL: the bytes the recorder
// never writes raw but the tab.
std::uint64_t control_bytes(std::uint64_t w) {
  return (~(((w & ~kHighs) + kOnes * 0x60) | w) & kHighs) | zero_bytes(w ^ (kOnes * 0x7F));
}

// Where the ten fields of a line end (the tabs, then its end), in one pass
// over its bytes, eight at a time, that also finds a raw control byte (the
// recorder writes every one but the tab escaped): false when there is one,
// or more or fewer fields. The line is all of `bytes` when `whole`, else
// the bytes up to the first newline (false when there is none).
bool split_fields(std::string_view bytes, std::size_t (&ends)[10], bool whole) {
  const char* p = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t n = 0, at = 0;
  // The line ends at the first control byte that is no tab: a newline, or
  // a raw byte that makes it no answer line.
  auto tabs_then = [&](std::uint64_t control, std::uint64_t tabs) {
    const std::uint64_t other = control & ~tabs;
    if (other != 0) tabs &= (other & -other) - 1;  // the tabs before it
    for (; tabs != 0; tabs &= tabs - 1) {
      if (n + 1 == std::size(ends)) return false;
      ends[n++] = at + static_cast<std::size_t>(std::countr_zero(tabs) / 8);
    }
    return true;
  };
  for (; at + 8 <= size; at += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + at, 8);
    const std::uint64_t control = control_bytes(w);
    if (control == 0) continue;
    const std::uint64_t tabs = zero_bytes(w ^ (kOnes * '\t'));
    if (!tabs_then(control, tabs)) return false;
    if ((control & ~tabs) != 0) {
      at += static_cast<std::size_t>(std::countr_zero(control & ~tabs) / 8);
      break;
    }
  }
  if (at + 8 > size) {  // the last bytes, one at a time
    for (; at < size && p[at] != '\n'; ++at) {
      const auto c = static_cast<unsigned char>(p[at]);
      if (c == '\t') {
        if (n + 1 == std::size(ends)) return false;
        ends[n++] = at;
      } else if (c < 0x20 || c == 0x7F) {
        break;
      }
    }
  }
  ends[n] = at;
  if (n + 1 != std::size(ends)) return false;
  return at == size ? whole : p[at] == '\n' && !whole;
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
  using namespace std::literals;
  if (s.empty()) return std::nullopt;
  const auto [word, kind] = s[0] == 'r'   ? std::pair("right"sv, Result::kRight)
                            : s[0] == 'w' ? std::pair("wrong"sv, Result::kWrong)
                            : s[0] == 's' ? std::pair("score"sv, Result::kScore)
                                          : std::pair("left"sv, Result::kLeft);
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

namespace {

// Whether `date` holds the ten bytes of `kept`: two loads a side, not a
// call to compare bytes (which the page's C library compares one at a time).
bool same_date(std::string_view date, const char (&kept)[10]) {
  if (date.size() != sizeof kept) return false;
  std::uint64_t a, b;
  std::uint16_t c, d;
  std::memcpy(&a, date.data(), 8);
  std::memcpy(&b, kept, 8);
  std::memcpy(&c, date.data() + 8, 2);
  std::memcpy(&d, kept + 8, 2);
  return a == b && c == d;
}

// The fields of `line`, split at `ends`, read into `a`.
bool read_fields(std::string_view line, const std::size_t (&ends)[10], AnswerView& a) {
  std::string_view* fields[] = {&a.date,     &a.time,     &a.child, &a.activity, &a.item,
                                &a.exercise, &a.expected, &a.typed, &a.result};
  std::string_view seconds;
  for (std::size_t i = 0, from = 0; i < std::size(ends); from = ends[i++] + 1)
    *(i < std::size(fields) ? fields[i] : &seconds) = line.substr(from, ends[i] - from);
  if (!is_time(a.time)) return false;
  if (a.last_day < 0 || !same_date(a.date, a.last_date)) {
    const auto day = day_number(a.date);
    if (!day || *day < 0) {
      a.last_day = -1;
      if (!day) return false;
    } else {
      std::memcpy(a.last_date, a.date.data(), sizeof a.last_date);
      a.last_day = *day;
    }
    a.day = *day;
  } else {
    a.day = a.last_day;
  }
  const auto kind = result_of(a.result);
  const auto tenths = seconds_of(seconds);
  if (!kind || !tenths) return false;
  a.kind = *kind;
  a.seconds = *tenths;
  return true;
}

}  // namespace

bool parse_line_in_place(std::string_view line, AnswerView& a) {
  std::size_t ends[10];
  return split_fields(line, ends, true) && read_fields(line, ends, a);
}

bool parse_next_line(std::string_view bytes, AnswerView& a, std::size_t& size) {
  std::size_t ends[10];
  if (!split_fields(bytes, ends, false)) return false;
  size = ends[9];
  return read_fields(bytes.substr(0, size), ends, a);
}

std::optional<AnswerView> parse_line_in_place(std::string_view line) {
  AnswerView a;
  if (!parse_line_in_place(line, a)) return std::nullopt;
  return a;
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
