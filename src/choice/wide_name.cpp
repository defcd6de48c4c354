// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "choice/wide_name.h"

#include <algorithm>
#include <string>

#include "choice/name_text.h"
#include "host/utf8.h"

#ifdef KALVO_WIDE_NAMES
#include <fribidi.h>
#endif

namespace choice {

#ifdef KALVO_WIDE_NAMES
namespace {

struct Entry {
  char32_t cp;
  int width;
  const char* bits;
};
// Unifont's glyphs of the scripts wanted, written at build time.
constexpr Entry kGlyphs[] = {
#include "unifont_glyphs.inc"
};

int hex(char c) {
  return c <= '9' ? c - '0' : c - 'A' + 10;
}

bool glyph_of(char32_t cp, WideGlyph& out) {
  auto it = std::lower_bound(std::begin(kGlyphs), std::end(kGlyphs), cp,
                             [](const Entry& e, char32_t c) { return e.cp < c; });
  if (it == std::end(kGlyphs) || it->cp != cp) return false;
  out.width = it->width;
  const int digits = it->width / 4;
  for (int row = 0; row < 16; ++row) {
    unsigned bits = 0;
    for (int d = 0; d < digits; ++d)
      bits = bits << 4 | static_cast<unsigned>(hex(it->bits[row * digits + d]));
    out.rows[row] = static_cast<std::uint16_t>(bits << (16 - it->width));
  }
  return true;
}

}  // namespace

std::vector<WideGlyph> wide_name(std::string_view name, std::size_t width) {
  if (!font_lacks_a_letter(name)) return {};
  // The letters in reading order, a long name cut to leave room for "..".
  std::u32string logical;
  std::size_t letters = 0;
  bool cut = false;
  for (std::size_t i = 0; i < name.size();) {
    const std::optional<char32_t> cp = platform::decode_utf8(name, i);
    if (!cp) return {};
    if (*cp < 0x20) continue;
    const bool mark = platform::is_mark_or_invisible(*cp);
    if (!mark && letters == width) {
      cut = true;
      break;
    }
    logical += *cp;
    letters += !mark;
  }
  if (cut) {
    while (letters > (width >= 2 ? width - 2 : 0)) {
      if (!platform::is_mark_or_invisible(logical.back())) --letters;
      logical.pop_back();
    }
    logical += U"..";
  }
  // Joined and in the order drawn: FriBidi's Arabic shaping gives each
  // letter its form (initial, medial, final, alone) and the ligatures.
  std::vector<FriBidiChar> in(logical.begin(), logical.end()), out(in.size() + 1);
  FriBidiParType base = FRIBIDI_PAR_ON;
  if (!fribidi_log2vis(in.data(), static_cast<FriBidiStrIndex>(in.size()), &base, out.data(),
                       nullptr, nullptr, nullptr))
    return {};
  std::vector<WideGlyph> glyphs;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const char32_t cp = out[i];
    // A mark has no cell of its own; what joining removed is a zero-width char.
    if (platform::is_mark_or_invisible(cp) || cp == 0xFEFF) continue;
    WideGlyph g;
    if (!glyph_of(cp, g)) return {};
    glyphs.push_back(g);
  }
  return glyphs;
}

#else

// The page has a choice of its own, in the browser's fonts: its program
// never draws this screen.
std::vector<WideGlyph> wide_name(std::string_view, std::size_t) {
  return {};
}

#endif

}  // namespace choice
