// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/words.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "report/period.h"

namespace report {
namespace {

// Turns the record's spellings of activities, levels, days and exercises into text for a reader,
// in Hebrew or English. The English string itself is the key: the name functions pick an English
// phrase or format, tr() swaps it for the Hebrew one when there is one, and the variable part is
// put in after that. Names that match no known form come out as they went in, so a record with
// unfamiliar entries still gets a report. The one shared state is tr()'s lookup table, built from
// the array of entries on the first Hebrew request.
struct Entry {
  const char* english;
  const char* hebrew;
};
// The catalogue's entries, written at build time from po/he.po.
constexpr Entry kHebrew[] = {
#include "report_he.inc"
};

// The record's names of the activities, in the order of the main menu.
constexpr std::string_view kActivities[] = {
    "number-practice",         "relations-pictures", "addition-practice", "subtraction-practice",
    "multiplication-practice", "division-practice",  "missing-number",    "column-addition",
    "column-subtraction",      "relations-sums",     "quick-game"};
// Their names in English, as the catalogue knows them.
constexpr std::string_view kEnglishNames[] = {N_("Knowing the numbers"),
                                              N_("Relations"),
                                              N_("Addition"),
                                              N_("Subtraction"),
                                              N_("Multiplication"),
                                              N_("Division"),
                                              N_("The missing number"),
                                              N_("Big numbers: addition"),
                                              N_("Big numbers: subtraction"),
                                              N_("Relations of expressions"),
                                              N_("Quick exercises")};

}  // namespace

// Only the first two letters count, so "he_IL.UTF-8" and the list "he:en" give Hebrew, while
// "en:he" and an empty name give English. "iw" is the older code for Hebrew.
Lang lang_named(std::string_view name) {
  return name.substr(0, 2) == "he" || name.substr(0, 2) == "iw" ? Lang::kHebrew : Lang::kEnglish;
}

std::string_view lang_code(Lang lang) {
  return lang == Lang::kHebrew ? "he" : "en";
}

// The result may be `english` itself, so it lives only as long as the caller's string does.
std::string_view tr(Lang lang, std::string_view english) {
  if (lang != Lang::kHebrew) return english;
  static const std::map<std::string_view, std::string_view> table = [] {
    std::map<std::string_view, std::string_view> t;
    // An entry with an empty translation is left out, so that its lookup fails and the English
    // shows instead of a blank.
    for (const Entry& e : kHebrew)
      if (*e.hebrew != '\0') t.emplace(e.english, e.hebrew);
    return t;
  }();
  auto it = table.find(english);
  return it == table.end() ? english : it->second;
}

// An unknown activity gets the length of the list, which sorts it after the known ones; check the
// rank before using it as an index.
std::size_t activity_rank(std::string_view activity) {
  return static_cast<std::size_t>(
      std::find(std::begin(kActivities), std::end(kActivities), activity) -
      std::begin(kActivities));
}

// The rank indexes the English names too, so both arrays must keep the same order and length.
std::string activity_name(Lang lang, std::string_view activity) {
  std::size_t r = activity_rank(activity);
  return std::string(r < std::size(kActivities) ? tr(lang, kEnglishNames[r]) : activity);
}

// Puts "up-to-9" before "up-to-10", which plain text order would not.
bool ByLevel::operator()(const std::string& a, const std::string& b) const {
  // The text before the first digit, then the number, then the rest.
  auto split = [](const std::string& s) {
    std::size_t d = s.find_first_of("0123456789");
    std::size_t e = d == std::string::npos ? d : s.find_first_not_of("0123456789", d);
    std::string digits = d == std::string::npos ? "" : s.substr(d, e - d);
    // With leading zeros gone, a longer run of digits is a larger number, so comparing length and
    // then text orders numbers of any size without converting them, and none can overflow.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    return std::tuple(s.substr(0, d), digits.size(), digits,
                      e == std::string::npos ? std::string() : s.substr(e));
  };
  return split(a) < split(b);
}

std::string item_name(Lang lang, std::string_view item) {
  auto with = [&](std::string_view prefix, std::string_view fmt) -> std::optional<std::string> {
    if (item.substr(0, prefix.size()) != prefix) return std::nullopt;
    return format(tr(lang, fmt), std::string(item.substr(prefix.size())).c_str());
  };
  if (auto s = with("up-to-", N_("up to %s"))) return *s;
  if (auto s = with("speed-", N_("speed %s"))) return *s;
  if (item == "practice") return std::string(tr(lang, "practice"));
  // A range of numbers, "10-29", reads with a dash between them.
  auto dash = item.find('-');
  // A dash at either end is no range: "-5" and "10-" stay as they are.
  if (dash != std::string_view::npos && dash > 0 && dash + 1 < item.size() &&
      std::all_of(item.begin(), item.end(),
                  [](char c) { return c == '-' || (c >= '0' && c <= '9'); }))
    return std::string(item.substr(0, dash)) + "\u2013" + std::string(item.substr(dash + 1));
  return std::string(item);
}

std::string day_text(Lang lang, long day) {
  std::string iso = date_of(day);
  if (lang != Lang::kHebrew) return iso;
  // Cuts by position in YYYY-MM-DD: 2026-03-05 becomes 05.03.2026.
  return iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4);
}

std::string day_short(Lang lang, long day) {
  std::string iso = date_of(day);
  return lang == Lang::kHebrew ? iso.substr(8, 2) + "." + iso.substr(5, 2) : iso.substr(5);
}

// `formula` is given only the arithmetic, never the words around it: "47+38 column 2: 4+3" calls
// it with "47+38" and then with "4+3".
std::string exercise_text(Lang lang, std::string_view exercise,
                          std::string (*formula)(std::string_view)) {
  if (exercise.substr(0, 6) == "count ")
    return format(tr(lang, "count %s"), formula(exercise.substr(6)).c_str());
  // A column of a big sum, and the small sum of that column after a colon.
  auto at = exercise.find(" column ");
  if (at == std::string_view::npos) return formula(exercise);
  std::string_view rest = exercise.substr(at + 8);
  auto colon = rest.find(": ");
  // Without a colon the length is npos, and the column is all that remains.
  std::string column(rest.substr(0, colon));
  std::string out =
      format(tr(lang, "%s column %s"), formula(exercise.substr(0, at)).c_str(), column.c_str());
  if (colon != std::string_view::npos) out += ": " + formula(rest.substr(colon + 2));
  return out;
}

}  // namespace report
