// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A class list's text read into its names: the rules of read_class_list()
// (class_list.h), apart from the file, so that the browser page reads the lists it holds by
// them too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A class of a school is some dozens of names; this bounds what is read.
inline constexpr std::size_t kMaxClassListBytes = 1 << 20;

// Why a list is refused. The page words these itself; `why` is the message.
enum class ClassListFault { none, too_long, not_utf8, control_character, bad_name };

struct ClassListText {
  std::vector<std::string> names;  // in the list's order, each once
  struct Again {
    int line;
    std::string name;
  };
  std::vector<Again> again;  // a name given again, on a later line
  ClassListFault fault = ClassListFault::none;
  int line = 0;  // the line refused; 0 for the whole text
};

// UTF-8 text (a byte-order mark at its start and CR before LF are allowed),
// one name a line, blanks and tabs around a name dropped, blank lines
// skipped. Each name must be a name --child takes and hold no control
// character; one that does not refuses the whole list: false, with the
// fault and its line in `list` and the reason, in the messages' language,
// in `error`.
bool parse_class_list(std::string_view text, ClassListText& list, std::string& error);

}  // namespace platform
