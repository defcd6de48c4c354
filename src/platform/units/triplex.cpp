// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/units/triplex.h"

namespace platform::triplex {
namespace {

#include "platform/units/triplex.inc"

constexpr int kCapTop = -12;
constexpr int kBaseline = 9;
constexpr int kOwnSize = 4;

// Codes without a glyph take the room of a space, so a text's layout does not
// depend on which of its bytes the font can draw.
const TriplexGlyph& glyph(unsigned char code) {
  if (code < kTriplexFirst || code > kTriplexLast) return kTriplexGlyphs[0];
  return kTriplexGlyphs[code - kTriplexFirst];
}

// Font units to pixels at `size`, rounded to the nearest pixel (halves away
// from the origin) so that a scaled glyph stays symmetric.
int scale(int units, int size) {
  int v = units * size;
  return v >= 0 ? (2 * v + kOwnSize) / (2 * kOwnSize) : -((-2 * v + kOwnSize) / (2 * kOwnSize));
}

}  // namespace

void strokes(std::string_view text, int size, const Segment& segment) {
  // The pen advances in font units and is scaled per point, so that rounding
  // never accumulates along the text and the last glyph ends at text_width.
  int pen = 0;
  for (unsigned char code : text) {
    const TriplexGlyph& g = glyph(code);
    bool down = false;
    int px = 0, py = 0;
    for (int i = g.first; i < g.first + g.count; ++i) {
      const signed char* p = kTriplexPoints[i];
      if (p[0] == kTriplexPenUp) {
        down = false;
        continue;
      }
      int x = scale(pen + p[0] - g.left, size), y = scale(p[1] - kCapTop, size);
      if (down) segment(px, py, x, y);
      px = x;
      py = y;
      down = true;
    }
    pen += g.right - g.left;
  }
}

int text_width(std::string_view text, int size) {
  int units = 0;
  for (unsigned char code : text) units += glyph(code).right - glyph(code).left;
  return scale(units, size);
}

int text_height(int size) {
  return scale(kBaseline - kCapTop, size);
}

}  // namespace platform::triplex
