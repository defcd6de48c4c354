// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's messages on the terminal ("kalvo: ...") in the language of
// the locale, through gettext and the catalogue of po/. The words on the
// program's own screens are not messages: they never change.
#pragma once

#include <string>
#include <vector>

#include "host/data_folder.h"

namespace platform {

// Takes the messages' language from the locale (LC_MESSAGES only: numbers
// and the record's lines keep their one form) and finds the catalogues
// in the first of `places` there is (beside the program, or the build tree).
void start_messages(const std::vector<DataPlace>& places);

// The message in the locale's language (as it is when there is none).
// (The compiler checks a printf format given through it.)
[[gnu::format_arg(1)]] const char* _(const char* english);

// Marks an English text for the catalogue where it is not translated yet:
// whoever shows it translates it, through _() or the report's own table.
constexpr const char* N_(const char* english) {
  return english;
}

// printf into a std::string, for a message whose format _() gave.
[[gnu::format(printf, 1, 2)]] std::string message(const char* format, ...);

}  // namespace platform
