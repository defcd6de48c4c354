// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the record of answers: stamps each answer with the date, the time
// and the seconds since its question was put, and appends it as one line.
// Nothing it meets stops the program: a record that cannot be kept is
// reported once on standard error and dropped.
#pragma once

#include <string>
#include <string_view>

#include "platform/mixer/audio.h"

namespace platform::record {

// Appends to `path` (made with its header when missing). `program_time`:
// the date and time come from program time (from 1980-01-01 at the
// time of day at the start), as in a headless run; else from the wall clock.
void keep_in_file(const std::string& child, const std::string& path, bool program_time);
// Why the existing file `path` must not be appended to, or empty: its first
// line is not the record's (an empty or missing file may become one).
std::string not_a_record(const std::string& path);
// In a browser page: hands each line to the page, which keeps it.
void keep_in_page(const std::string& child);
// Nothing is kept (the default).
void keep_nothing();
// A run with a person at the keyboard: in a browser page the page keeps the
// record, elsewhere the child's file in the state folder.
void keep_by_default(const std::string& child);

// The folder of the records: $XDG_STATE_HOME/kalvo, else ~/.local/state/kalvo.
std::string state_folder();
// $HOME, else the home the user database names.
std::string home_folder();
// The login name, for a run without --child ("child" if none is known).
std::string login_name();

// The question is on the screen (or its answer field has opened): the
// seconds of the next answer count from `now`. Each answer starts the count
// anew, for a question asked again.
void question_put(Micros now);

struct Judged {
  std::string_view activity, item, exercise, expected;
  std::string_view typed;   // the program's own bytes, as typed
  std::string_view result;  // "right", "wrong" or "score"
};
void answer_judged(Micros now, const Judged& judged);

// Called with each line a file record keeps (newline included), on the
// program's thread; it must return at once. nullptr: none.
void on_answer_kept(void (*hook)(std::string_view line));

}  // namespace platform::record
