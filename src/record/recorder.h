// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the record of answers: stamps each answer with the date, the time
// and the seconds since its question was put, and appends it as one line.
// Nothing it meets stops the program: a record that cannot be had is
// reported once on standard error and dropped, and a fault writing it is
// reported once and tried again at each next answer (recorder.cpp says
// which is which).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::record {

// The moment of a question or an answer, as the run tells it: microseconds
// of program time counted from the midnight before the run began (the time
// of day at the start plus the program time since). The seconds an answer
// took are the difference of two moments.
using Moment = std::int64_t;

// Appends to `path` (made with its header when missing). `program_time`:
// the date and time are the moment's own (day 0 is 1980-01-01), as in a
// headless run; else the wall clock's.
void keep_in_file(const std::string& child, const std::string& path, bool program_time);
// Whether the record may be appended to `path`: false with `error` when its
// first line is not the record's (an empty or missing file may become one).
bool may_append(const std::string& path, std::string& error);
// In a browser page: hands each line to the page, which keeps it.
void keep_in_page(const std::string& child);
// Nothing is kept (the default).
void keep_nothing();
// A run with a person at the keyboard: in a browser page the page keeps the
// record, elsewhere the child's file in the state folder.
void keep_by_default(const std::string& child);

// The folder of the records: $XDG_STATE_HOME/kalvo, else ~/.local/state/kalvo.
std::string state_folder();
// The login name, for a run without --child ("child" if none is known).
std::string login_name();

// The question is on the screen (or its answer field has opened): the
// seconds of the next answer count from `at`. Each answer starts the count
// anew, for a question asked again.
void question_put(Moment at);

struct Judged {
  std::string_view activity, item, exercise, expected;
  std::string_view typed;   // the program's own bytes, as typed
  std::string_view result;  // "right", "wrong" or "score"
};
void answer_judged(Moment at, const Judged& judged);
// The child left the activity (Escape where it goes back to the menu): when
// the last answer was left empty and no question came since, that answer
// was the way out, and a line of its own (result "left") says so.
void activity_left();

// Called with each line a file record keeps (newline included), on the
// program's thread; it must return at once. nullptr: none.
void on_answer_kept(void (*hook)(std::string_view line));

}  // namespace platform::record
