// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/units/graph.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/machine/machine.h"
#include "platform/units/triplex.h"

namespace {

#include "platform/units/font8x8.inc"

// Draws on a framebuffer that holds one colour number from 0 to 15 in each byte. The setters store
// colour, fill, thickness and font in g, the drawing calls read them from there, and INITGRAPH
// puts the defaults back. Lines, bars and text end in thin_line, fill_rect or plot, which keep
// within the screen. GETIMAGE packs pixels into four bit planes per row, and PUTIMAGE unpacks them
// and combines them with what is on the screen. Code that writes through row pointers passes the
// changed area to touch itself.
struct GraphState {
  Word color{White};
  Word fill_pattern{SolidFill};
  Word fill_color{White};
  Word thickness{NormWidth};
  Word font{DefaultFont};
  Word text_size{1};
  Integer result{0};
};
GraphState g;

platform::Framebuffer& fb() {
  return platform::machine().screen;
}

constexpr int kW = platform::Framebuffer::kWidth;
constexpr int kH = platform::Framebuffer::kHeight;

// Points off the screen are dropped, so callers such as thin_line need no clipping of their own.
// The colour keeps its low four bits: 17 draws as 1.
void plot(int x, int y, Word c) {
  if (x >= 0 && x < kW && y >= 0 && y < kH) fb().set(x, y, static_cast<std::uint8_t>(c & 15));
}

void fill_rect(int x1, int y1, int x2, int y2, Word c) {
  // The corners may come in either order; they are sorted before clipping, since the clamps below
  // rely on x1 and y1 being the smaller ones.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kW - 1);
  y2 = std::min(y2, kH - 1);
  // A rectangle wholly off the screen ends up reversed: x from 650 to 700 becomes 650 to 639.
  // Without this return the length given to memset would turn into a huge unsigned number.
  if (x1 > x2 || y1 > y2) return;
  for (int y = y1; y <= y2; ++y) std::memset(fb().row(y) + x1, c & 15, x2 - x1 + 1);
  fb().touch(x1, y1, x2, y2);
}

// One-pixel line from endpoint to endpoint, both included.
void thin_line(int x1, int y1, int x2, int y2, Word c) {
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  // Bresenham's error term, with dy kept negative. From (0,0) to (3,1) it starts at 3 - 1 = 2 and
  // the points are (0,0), (1,0), (2,1), (3,1).
  int err = dx + dy;
  for (;;) {
    plot(x1, y1, c);
    if (x1 == x2 && y1 == y2) break;
    // Taken once per point, so both tests see the error as it was before either step; when both
    // pass, the line moves diagonally.
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

int bytes_per_plane_row(int width) {
  // Rounds up to whole bytes: 8 pixels need 1 byte, 9 need 2.
  return (width + 7) / 8;
}

}  // namespace

void INITGRAPH(Integer& driver, Integer& mode, std::string_view) {
  // The requested driver and mode are overwritten, whatever they were, and the path is not used.
  driver = VGA;
  mode = VGAHi;
  g = GraphState{};
  fb().fill(Black);
}

Integer GRAPHRESULT() {
  return g.result;
}

void RESTORECRTMODE() {
  // The text screen that comes back is blank: the program wrote nothing there.
  fb().fill(Black);
}

void CLEARDEVICE() {
  fb().fill(Black);
}
Integer GETMAXX() {
  return kW - 1;
}
Integer GETMAXY() {
  return kH - 1;
}
Word GETMAXCOLOR() {
  return 15;
}

void SETCOLOR(Word color) {
  g.color = color & 15;
}
Word GETCOLOR() {
  return g.color;
}

void SETFILLSTYLE(Word pattern, Word color) {
  g.fill_pattern = pattern;
  g.fill_color = color & 15;
}

void SETLINESTYLE(Word, Word, Word thickness) {
  // Any width other than ThickWidth counts as normal, so LINE has just two cases to handle.
  g.thickness = thickness == ThickWidth ? ThickWidth : NormWidth;
}

void SETTEXTSTYLE(Word font, Word, Word size) {
  g.font = font;
  // Size 0 becomes 1, since it multiplies every glyph cell and text measure.
  g.text_size = size == 0 ? 1 : size;
}

void PUTPIXEL(Integer x, Integer y, Word color) {
  plot(x, y, color);
}

Word GETPIXEL(Integer x, Integer y) {
  // Off-screen pixels read as 0, so GETIMAGE can take a rectangle that overlaps the edge and
  // stores black there.
  if (x < 0 || x >= kW || y < 0 || y >= kH) return 0;
  return fb().at(x, y);
}

void BAR(Integer x1, Integer y1, Integer x2, Integer y2) {
  // An empty fill paints black rather than leaving the area alone; any other pattern fills solid.
  fill_rect(x1, y1, x2, y2, g.fill_pattern == EmptyFill ? Word{Black} : g.fill_color);
}

void LINE(Integer x1, Integer y1, Integer x2, Integer y2) {
  if (g.thickness == NormWidth) return thin_line(x1, y1, x2, y2, g.color);
  // A thick line is three thin ones side by side, across its minor axis.
  bool flat = std::abs(x2 - x1) >= std::abs(y2 - y1);
  for (int d = -1; d <= 1; ++d) {
    if (flat)
      thin_line(x1, y1 + d, x2, y2 + d, g.color);
    else
      thin_line(x1 + d, y1, x2 + d, y2, g.color);
  }
}

void RECTANGLE(Integer x1, Integer y1, Integer x2, Integer y2) {
  // The sides go through LINE, so they follow the current colour and thickness.
  LINE(x1, y1, x2, y1);
  LINE(x2, y1, x2, y2);
  LINE(x2, y2, x1, y2);
  LINE(x1, y2, x1, y1);
}

void OUTTEXTXY(Integer x, Integer y, std::string_view text) {
  if (g.font == TriplexFont) {
    // Strokes are one pixel wide at every size, whatever the line style.
    platform::triplex::strokes(text, g.text_size, [&](int x1, int y1, int x2, int y2) {
      thin_line(x + x1, y + y1, x + x2, y + y2, g.color);
    });
    return;
  }
  const int n = g.text_size;
  int left = x;
  // The bytes must be unsigned here: with a signed char, codes from 80h up would index before the
  // font table.
  for (unsigned char ch : text) {
    const unsigned char* glyph = kFont8x8[ch];
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        // Bit 7 is the leftmost pixel of a glyph row.
        if ((glyph[row] & (0x80 >> col)) == 0) continue;
        // Each font pixel becomes a square of n by n: at size 2, column 3 starts 6 pixels from the
        // left of its cell.
        int px = left + col * n, py = y + row * n;
        if (n == 1)
          plot(px, py, g.color);
        else
          fill_rect(px, py, px + n - 1, py + n - 1, g.color);
      }
    }
    left += 8 * n;
  }
}

Word TEXTWIDTH(std::string_view text) {
  if (g.font == TriplexFont)
    return static_cast<Word>(platform::triplex::text_width(text, g.text_size));
  return static_cast<Word>(text.size() * 8 * g.text_size);
}
Word TEXTHEIGHT(std::string_view) {
  if (g.font == TriplexFont) return static_cast<Word>(platform::triplex::text_height(g.text_size));
  return static_cast<Word>(8 * g.text_size);
}

Word IMAGESIZE(Integer x1, Integer y1, Integer x2, Integer y2) {
  // A rectangle from (0,0) to (9,4) is 10 wide and 5 high: 2 bytes * 4 planes * 5 rows + 6 = 46.
  // Sizes too big for a Word are reported as 65535, as for the full screen with its 153606 bytes.
  long size = static_cast<long>((x2 - x1 + 8) / 8) * 4 * (y2 - y1 + 1) + 6;
  return size > 0xFFFF ? 0xFFFF : static_cast<Word>(size);
}

void GETIMAGE(Integer x1, Integer y1, Integer x2, Integer y2, void* buffer,
              std::size_t buffer_size) {
  auto* out = static_cast<Byte*>(buffer);
  int w = x2 - x1 + 1, h = y2 - y1 + 1;
  if (w <= 0 || h <= 0 || buffer_size < 6) return;
  const std::size_t row_bytes = 4u * static_cast<std::size_t>(bytes_per_plane_row(w));
  // Six bytes are set aside for the header and the spare word. With a width of 10 a row takes 8
  // bytes, so a buffer of 30 holds 3 rows. The header below stores this cut height, so that
  // PUTIMAGE expects no more rows than were written.
  h = static_cast<int>(std::min<std::size_t>(h, (buffer_size - 6) / row_bytes));
  out[0] = static_cast<Byte>((w - 1) & 0xFF);
  out[1] = static_cast<Byte>((w - 1) >> 8);
  out[2] = static_cast<Byte>((h - 1) & 0xFF);
  out[3] = static_cast<Byte>((h - 1) >> 8);
  int bpr = bytes_per_plane_row(w);
  Byte* p = out + 4;
  for (int row = 0; row < h; ++row) {
    for (int plane = 0; plane < 4; ++plane) {
      for (int b = 0; b < bpr; ++b) {
        Byte v = 0;
        for (int bit = 0; bit < 8; ++bit) {
          int col = b * 8 + bit;
          // Plane p receives bit p of the colour: colour 5 sets this pixel in planes 0 and 2.
          if (col < w && (GETPIXEL(x1 + col, y1 + row) >> plane & 1)) v |= 0x80 >> bit;
        }
        *p++ = v;
      }
    }
  }
  p[0] = 0;
  p[1] = 0;
}

void PUTIMAGE(Integer x, Integer y, const void* buffer, Word mode, std::size_t buffer_size) {
  const auto* in = static_cast<const Byte*>(buffer);
  if (buffer_size < 4) return;
  int w = (in[0] | in[1] << 8) + 1;
  int h = (in[2] | in[3] << 8) + 1;
  if (x < 0 || y < 0 || x + w > kW) return;
  int bpr = bytes_per_plane_row(w);
  // Only the 4 header bytes are subtracted, so a record without the spare word still gives all its
  // rows.
  const std::size_t stored_rows = (buffer_size - 4) / (4u * static_cast<std::size_t>(bpr));
  // An image 20 rows high placed at y = 470 draws 10 rows, or fewer if the buffer holds fewer.
  int rows = static_cast<int>(std::min<std::size_t>(std::min(h, kH - y), stored_rows));
  const Byte* data = in + 4;
  for (int row = 0; row < rows; ++row) {
    const Byte* r = data + static_cast<long>(row) * 4 * bpr;
    std::uint8_t* dst = fb().row(y + row) + x;
    for (int col = 0; col < w; ++col) {
      int byte = col >> 3;
      Byte mask = static_cast<Byte>(0x80 >> (col & 7));
      // The colour is put together again from one bit per plane, the reverse of the packing in
      // GETIMAGE.
      std::uint8_t c = 0;
      for (int plane = 0; plane < 4; ++plane)
        if (r[plane * bpr + byte] & mask) c |= static_cast<std::uint8_t>(1 << plane);
      switch (mode) {
        case XORPut:
          // Putting the same image twice at one place with XOR brings the old pixels back.
          dst[col] ^= c;
          break;
        case OrPut:
          dst[col] |= c;
          break;
        case AndPut:
          dst[col] &= c;
          break;
        case NotPut:
          // The mask drops the upper bits that the inversion sets, keeping the pixel within 0 to
          // 15.
          dst[col] = static_cast<std::uint8_t>(~c & 15);
          break;
        default:
          dst[col] = c;
          break;
      }
    }
  }
  if (rows > 0) fb().touch(x, y, x + w - 1, y + rows - 1);
}
