// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The record of answers as text: one tab-separated line an answer under a
// header that names the format, and the file name a child's record gets.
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
inline constexpr std::string_view kColumnsLine =
    "date\ttime\tchild\tactivity\titem\texercise\texpected\ttyped\tresult\tseconds";

// One line of the record. Every field is kept escaped (see escape()), as
// it stands in the file; a report shows them as they are.
struct Answer {
  std::string date;  // YYYY-MM-DD
  std::string time;  // HH:MM:SS
  std::string child, activity, item, exercise, expected, typed;
  std::string result;  // "right", "wrong", or "score" (the score in `typed`)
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
// A line without its newline; nothing when it is not a whole answer line.
std::optional<Answer> parse_line(std::string_view line);

// A child's name as a file name, "NAME.tsv", readable in any script:
// letters, digits, marks and inner blanks stay; what a file system or a
// shell cannot take is written %HH (each byte of it): '/', '\\', the signs
// a shell reads as its own, '%', control and invisible characters, bytes
// that are not UTF-8, and a leading dot, dash or blank, a trailing blank or
// dot. No name reaches another folder, hides the file or looks like another.
std::string file_name_for(std::string_view child);
// The name earlier versions gave the file: every byte but the ASCII letters,
// digits, '-' and '_' written %HH.
std::string legacy_file_name_for(std::string_view child);

// What a child's name may be: 1 to 64 bytes. Empty when it is fine, else why.
std::string check_child_name(std::string_view child);

}  // namespace platform::record
