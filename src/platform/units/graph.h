// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics library: the 640 x 480, 16-colour screen and the drawing
// operations the program uses, with the classic library's names and rules.
//
// Image record (IMAGESIZE, GETIMAGE, PUTIMAGE and the picture files):
//   word width - 1, word height - 1 (16-bit little-endian), then for each
//   pixel row from the top: plane 0, plane 1, plane 2, plane 3, each
//   (width + 7) div 8 bytes; plane p holds bit p of the colour number
//   (plane 0 = 1 blue ... plane 3 = 8 intensity); in each byte bit 7 is the
//   leftmost of its 8 pixels. IMAGESIZE adds 2 spare bytes at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/units/pascal.h"

enum : Integer { Detect = 0, VGA = 9, VGAHi = 2 };
enum : Word { DefaultFont = 0, TriplexFont = 1 };
enum : Word { HorizDir = 0 };
enum : Word { EmptyFill = 0, SolidFill = 1 };
enum : Word { CopyPut = 0, XORPut = 1, OrPut = 2, AndPut = 3, NotPut = 4 };
enum : Word { SolidLn = 0 };
enum : Word { NormWidth = 1, ThickWidth = 3 };
enum : Word {
  Black = 0,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGray,
  DarkGray,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White
};

void INITGRAPH(Integer& driver, Integer& mode, std::string_view path);
Integer GRAPHRESULT();
void RESTORECRTMODE();
void CLEARDEVICE();
Integer GETMAXX();
Integer GETMAXY();
Word GETMAXCOLOR();

void SETCOLOR(Word color);
Word GETCOLOR();
void SETFILLSTYLE(Word pattern, Word color);
void SETLINESTYLE(Word style, Word pattern, Word thickness);
void SETTEXTSTYLE(Word font, Word direction, Word size);

void PUTPIXEL(Integer x, Integer y, Word color);
Word GETPIXEL(Integer x, Integer y);
// Filled rectangle in the fill colour, corners included, no outline.
void BAR(Integer x1, Integer y1, Integer x2, Integer y2);
// Lines in the drawing colour, 1 or 3 pixels thick.
void LINE(Integer x1, Integer y1, Integer x2, Integer y2);
void RECTANGLE(Integer x1, Integer y1, Integer x2, Integer y2);

// Text with its top-left corner at (x, y), bytes drawn left to right.
void OUTTEXTXY(Integer x, Integer y, std::string_view text);
Word TEXTWIDTH(std::string_view text);
Word TEXTHEIGHT(std::string_view text);

Word IMAGESIZE(Integer x1, Integer y1, Integer x2, Integer y2);
// Stores the rectangle as an image record; with a buffer of known size, rows
// that would not fit are left out.
void GETIMAGE(Integer x1, Integer y1, Integer x2, Integer y2, void* buffer,
              std::size_t buffer_size = SIZE_MAX);
// Nothing is drawn if x or y is negative or the image passes the right edge;
// an image passing the bottom edge is cut. With a buffer of known size, a
// record whose header claims more rows than the buffer holds (a damaged
// picture file) is cut to the rows that are there.
void PUTIMAGE(Integer x, Integer y, const void* buffer, Word mode,
              std::size_t buffer_size = SIZE_MAX);

// Picture buffers are arrays: these know their size.
template <std::size_t N>
void GETIMAGE(Integer x1, Integer y1, Integer x2, Integer y2, Byte (&buffer)[N]) {
  GETIMAGE(x1, y1, x2, y2, static_cast<void*>(buffer), N);
}
template <std::size_t N>
void PUTIMAGE(Integer x, Integer y, const Byte (&buffer)[N], Word mode) {
  PUTIMAGE(x, y, static_cast<const void*>(buffer), mode, N);
}
