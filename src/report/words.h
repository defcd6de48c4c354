// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The report's words in the reader's language: one language at a time,
// Hebrew or English. The Hebrew comes from po/he.po, the program's one
// catalogue, made into a table at build time, so that the page's module
// has the same words without gettext.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "host/messages.h"

namespace report {

enum class Lang { kHebrew, kEnglish };

// "he" or "en"; a locale name (he_IL.UTF-8, en_GB) counts by its language,
// and any other language reads English.
Lang lang_named(std::string_view name);
std::string_view lang_code(Lang lang);

using platform::N_;

// The English text in the reader's language.
std::string_view tr(Lang lang, std::string_view english);

// The English text for one or for `n` in the reader's language. The
// catalogue's plural rule is English's (one, and every other number), which
// the build checks; a form for one may leave out its number ("one answer").
inline std::string_view trn(Lang lang, std::string_view one, std::string_view many, long n) {
  return tr(lang, n == 1 ? one : many);
}

// A day (days since 1970-01-01) as the reader writes it: 23.12.2026 in
// Hebrew; in English the record's own 2026-12-23, since English readers
// write a day in more than one order. The spreadsheet keeps the record's
// form in either language.
std::string day_text(Lang lang, long day);
// The day under a chart's bar: 20.12, or 12-20.
std::string day_short(Lang lang, long day);

// An exercise as the record keeps it ("4+4=", "count 7", "40+27 column 1:
// 0+7=") in the reader's words, each formula in it through `formula`.
std::string exercise_text(Lang lang, std::string_view exercise,
                          std::string (*formula)(std::string_view));

// The activity as the main menu names it; the record's own name when it is
// none of the program's.
std::string activity_name(Lang lang, std::string_view activity);
// Its place in the main menu (keys 1 to 9, then 0); unknown ones after.
std::size_t activity_rank(std::string_view activity);
// An item or level ("up-to-9", "speed-2", "10-29") as the reader reads it.
std::string item_name(Lang lang, std::string_view item);
// The items of an activity in the reader's order: "up-to-9" before "up-to-16".
struct ByLevel {
  bool operator()(const std::string& a, const std::string& b) const;
};

// printf into a std::string.
std::string format(std::string_view fmt, auto... values) {
  char buf[512];
  std::snprintf(buf, sizeof buf, std::string(fmt).c_str(), values...);
  return buf;
}

}  // namespace report
