// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// TriplexFont, the stroked font: the Hershey Roman triplex face drawn as
// line strokes. Size 4 is the font's own size, one font unit to the pixel;
// size n scales every coordinate by n / 4, so the text keeps its shape at
// every size. A text's top-left corner is the top of its capitals at the
// left side of its first character; descenders and brackets reach below
// TEXTHEIGHT, and brackets a little above the top.
#pragma once

#include <functional>
#include <string_view>

namespace platform::triplex {

// One stroke segment, relative to the text's top-left corner.
using Segment = std::function<void(int x1, int y1, int x2, int y2)>;

void strokes(std::string_view text, int size, const Segment& segment);
int text_width(std::string_view text, int size);
int text_height(int size);

}  // namespace platform::triplex
