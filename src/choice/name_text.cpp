// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "choice/name_text.h"

#include <algorithm>
#include <vector>

#include "host/cp862.h"
#include "host/utf8.h"

namespace choice {
namespace {

// Turns a UTF-8 name into the font's bytes, in the order they stand on the screen from left to
// right. Both screen_text and font_lacks_a_letter decode the name character by character and pass
// it to add_glyphs, which appends up to two glyphs, each a font byte with a direction. screen_text
// then cuts the list to the width, settles the neutral directions and reverses runs into screen
// order, while font_lacks_a_letter just searches the list for the square. The list is in reading
// order, so the cut must come before the reversals.
enum class Dir { kLeft, kRight, kNeutral };

struct Glyph {
  char byte;
  Dir dir;
};

constexpr char kSquare = static_cast<char>(0xFE);  // the font's small square

// U+00C0..U+017F without their accents (Unicode's decompositions; letters
// that have none by their look).
constexpr std::string_view kLatinBase =
    "AAAAAAACEEEEIIIIDNOOOOO?OUUUUYTsaaaaaaaceeeeiiiidnooooo?ouuuuytyAaAaAaCcCcCcCcDdDdEeEeEeEeEe"
    "GgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYy"
    "YZzZzZzs";

// The letters and signs of Latin-1 that the font draws, at their CP862 codes.
constexpr struct {
  char32_t cp;
  unsigned char byte;
} kLatinInFont[] = {
    {0xA1, 0xAD}, {0xA2, 0x9B}, {0xA3, 0x9C}, {0xA5, 0x9D}, {0xAA, 0xA6},
    {0xAB, 0xAE}, {0xAC, 0xAA}, {0xB0, 0xF8}, {0xB1, 0xF1}, {0xB2, 0xFD},
    {0xB5, 0xE6}, {0xB7, 0xFA}, {0xBA, 0xA7}, {0xBB, 0xAF}, {0xBC, 0xAC},
    {0xBD, 0xAB}, {0xBF, 0xA8}, {0xD1, 0xA5}, {0xDF, 0xE1}, {0xE1, 0xA0},
    {0xED, 0xA1}, {0xF1, 0xA4}, {0xF3, 0xA2}, {0xF7, 0xF6}, {0xFA, 0xA3},
};

// U+FB1D..U+FB4E, Hebrew letters with their points as one character: the
// letter's CP862 code (0: a point or sign alone).
constexpr unsigned char kHebrewForms[] = {
    0x89, 0x00, 0x00, 0x92, 0x80, 0x83, 0x84, 0x8B, 0x8C, 0x8D, 0x98, 0x9A, 0x00,
    0x99, 0x99, 0x99, 0x99, 0x80, 0x80, 0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86,
    0x00, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x00, 0x8E, 0x00, 0x90, 0x91, 0x00, 0x93,
    0x94, 0x00, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x85, 0x81, 0x8B, 0x94,
};

char hebrew(char32_t letter) {
  return static_cast<char>(cp862::to_byte(letter));
}

bool right_to_left_script(char32_t cp) {
  // Used just for a character drawn as the square: it tells which way that square runs, so an
  // undrawable letter still keeps its place among its neighbours.
  return (cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) ||
         (cp >= 0xFE70 && cp <= 0xFEFF) || (cp >= 0x10800 && cp <= 0x10FFF) ||
         (cp >= 0x1E800 && cp <= 0x1EFFF);
}

// What one character of the name draws, in reading order.
void add_glyphs(char32_t cp, std::vector<Glyph>& out) {
  // Digits count as left-to-right letters, so "12" keeps its order inside a Hebrew name, and a
  // name that opens with a digit runs left to right as a whole.
  auto ascii = [](char32_t c) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    return Glyph{static_cast<char>(c), letter ? Dir::kLeft : Dir::kNeutral};
  };
  if (cp >= 0x20 && cp < 0x7F) return out.push_back(ascii(cp));
  if (cp862::is_hebrew_letter(cp)) return out.push_back({hebrew(cp), Dir::kRight});
  if (cp >= 0x05F0 && cp <= 0x05F2) {  // the Yiddish double letters
    const char32_t second = cp == 0x05F0 ? 0x05D5 : 0x05D9;
    out.push_back({hebrew(cp == 0x05F2 ? 0x05D9 : 0x05D5), Dir::kRight});
    return out.push_back({hebrew(second), Dir::kRight});
  }
  if (cp == 0x05F3 || cp == 0x05F4) return out.push_back({cp == 0x05F3 ? '\'' : '"', Dir::kRight});
  if (cp == 0x05BE) return out.push_back({'-', Dir::kNeutral});  // maqaf
  if (cp == 0xFB4F) {                                            // alef lamed
    out.push_back({hebrew(0x05D0), Dir::kRight});
    return out.push_back({hebrew(0x05DC), Dir::kRight});
  }
  // The table has one byte per entry, so sizeof is its length, and the last character it covers is
  // U+FB4E. A zero entry adds no glyph, and so is not reported as lacking either.
  if (cp >= 0xFB1D && cp < 0xFB1D + sizeof kHebrewForms) {
    const unsigned char b = kHebrewForms[cp - 0xFB1D];
    if (b != 0) out.push_back({static_cast<char>(b), Dir::kRight});
    return;
  }
  if (platform::is_mark_or_invisible(cp)) return;
  if (cp == 0xA0 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x3000)
    return out.push_back({' ', Dir::kNeutral});
  // Must come before kLatinBase, which also covers U+00E1: here it keeps its accent, there it
  // would become a plain 'a'.
  for (const auto& l : kLatinInFont)
    if (l.cp == cp) return out.push_back({static_cast<char>(l.byte), Dir::kLeft});
  if (cp >= 0xC0 && cp < 0xC0 + kLatinBase.size() && kLatinBase[cp - 0xC0] != '?')
    return out.push_back({kLatinBase[cp - 0xC0], Dir::kLeft});
  // No other branch yields this byte, so font_lacks_a_letter can take it as the sign of a
  // character the font cannot draw.
  out.push_back({kSquare, right_to_left_script(cp) ? Dir::kRight : Dir::kLeft});
}

// A bracket in a right-to-left run opens towards the left, so its byte is swapped for its
// partner's shape; the reversal moves bytes but does not turn them.
char mirrored(char c) {
  switch (c) {
    case '(':
      return ')';
    case ')':
      return '(';
    case '[':
      return ']';
    case ']':
      return '[';
    case '{':
      return '}';
    case '}':
      return '{';
    case '<':
      return '>';
    case '>':
      return '<';
    default:
      return c;
  }
}

}  // namespace

// The result has one byte per glyph and at most `width` of them; an empty name gives an empty
// text.
std::string screen_text(std::string_view name, std::size_t width) {
  std::vector<Glyph> g;
  for (std::size_t i = 0; i < name.size();) {
    std::optional<char32_t> cp = platform::decode_utf8(name, i);
    // A failed decode steps over one byte, so the loop still ends on broken UTF-8.
    if (!cp) ++i, cp = 0xFFFD;
    if (*cp >= 0x20) add_glyphs(*cp, g);
  }
  if (g.size() > width) {
    // Two places are kept for the dots: with width 26, a name of 30 glyphs keeps 24. Width 1
    // leaves a single dot, width 0 nothing.
    g.resize(width >= 2 ? width - 2 : 0);
    while (!g.empty() && g.back().byte == ' ') g.pop_back();
    g.insert(g.end(), std::min<std::size_t>(width, 2), Glyph{'.', Dir::kNeutral});
  }
  // The direction of the whole is that of its first letter. Signs and blanks
  // between letters of one direction go with them, others with the whole.
  auto first =
      std::find_if(g.begin(), g.end(), [](const Glyph& x) { return x.dir != Dir::kNeutral; });
  const Dir base = first == g.end() ? Dir::kLeft : first->dir;
  for (std::size_t i = 0; i < g.size();) {
    if (g[i].dir != Dir::kNeutral) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < g.size() && g[end].dir == Dir::kNeutral) ++end;
    // The glyph before is already settled, since the scan runs forward; at either end of the name
    // the base direction stands in for the neighbour.
    const Dir before = i == 0 ? base : g[i - 1].dir;
    const Dir after = end == g.size() ? base : g[end].dir;
    for (std::size_t k = i; k < end; ++k) g[k].dir = before == after ? before : base;
    i = end;
  }
  // Levels as the bidirectional rules give them, then each run reversed
  // from the highest level down.
  std::vector<int> level(g.size());
  for (std::size_t i = 0; i < g.size(); ++i)
    level[i] =
        base == Dir::kRight ? (g[i].dir == Dir::kRight ? 1 : 2) : (g[i].dir == Dir::kRight ? 1 : 0);
  std::string text;
  for (const Glyph& x : g) text += x.dir == Dir::kRight ? mirrored(x.byte) : x.byte;
  // Hebrew alef, bet, a blank and "12" have levels 1 1 1 2 2. The first pass turns "12" into "21";
  // the second reverses all five, giving "12", blank, bet, alef, with the number readable again.
  for (int at = 2; at >= 1; --at) {
    for (std::size_t i = 0; i < text.size();) {
      if (level[i] < at) {
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < text.size() && level[end] >= at) ++end;
      std::reverse(text.begin() + static_cast<std::ptrdiff_t>(i),
                   text.begin() + static_cast<std::ptrdiff_t>(end));
      std::reverse(level.begin() + static_cast<std::ptrdiff_t>(i),
                   level.begin() + static_cast<std::ptrdiff_t>(end));
      i = end;
    }
  }
  return text;
}

// Looks at the whole name, including what screen_text would cut off.
bool font_lacks_a_letter(std::string_view name) {
  std::vector<Glyph> g;
  for (std::size_t i = 0; i < name.size();) {
    std::optional<char32_t> cp = platform::decode_utf8(name, i);
    if (!cp) ++i, cp = 0xFFFD;
    if (*cp >= 0x20) add_glyphs(*cp, g);
  }
  return std::any_of(g.begin(), g.end(), [](const Glyph& x) { return x.byte == kSquare; });
}

}  // namespace choice
