// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's messages on the terminal ("kalvo: ...") in the language of
// the locale, through gettext and the catalogue of po/. The words on the
// program's own screens are not messages: they never change.
#pragma once

namespace platform {

// Takes the messages' language from the locale (LC_MESSAGES only: numbers
// and the record's lines keep their one form) and finds the catalogues
// beside the program, or in the build tree.
void start_messages();

// The message in the locale's language (as it is when there is none).
// (The compiler checks a printf format given through it.)
[[gnu::format_arg(1)]] const char* _(const char* english);

}  // namespace platform
