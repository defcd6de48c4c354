// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The class list: the names of the children who share this computer, one a
// line, from which a child picks their own before play starts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Reads the list at `path` (a regular file of at most 1 MiB), as
// parse_class_list() reads its text.
bool read_class_list(const std::string& path, std::vector<std::string>& names,
                     std::vector<std::string>& notes, std::string& error);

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
  int line = 0;     // the line refused; 0 for the whole text
  std::string why;  // the reason, in the messages' language
};

// A list's text read into its names by the rules below, apart from any
// file, so that the page reads the lists it holds by them too.
ClassListText parse_class_list(std::string_view text);

// The names of a list's text: UTF-8 (a byte-order mark at its start and CR
// before LF are allowed), one name a line, blanks and tabs around a name
// dropped, blank lines skipped, a name given again kept once (`notes` says
// so, naming the list as `path`). Each name must be a name --child takes
// and hold no control character. False with `error` (which names the list
// and the line) otherwise: a list with a bad line is refused whole.
bool parse_class_list(std::string_view text, const std::string& path,
                      std::vector<std::string>& names, std::vector<std::string>& notes,
                      std::string& error);

// The first class.txt that exists under $XDG_CONFIG_HOME/kalvo (else
// ~/.config/kalvo) and then each folder of $XDG_CONFIG_DIRS (else /etc/xdg)
// followed by /kalvo; empty when there is none.
std::string find_class_list();

// Who chooses at the start of a run, and from which list.
struct ClassChoice {
  std::string list;       // --class FILE; the list found, once looked for
  bool headless = false;  // no person at the keyboard
  bool settled = false;   // --child or --no-record: nobody chooses
};

// The names to choose from at the start of this run, in `names`: none when
// the child is settled, else those of --class FILE, else (with a person at
// the keyboard) of the list find_class_list() finds. A headless run reads
// only --class, so that it stays the same on every computer. The list read
// is named in `choice.list`. False with `error` for a list that cannot be
// used, or a --class list without a name.
bool names_to_choose_from(ClassChoice& choice, std::vector<std::string>& names,
                          std::vector<std::string>& notes, std::string& error);

}  // namespace platform
