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

// The English text for one or for `n` in the reader's language.
inline std::string_view trn(Lang lang, std::string_view one, std::string_view many, long n) {
  return tr(lang, n == 1 ? one : many);
}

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

// A day (a day number, as the record's days count them) as the reader's
// language writes it: Hebrew 04.01.2027, English 4 Jan 2027; without the
// year where `year` is false (a chart's axis: 04.01, 4 Jan). The CSV and
// the workbook's date cells keep the record's own YYYY-MM-DD.
std::string day_text(Lang lang, long day, bool year = true);

// printf into a std::string.
std::string format(std::string_view fmt, auto... values) {
  char buf[512];
  std::snprintf(buf, sizeof buf, std::string(fmt).c_str(), values...);
  return buf;
}

}  // namespace report
