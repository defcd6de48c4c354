// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A child's name in a script the program's 8 x 8 font lacks (Arabic
// first), drawn in GNU Unifont instead, whose 8 x 16 glyphs fill the
// 16-pixel cells of the choice's names: its letters joined as the script
// joins them and ordered right to left as it is written (FriBidi).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace choice {

struct WideGlyph {
  int width = 8;                // 8, or 16 for a wide glyph
  std::uint16_t rows[16] = {};  // the top row first; bit 15 the leftmost pixel
};

// The name's glyphs from left to right, at most `width` cells (a longer
// name keeps its beginning and ends in ".."). Empty where the program's own
// font draws every letter of it, or where Unifont lacks one of them too: the
// screen then draws the name as it always did.
std::vector<WideGlyph> wide_name(std::string_view name, std::size_t width);

}  // namespace choice
