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

}  // namespace platform
