// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The line editor: a fixed-width text field on the graphics screen, placed in
// 16 x 16-pixel text cells (column n from x = 16n, row m from y = 16m - 16),
// with a coloured underline cursor.
#pragma once

#include <bitset>

#include "platform/units/pascal.h"

namespace UKLTV {

// A set of byte values, one bit per character.
using CHARSET = std::bitset<256>;
// Texts of at most 255 and 80 bytes; the editor keeps TXT within 255.
using ANYSTR = PString;
using STR80 = PString;

// A class of characters: the byte values LO ... HI.
template <unsigned char LO, unsigned char HI>
struct CHARCLASS {
  static constexpr bool contains(char c) {
    auto b = static_cast<unsigned char>(c);
    return b >= LO && b <= HI;
  }
};
using HEB = CHARCLASS<128, 154>;  // CP862 alef ... tav, the letters the editor accepts
using ENG = CHARCLASS<'A', 'z'>;
using NUM = CHARCLASS<'1', '9'>;

// The column tutor's answer buffer; distinct from the shared STRALL that
// READNM edits.
extern ANYSTR STRALL;
// The set every caller passes as CHS. Nothing adds to it: empty all run.
extern CHARSET TERM;

// Shows TXT at cell (COL, ROW) and lets the child edit it in a field of
// MAXLEN characters until Enter (only once a printable character other than
// - + * / = c C was typed), Escape or F1. TRMCH gets 27 for Escape, 59 for
// F1 and keeps its value on Enter. CHS names further keys that are accepted
// without effect. Leaves DefaultFont size 2 (1 below 6 colours), colour
// LightMagenta and, once any cell was erased, SolidFill in Cyan.
void INPUTSTRE(ANYSTR& TXT, Integer MAXLEN, Integer COL, Integer ROW, CHARSET CHS, char& TRMCH);

}  // namespace UKLTV

// Every name but STRALL is unique in the program, so callers use it plainly.
using UKLTV::ANYSTR;
using UKLTV::CHARSET;
using UKLTV::ENG;
using UKLTV::HEB;
using UKLTV::INPUTSTRE;
using UKLTV::NUM;
using UKLTV::STR80;
using UKLTV::TERM;
