// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "choice/choose_child.h"

#include <algorithm>

#include "choice/name_text.h"
#include "choice/wide_name.h"
#include "platform/units/crt.h"
#include "platform/units/graph.h"

namespace choice {
namespace {

constexpr int kPerPage = 9;
// In the sound choice's layout: size 2 text, the number at x = 80, the
// names ending at the same right edge, a line every 36 pixels.
constexpr Integer kNumberX = 80, kRightEdge = 560, kFirstRow = 90, kRowStep = 36;
constexpr std::size_t kNameWidth = (kRightEdge - kNumberX) / 16 - 4;

enum : char {
  kEnter = 13,
  kEscape = 27,
  kHome = 71,
  kUp = 72,
  kPgUp = 73,
  kLeft = 75,
  kRight = 77,
  kEnd = 79,
  kDown = 80,
  kPgDn = 81
};

// A name in Unifont, ending at the names' right edge: each 8-pixel glyph
// twice as wide, so that it fills a cell of the size-2 text, a wide one as it
// is.
void draw_wide(const std::vector<WideGlyph>& glyphs, Integer top, Word colour) {
  int x = kRightEdge - 16 * static_cast<int>(glyphs.size());
  for (const WideGlyph& g : glyphs) {
    const int scale = g.width == 8 ? 2 : 1;
    for (int row = 0; row < 16; ++row)
      for (int col = 0; col < g.width; ++col)
        if (g.rows[row] & (0x8000 >> col))
          for (int s = 0; s < scale; ++s)
            PUTPIXEL(static_cast<Integer>(x + col * scale + s), static_cast<Integer>(top + row),
                     colour);
    x += 16;
  }
}

void draw(const std::vector<std::string>& names, int marked) {
  const int count = static_cast<int>(names.size());
  const int page = marked / kPerPage, pages = (count + kPerPage - 1) / kPerPage;
  CLEARDEVICE();
  SETCOLOR(LightMagenta);
  SETTEXTSTYLE(DefaultFont, HorizDir, 4);
  OUTTEXTXY(192, 20, "םש תריחב"_cp);  // choice of name
  SETTEXTSTYLE(DefaultFont, HorizDir, 2);
  for (int row = 0; row < kPerPage && page * kPerPage + row < count; ++row) {
    const int index = page * kPerPage + row;
    const auto y = static_cast<Integer>(kFirstRow + kRowStep * row);
    if (index == marked) {
      SETFILLSTYLE(SolidFill, Blue);
      BAR(kNumberX - 8, static_cast<Integer>(y - 6), kRightEdge + 7, static_cast<Integer>(y + 21));
    }
    SETCOLOR(index == marked ? Yellow : LightMagenta);
    OUTTEXTXY(kNumberX, y, std::string(1, static_cast<char>('1' + row)) + " -");
    const std::string& given = names[static_cast<std::size_t>(index)];
    if (const auto glyphs = wide_name(given, kNameWidth); !glyphs.empty()) {
      draw_wide(glyphs, y, index == marked ? Yellow : LightMagenta);
      continue;
    }
    const std::string name = screen_text(given, kNameWidth);
    OUTTEXTXY(static_cast<Integer>(kRightEdge - 16 * static_cast<int>(name.size())), y, name);
  }
  SETTEXTSTYLE(DefaultFont, HorizDir, 1);
  SETCOLOR(LightCyan);
  if (pages > 1) {
    // "page P of N", read from the right.
    std::string line = std::to_string(pages) + " " + std::string("ךותמ"_cp) + " " +
                       std::to_string(page + 1) + " " + std::string("דומע"_cp);
    OUTTEXTXY(static_cast<Integer>(320 - 4 * static_cast<int>(line.size())), 420, line);
  }
  // Press a number, or the arrows and ENTER; Esc to leave.
  OUTTEXTXY(30, 460, "Esc-האיציל  ENTER-ו םיצח וא רפסמ שקה"_cp);
}

}  // namespace

std::optional<std::string> choose_child(const std::vector<std::string>& names) {
  if (names.empty()) return std::nullopt;
  Integer driver = Detect, mode = 0;
  INITGRAPH(driver, mode, "");
  const int last = static_cast<int>(names.size()) - 1;
  int marked = 0;
  for (;;) {
    draw(names, marked);
    const char key = READKEY();
    const int page_start = marked / kPerPage * kPerPage;
    if (key >= '1' && key <= '9' && page_start + (key - '1') <= last) {
      marked = page_start + (key - '1');
      break;
    }
    if (key == kEnter) break;
    if (key == kEscape) {
      CLEARDEVICE();
      return std::nullopt;
    }
    if (key != 0) continue;
    switch (READKEY()) {
      case kUp:
        marked = std::max(marked - 1, 0);
        break;
      case kDown:
        marked = std::min(marked + 1, last);
        break;
      case kLeft:
      case kPgDn:
        if (page_start + kPerPage <= last) marked = page_start + kPerPage;
        break;
      case kRight:
      case kPgUp:
        if (page_start > 0) marked = page_start - kPerPage;
        break;
      case kHome:
        marked = 0;
        break;
      case kEnd:
        marked = last;
        break;
      default:
        break;
    }
  }
  draw(names, marked);
  return names[static_cast<std::size_t>(marked)];
}

}  // namespace choice
