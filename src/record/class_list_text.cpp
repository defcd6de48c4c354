// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/class_list_text.h"

#include <set>

#include "host/messages.h"
#include "host/utf8.h"
#include "record/file_name.h"

namespace platform {
namespace {

// Reads a class list's text line by line into names in canonical form. parse_class_list() trims
// each line and checks it, and the first line that fails goes through refused(), which empties the
// result and records the fault, so a caller gets the whole list or no names. Repeats are set
// apart, not refused.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // CR is dropped at the end only, for CRLF lines; one before a name stays and is refused as a
  // control character.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Only for UTF-8 text.
bool has_control(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const char32_t cp = *decode_utf8(s, i);
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) return true;
  }
  return false;
}

bool refused(ClassListText& list, ClassListFault fault, int line, std::string why,
             std::string& error) {
  list = ClassListText{};
  list.fault = fault;
  list.line = line;
  error = std::move(why);
  return false;
}

}  // namespace

bool parse_class_list(std::string_view rest, ClassListText& list, std::string& error) {
  list = ClassListText{};
  if (rest.size() > kMaxClassListBytes)
    return refused(list, ClassListFault::too_long, 0, _("longer than 1 MiB"), error);
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
  std::set<std::string> seen;
  for (int line = 1; !rest.empty(); ++line) {
    std::size_t end = rest.find('\n');
    std::string_view name = trimmed(rest.substr(0, end));
    // A last line without a newline gives npos, and npos + 1 wraps to 0: nothing would be removed
    // and the loop would not end.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (name.empty()) continue;
    // Must come before has_control(), which dereferences every decoded character unchecked.
    if (!is_utf8(name))
      return refused(list, ClassListFault::not_utf8, line, _("not UTF-8 text"), error);
    if (has_control(name))
      return refused(list, ClassListFault::control_character, line,
                     _("a name cannot hold a control character"), error);
    if (std::string why; !record::valid_child_name(name, why))
      return refused(list, ClassListFault::bad_name, line, _(why.c_str()), error);
    // Names drawn alike are one child's, however they were typed.
    std::string kept = record::canonical_name(name);
    // The canonical form is compared, so an accented letter typed as one character or as letter
    // plus mark is one name; `again` keeps the spelling on the line.
    if (!seen.insert(kept).second)
      list.again.push_back({line, std::string(name)});
    else
      list.names.push_back(std::move(kept));
  }
  return true;
}

}  // namespace platform
