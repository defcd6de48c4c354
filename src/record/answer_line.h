// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The record of answers as text: one tab-separated line an answer under a
// header that names the format.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::record {

// The file's first line; the version in it changes when the columns do.
inline constexpr std::string_view kHeader =
    "# kalvo answers, format 1\n"
    "date\ttime\tchild\tactivity\titem\texercise\texpected\ttyped\tresult\tseconds\n";
inline constexpr std::string_view kFormatLine = "# kalvo answers, format 1";
// What every format's first line starts with: a later format begins so too.
inline constexpr std::string_view kFormatPrefix = "# kalvo answers, format ";
inline constexpr std::string_view kColumnsLine =
    "date\ttime\tchild\tactivity\titem\texercise\texpected\ttyped\tresult\tseconds";

// The most seconds a line holds: a question left longer is written so.
inline constexpr long kLongestSeconds = 86400;

// One line of the record. Every field is kept escaped (see escape()), as
// it stands in the file; a report shows them as they are.
struct Answer {
  std::string date;  // YYYY-MM-DD
  std::string time;  // HH:MM:SS
  std::string child, activity, item, exercise, expected, typed;
  // "right", "wrong", "score" (the score in `typed`), or "left": the answer
  // before, left empty, ended the activity (a line readers before it skip
  // as damaged, so that none of them counts it as an answer).
  std::string result;
  double seconds = 0;
};

// A field made safe for one column: '\' becomes "\\", tab "\t", newline
// "\n", carriage return "\r", and any other control byte (and DEL) "\xHH".
// Other bytes are kept: the texts given are UTF-8.
std::string escape(std::string_view text);
// The same for text the program typed in its own code page: its Hebrew
// letters (80h..9Ah) become UTF-8, and other bytes from 80h up "\xHH".
std::string escape_cp862(std::string_view bytes);

// A broken-down time as the record writes it: "YYYY-MM-DD" and "HH:MM:SS".
std::string date_text(const std::tm& tm);
std::string time_text(const std::tm& tm);

// The line, newline included.
std::string format_line(const Answer& a);
// A line without its newline; nothing when it is not a whole answer line
// as format_line() writes it: ten fields, a real date and time, a result,
// the seconds in its own form, and no raw control byte but the tabs.
std::optional<Answer> parse_line(std::string_view line);
// The same line read where it lies, each field a view into it (as escaped),
// with its date's day number: what a reader that only counts needs,
// without a copy. By the same rules as parse_line().
enum class Result : unsigned char { kRight, kWrong, kScore, kLeft };
struct AnswerView {
  std::string_view date, time, child, activity, item, exercise, expected, typed, result;
  Result kind = Result::kRight;  // what `result` says
  double seconds = 0;
  long day = 0;  // day_number(date)
  // The date last read into this view, and its day: a reader that reads
  // its lines into one view reads each day's date once, not once a line.
  char last_date[10] = {};
  long last_day = -1;
};
std::optional<AnswerView> parse_line_in_place(std::string_view line);
// The same into `a`, for a reader of many lines: false (and `a` any way)
// when the line is none.
bool parse_line_in_place(std::string_view line, AnswerView& a);
// The answer line at the start of `bytes`, up to its newline, read so in
// the same pass that finds the newline: true with the line's `size`
// (without the newline) when it is a whole answer line; false when it is
// none or has no newline (`size` and `a` any way): read it as a line then.
bool parse_next_line(std::string_view bytes, AnswerView& a, std::size_t& size);

}  // namespace platform::record
