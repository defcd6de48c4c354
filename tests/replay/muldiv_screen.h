// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a multiplication or division screen back from its screenshot: the
// grid of counting pictures and the exercise texts, so that each can be
// checked against the other.
#pragma once

#include <string>

#include "addsub_screen.h"
#include "platform/machine/framebuffer.h"
#include "platform/units/graph.h"
#include "screen_text.h"

namespace replay {

inline bool lit(const Screen& s, int x, int y) {
  return x >= 0 && y >= 0 && x < s.width && y < s.height &&
         s.rgb[static_cast<std::size_t>(y * s.width + x)] != 0;
}

// The tile grid from the top-left corner: its rows and columns, whether the
// tiles form a full rectangle, and whether the band between the bottom tile
// row and the caption stays black.
struct Grid {
  int rows{0}, columns{0};
  bool rectangular{false};
  bool clear_above_caption{false};
};

inline Grid read_grid(const Screen& s) {
  Grid g;
  while (g.rows < 6 && tile_at(s, 0, g.rows)) ++g.rows;
  while (g.columns < 10 && tile_at(s, g.columns, 0)) ++g.columns;
  g.rectangular = true;
  for (int row = 0; row < 6; ++row)
    for (int c = 0; c < 10; ++c)
      if (tile_at(s, c, row) != (row < g.rows && c < g.columns)) g.rectangular = false;
  g.clear_above_caption = true;
  for (int y = 63 * 6 + 1; y < 420; ++y)
    for (int x = 0; x < s.width; ++x)
      if (lit(s, x, y)) g.clear_above_caption = false;
  return g;
}

// The caption under a grid, in Yellow at (GetMaxX div 3, 420) in size 5.
inline std::string read_caption(const Screen& s) {
  return read_text(s, 213, 420, 5, 8, Yellow);
}

// The practice question, in LightMagenta at (220, 200) in size 5.
inline std::string read_question(const Screen& s) {
  return read_text(s, 220, 200, 5, 8, LightMagenta);
}

// The typed answer, in LightMagenta in the number field at (576, 384).
inline std::string read_answer(const Screen& s) {
  return read_text(s, 576, 384, 2, 2, LightMagenta);
}

}  // namespace replay
