// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Text from outside the program (option values, file names, the words of a
// key script) as the platform reads it and as its messages show it.
#pragma once

#include <string>
#include <string_view>

#include "host/utf8.h"

namespace platform {

// The text with everything that could act on a terminal or reorder a line
// written as escapes: ASCII controls as \xNN (\x1B for Escape), bytes that
// are no UTF-8 as \xNN, the other controls, the line separators and the
// invisible direction marks and overrides as \uNNNN, and the backslash
// itself as \\. Letters of every script stay as they are.
std::string printable(std::string_view text);

// A whole message as printable() writes it, but for the left-to-right
// isolates of its own words, which keep options and paths in a Hebrew line
// as they are typed: an isolate that pairs up with its end stays, a lone
// one (a value's) is an escape.
std::string printable_message(std::string_view text, bool keep_isolates = true);

}  // namespace platform
