// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A child's name as the screen font draws it: UTF-8 in reading order turned
// into the font's bytes in the order they are drawn from left to right.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace choice {

// The name's screen text, at most `width` characters: a longer name keeps
// its beginning and ends in "..". Hebrew letters become their CP862 codes
// and Hebrew runs are drawn right to left (a name that starts in Hebrew
// reads from the right, numbers and Latin words inside it left to right).
// Points and accents are left out, Latin letters the font lacks are drawn
// without their accent, and letters of a script the font does not have at
// all are drawn as small squares.
std::string screen_text(std::string_view name, std::size_t width);

// Whether the screen font lacks a letter of the name (screen_text() would
// draw it as a square).
bool font_lacks_a_letter(std::string_view name);

}  // namespace choice
