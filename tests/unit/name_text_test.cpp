// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Names as the choice of child draws them: in the font's bytes, in the order
// they are drawn, Hebrew from the right, cut to the width of the screen.
#include "choice/name_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/units/pascal.h"

namespace {

TEST(NameText, NamesAreDrawnInTheirOwnDirection) {
  struct Case {
    std::string name, drawn;
  };
  const Case cases[] = {
      {"דנה", "הנד"_cp},
      {"Yossi", "Yossi"},
      {"נועה כהן", "ןהכ העונ"_cp},
      {"דנה 2", "2 הנד"_cp},            // a number inside Hebrew reads left to right
      {"Dana כהן", "Dana ןהכ"_cp},      // a Latin name keeps its order
      {"כהן (Dana)", "(Dana) ןהכ"_cp},  // brackets turn with the Hebrew
      {"שָׁלוֹם", "םולש"_cp},              // points left out
      {"\u05E9\u05C1\u05D9", "יש"_cp},  // shin dot left out
      {"ﬠלי", "ילע"_cp},                // a letter's presentation form
      {"Émile Zoë", "Emile Zoe"},
      {"Ñuño", "\xA5u\xA4o"},             // the font's own accented letters
      {"Алёна", std::string(5, '\xFE')},  // a script the font lacks
      {"d\u200Fa", "da"},                 // a direction mark draws nothing
      {"\xFF", "\xFE"},                   // nor does a byte that is not UTF-8 hide
  };
  for (const Case& c : cases) EXPECT_EQ(choice::screen_text(c.name, 26), c.drawn) << c.name;
}

TEST(NameText, LongNamesAreCutAtTheirEnd) {
  EXPECT_EQ(choice::screen_text(std::string(30, 'a'), 26), std::string(24, 'a') + "..");
  std::string alef;
  for (int i = 0; i < 30; ++i) alef += "א";
  // The end of a Hebrew name is at its left.
  EXPECT_EQ(choice::screen_text(alef, 26), ".." + std::string(24, '\x80'));
  EXPECT_EQ(choice::screen_text("abcdefgh", 8), "abcdefgh");
  EXPECT_EQ(choice::screen_text("abc defgh", 6), "abc..");  // no blank before the dots
}

}  // namespace
