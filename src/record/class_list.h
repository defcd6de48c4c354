// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The class list: the names of the children who share this computer, one a
// line, from which a child picks their own before play starts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Reads the list at `path` (a regular file of at most 1 MiB) by the rules
// of parse_class_list() (class_list_text.h): a name given again is kept
// once, and `notes` says so. False with `error` (which names the file and
// the line) for a file that cannot be read or a list those rules refuse.
bool read_class_list(const std::string& path, std::vector<std::string>& names,
                     std::vector<std::string>& notes, std::string& error);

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
