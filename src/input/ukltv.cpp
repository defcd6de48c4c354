// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "input/ukltv.h"

#include <algorithm>
#include <string_view>

#include "platform/units/crt.h"
#include "platform/units/graph.h"

namespace UKLTV {

ANYSTR STRALL;
CHARSET TERM;

namespace {

constexpr std::size_t kMaxText = 255;
constexpr Integer kMaxBlanks = 80;

// Characters that go into the field without counting as an answer, so Enter
// stays closed after a bare sign or the letter c.
bool IS_SIGN(char c) {
  return std::string_view("-+*/=cC").find(c) != std::string_view::npos;
}

bool IS_PRINTABLE(char c) {
  auto b = static_cast<unsigned char>(c);
  return (b >= 32 && b <= 126) || HEB::contains(c);
}

// Pascal's Insert and Delete: positions count from 1, an insert past the end
// appends, a delete past the end does nothing, and a text never grows past
// 255 bytes.
void INSERT_AT(ANYSTR& s, char c, Integer pos) {
  std::size_t at =
      std::min<std::size_t>(static_cast<std::size_t>(std::max<Integer>(pos, 1) - 1), s.size());
  s.insert(at, 1, c);
  if (s.size() > kMaxText) s.resize(kMaxText);
}

void DELETE_AT(ANYSTR& s, Integer pos) {
  if (pos >= 1 && static_cast<std::size_t>(pos) <= s.size()) s.erase(pos - 1, 1);
}

// Pascal's Copy: the part of s from pos on, at most count bytes.
ANYSTR COPY_FROM(const ANYSTR& s, Integer pos, Integer count) {
  if (pos < 1 || count <= 0 || static_cast<std::size_t>(pos) > s.size()) return {};
  return s.substr(pos - 1, count);
}

}  // namespace

void INPUTSTRE(ANYSTR& TXT, Integer MAXLEN, Integer COL, Integer ROW, CHARSET CHS, char& TRMCH) {
  CHARSET local_set = CHS;
  Integer CPOS = 1;
  Integer typed = 0;
  char done = 'n';
  char key = 0;
  char extended = 0;

  const Integer text_y = 16 * ROW - 16;
  auto cell_x = [&] { return static_cast<Integer>(16 * (COL + CPOS - 1)); };
  auto CURSOR_LINE = [&] { LINE(cell_x(), 16 * ROW, 16 * (COL + CPOS), 16 * ROW); };
  // Clears the cursor cell and everything after it up to the cell past the
  // field, so a shifted tail is redrawn on black.
  auto ERASE_TO_END = [&] {
    SETFILLSTYLE(SolidFill, Black);
    BAR(cell_x(), text_y, 16 * (COL + MAXLEN + 1), 16 * ROW - 1);
    SETFILLSTYLE(SolidFill, Cyan);
  };
  auto ERASE_CELL = [&] {
    SETFILLSTYLE(SolidFill, Black);
    BAR(cell_x(), text_y, 16 * (COL + CPOS) - 1, 16 * ROW - 1);
    SETFILLSTYLE(SolidFill, Cyan);
  };
  auto LENGTH = [&] { return static_cast<Integer>(TXT.size()); };

  SETTEXTSTYLE(DefaultFont, HorizDir, GETMAXCOLOR() < 6 ? 1 : 2);
  SETCOLOR(LightRed);
  OUTTEXTXY(16 * COL, text_y, TXT);

  // The cursor blinks only until the first key arrives.
  while (!KEYPRESSED()) {
    for (Word colour : {LightBlue, LightGreen, LightCyan, LightRed, LightMagenta}) {
      SETCOLOR(colour);
      CURSOR_LINE();
      DELAY(10);
    }
  }

  while (done != 'y') {
    SETCOLOR(LightMagenta);
    CURSOR_LINE();
    FIELD_CURSOR(TXT, CPOS, MAXLEN);
    key = READKEY();
    if (key == 0) extended = READKEY();
    SETCOLOR(Black);
    CURSOR_LINE();
    SETCOLOR(LightMagenta);

    if (IS_SIGN(key) || IS_PRINTABLE(key)) {
      if (CPOS > MAXLEN) continue;  // only a field of no width: rejected
      if (!IS_SIGN(key)) typed = 1;
      if (LENGTH() >= MAXLEN) {
        // A full field pushes its last character out.
        INSERT_AT(TXT, key, CPOS);
        DELETE_AT(TXT, MAXLEN + 1);
      } else {
        INSERT_AT(TXT, key, CPOS);
      }
      if (MAXLEN > 1)
        ERASE_TO_END();
      else
        ERASE_CELL();
      OUTTEXTXY(cell_x(), text_y, COPY_FROM(TXT, CPOS, MAXLEN));
      if (LENGTH() > CPOS && CPOS < MAXLEN) ++CPOS;
    } else if (key == 27) {
      TRMCH = 27;
      done = 'y';
    } else if (key == 0) {
      switch (static_cast<unsigned char>(extended)) {
        case 59:  // F1
          TRMCH = 59;
          done = 'y';
          break;
        case 75:  // Left
          if (CPOS > 1) --CPOS;
          break;
        case 77:  // Right
          if (LENGTH() > CPOS && CPOS < MAXLEN) ++CPOS;
          break;
        case 83: {  // Delete: the tail moves left and the field is redrawn
          DELETE_AT(TXT, CPOS);
          ERASE_TO_END();
          STR80 blanks(std::clamp<Integer>(MAXLEN - LENGTH(), 0, kMaxBlanks), ' ');
          OUTTEXTXY(16 * COL, text_y, TXT + blanks);
          break;
        }
        default:  // Home, End, Insert, the other arrows and function keys
          break;
      }
    } else if (key == 13) {
      if (typed == 1) done = 'y';
    } else if (local_set[static_cast<unsigned char>(key)]) {
      // A key the caller listed: accepted, but it has no effect either.
    }
  }
  FIELD_CLOSED();
}

}  // namespace UKLTV
