// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The column tutors' level and mode menus: their texts, the keys that choose,
// the keys that draw the menu again or are ignored, and the keys that leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/units/runtime.h"
#include "shell/kl1var.h"
#include "test_machine.h"
#include "tutor/ukl1.h"
#include "tutor_screen.h"

namespace {

using tutor_test::cell_text;
using tutor_test::Framebuffer;
using tutor_test::Script;
using tutor_test::text_at;

constexpr int kEsc = 27, kLeft = 0x100 + 75;

std::string cp(std::string_view text) {
  return std::string(text);
}

bool same(const Framebuffer& a, const Framebuffer& b) {
  for (int y = 0; y < Framebuffer::kHeight; ++y)
    for (int x = 0; x < Framebuffer::kWidth; ++x)
      if (a.at(x, y) != b.at(x, y)) return false;
  return true;
}

class TutorMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    Integer d = Detect, m = 0;
    INITGRAPH(d, m, "");
    CLEARDEVICE();
    RandSeed = 1;
  }
  testing_support::TestMachine machine_;
};

TEST_F(TutorMenu, AdditionMenusShowTheirTexts) {
  Script s;
  s.key('1', "level").key('9', "mode");
  ASSERT_TRUE(s.run(ADD2));
  const Framebuffer& level = s.shot("level");
  EXPECT_EQ(text_at(level, 100, 50, 12), cp("רוביח תולועפ"_cp));
  EXPECT_EQ(text_at(level, 100, 70, 18), cp("    דומיל תמר רחב "_cp));
  EXPECT_EQ(text_at(level, 100, 100, 23), cp("<1>  99 דע םירפסמ רוביח"_cp));
  EXPECT_EQ(text_at(level, 100, 120, 23), cp("<2> 999 דע םירפסמ רוביח"_cp));
  EXPECT_EQ(text_at(level, 100, 140, 23), cp("<9>               האיצי"_cp));
  const Framebuffer& mode = s.shot("mode");
  EXPECT_EQ(text_at(mode, 80, 100, 1), ">");
  EXPECT_EQ(text_at(mode, 100, 180, 11), cp("       רחב "_cp));
  EXPECT_EQ(text_at(mode, 100, 220, 17), cp("<1>       תואמגוד"_cp));
  EXPECT_EQ(text_at(mode, 100, 240, 17), cp("<2>         לוגרת"_cp));
  EXPECT_EQ(text_at(mode, 100, 260, 17), cp("<9>         האיצי"_cp));
}

TEST_F(TutorMenu, AdditionLevelKeys) {
  // Each level key marks its line; '3' and '4' are '1' and '2' again.
  const std::pair<char, int> levels[] = {{'1', 100}, {'2', 120}, {'3', 140}, {'4', 160}};
  for (auto [key, y] : levels) {
    SCOPED_TRACE(key);
    Script s;
    s.key(key).key('9', "mode");
    ASSERT_TRUE(s.run(ADD2));
    EXPECT_EQ(text_at(s.shot("mode"), 80, y, 1), ">");
    EXPECT_EQ(text_at(s.shot("mode"), 100, 220, 3), "<1>");
  }
  // Every other key but '9' draws the level menu afresh.
  for (int key : std::vector<int>{'0', '5', '6', '7', '8', 'a', kEsc, kLeft}) {
    SCOPED_TRACE(key);
    Script s;
    s.key(key, "first");
    if (key == kLeft) s.key('K');  // the arrow's scan code is read as a key of its own
    s.key('9', "again");
    ASSERT_TRUE(s.run(ADD2));
    EXPECT_EQ(s.given, s.steps.size());
    EXPECT_TRUE(same(s.shot("first"), s.shot("again")));
  }
}

TEST_F(TutorMenu, AdditionModeKeys) {
  // '9' leaves at once; any key but '1', '2' and '9' goes back to the levels.
  for (int key : std::vector<int>{'0', '3', '8', kEsc}) {
    SCOPED_TRACE(key);
    Script s;
    s.key('2', "levels").key(key).key('9', "levels again");
    ASSERT_TRUE(s.run(ADD2));
    EXPECT_EQ(s.given, s.steps.size());
    EXPECT_TRUE(same(s.shot("levels"), s.shot("levels again")));
  }
  Script s;
  s.key('2').key('2').key('9', "question");
  // '9' at the auxiliary-exercise question is just "no": the practice starts.
  EXPECT_FALSE(s.run(ADD2));
  EXPECT_EQ(text_at(s.shot("question"), 60, 380, 32), cp("(2-אל  1-ןכ) ? רזע יליגרת ףיסוהל"_cp));
  EXPECT_EQ(text_at(s.shot("question"), 80, 240, 1), ">");
}

TEST_F(TutorMenu, SubtractionMenusShowTheirTexts) {
  Script s;
  s.key('2', "level").key('9', "mode");
  ASSERT_TRUE(s.run(SUB2));
  const Framebuffer& level = s.shot("level");
  EXPECT_EQ(cell_text(level, 14, 7, 18), cp("    דומיל תמר רחב "_cp));
  EXPECT_EQ(cell_text(level, 10, 10, 23), cp("<1>  99 דע םירפסמ רוסיח"_cp));
  EXPECT_EQ(cell_text(level, 10, 12, 23), cp("<2> 999 דע םירפסמ רוסיח"_cp));
  EXPECT_EQ(cell_text(level, 10, 14, 23), cp("<9>               האיצי"_cp));
  const Framebuffer& mode = s.shot("mode");
  EXPECT_EQ(cell_text(mode, 14, 16, 14), cp("          רחב "_cp));
  EXPECT_EQ(cell_text(mode, 10, 18, 17), cp("<1>       תואמגוד"_cp));
  EXPECT_EQ(cell_text(mode, 10, 20, 17), cp("<2>         לוגרת"_cp));
  EXPECT_EQ(cell_text(mode, 10, 22, 17), cp("<9>         האיצי"_cp));
  // No marker for the chosen level.
  for (int row = 10; row <= 14; ++row) EXPECT_EQ(cell_text(mode, 9, row, 1), " ");
}

TEST_F(TutorMenu, SubtractionMenuKeys) {
  // '5' ... '9' leave at the level menu, '3' ... '9' at the mode menu.
  for (char key = '5'; key <= '9'; ++key) {
    SCOPED_TRACE(key);
    Script s;
    s.key(key);
    ASSERT_TRUE(s.run(SUB2));
    EXPECT_EQ(s.given, 1u);
  }
  for (char key = '3'; key <= '9'; ++key) {
    SCOPED_TRACE(key);
    Script s;
    s.key('1').key(key);
    ASSERT_TRUE(s.run(SUB2));
    EXPECT_EQ(s.given, 2u);
  }
  // Other keys are ignored at both menus, without drawing anything.
  Script s;
  s.key('a', "levels").key(kEsc).key('0').key(kLeft).key('4', "levels after");
  s.key('x', "modes").key(kEsc).key('0').key('9', "modes after");
  ASSERT_TRUE(s.run(SUB2));
  EXPECT_EQ(s.given, s.steps.size());
  EXPECT_TRUE(same(s.shot("levels"), s.shot("levels after")));
  EXPECT_TRUE(same(s.shot("modes"), s.shot("modes after")));
}

}  // namespace
