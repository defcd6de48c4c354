// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The choice of child: before the program's first screen, the children of
// the class list pick their own name, on a screen drawn like the program's.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace choice {

// Shows the names, nine a page, numbered 1 to 9 on each page, and returns
// the one chosen: by its digit, or by the arrows and Enter. Up and Down move
// the mark (on to the next or the previous page at a page's end), Left and
// PgDn turn to the next page, Right and PgUp back (the pages read from right
// to left, as the program does), Home and End go to the first and the last
// name. Escape ends the choice without a name. The screen stays as it is,
// the chosen name marked, until the program draws its own.
std::optional<std::string> choose_child(const std::vector<std::string>& names);

}  // namespace choice
