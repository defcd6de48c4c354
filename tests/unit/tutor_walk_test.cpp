// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The column tutors worked through chosen exercises on the real screen: the
// digits of each column, the carry and borrow explanations, the auxiliary
// exercise, the typed answers and the result line.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/units/runtime.h"
#include "shell/kl1var.h"
#include "test_machine.h"
#include "tutor/ukl1.h"
#include "tutor_screen.h"

namespace {

using tutor_test::cell_colour;
using tutor_test::cell_text;
using tutor_test::Framebuffer;
using tutor_test::Script;
using tutor_test::text_at;

constexpr int kEnter = 13, kEsc = 27;

// A seed of the generator whose first exercise is TOP over BOTTOM, drawn the
// way each tutor draws it for the range Q2.
Longint addition_seed(Word q2, int top, int bottom) {
  for (Longint seed = 0;; ++seed) {
    RandSeed = seed;
    int a = Random(q2) + 1, b = Random(q2) + 1;
    if ((a == top && b == bottom) || (a == bottom && b == top)) return seed;
  }
}

Longint subtraction_seed(Word q2, int top, int bottom) {
  for (Longint seed = 0;; ++seed) {
    RandSeed = seed;
    int a = Random(static_cast<Word>(2 * q2)) + 2;
    if (a == top && Random(static_cast<Word>(a - 1)) + 1 == bottom) return seed;
  }
}

std::string cp(std::string_view text) {
  return std::string(text);
}

// Records every word that the auxiliary exercise's answer earns, at cell
// (32, 12), as it appears on an exercise screen (the one with the rule).
class WordWatch final : public platform::TimedDevice {
 public:
  WordWatch() { platform::add_device(this); }
  ~WordWatch() override { platform::remove_device(this); }
  void step(platform::Micros) override {
    const Framebuffer& s = platform::machine().screen;
    if (s.at(128, 160) == Black) return;
    std::string w = cell_text(s, 32, 12, 4);
    w.erase(w.find_last_not_of(' ') + 1);
    if (w != last_ && !w.empty()) words.push_back(w);
    last_ = w;
  }
  platform::Micros next_due() const override { return platform::Clock::kForever; }
  std::vector<std::string> words;

 private:
  std::string last_;
};

// Counts how often each watched cell of the exercise screen turns
// LightMagenta before the first prompt to go on appears: the blinks of the
// first column.
class BlinkCount final : public platform::TimedDevice {
 public:
  explicit BlinkCount(std::vector<std::pair<int, int>> cells)
      : cells_(std::move(cells)), last_(cells_.size(), Black), counts(cells_.size(), 0) {
    platform::add_device(this);
  }
  ~BlinkCount() override { platform::remove_device(this); }
  void step(platform::Micros) override {
    const Framebuffer& s = platform::machine().screen;
    done_ = done_ || text_at(s, 24, 400, 1) != " ";
    if (done_ || s.at(128, 160) == Black) return;  // only the exercise screen counts
    for (std::size_t k = 0; k < cells_.size(); ++k) {
      int c = cell_colour(s, cells_[k].first, cells_[k].second);
      if (c == LightMagenta && last_[k] != LightMagenta) ++counts[k];
      last_[k] = c;
    }
  }
  platform::Micros next_due() const override { return platform::Clock::kForever; }

 private:
  std::vector<std::pair<int, int>> cells_;
  std::vector<int> last_;
  bool done_ = false;

 public:
  std::vector<int> counts;
};

class TutorWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    Integer d = Detect, m = 0;
    INITGRAPH(d, m, "");
  }
  testing_support::TestMachine machine_;
};

TEST_F(TutorWalk, AdditionExamplesCarryIntoAThirdColumn) {
  RandSeed = addition_seed(499, 68, 57);
  Script s;
  s.keys("21").key(kEnter, "units").key(kEnter, "tens").key(kEnter, "hundreds").key(kEsc, "end");
  ASSERT_TRUE(s.run(ADD2));
  EXPECT_EQ(CH, kEsc);

  const Framebuffer& units = s.shot("units");
  EXPECT_EQ(cell_text(units, 8, 7, 2), "68");
  EXPECT_EQ(cell_text(units, 8, 9, 2), "57");
  EXPECT_EQ(cell_text(units, 14, 12, 14), "    8 + 7 = 15");
  EXPECT_EQ(cell_text(units, 9, 12, 1), "5");
  EXPECT_EQ(cell_colour(units, 9, 12), LightRed);
  EXPECT_EQ(cell_text(units, 18, 15, 22), cp("רוכזנ 1 תורשעה תרפס תא"_cp));
  EXPECT_EQ(cell_text(units, 18, 17, 22), cp("  האבה הלועפה עוציבל  "_cp));
  EXPECT_EQ(cell_text(units, 18, 20, 21), cp("      תודיחיה תרפס תא"_cp));
  EXPECT_EQ(cell_text(units, 18, 23, 21), cp("        .האצותב םושרנ"_cp));
  EXPECT_EQ(cell_text(units, 15, 8, 1), " ");  // nothing carried into the units
  EXPECT_EQ(text_at(units, 24, 400, 15), cp("ךשמהל Enter שקה"_cp));

  const Framebuffer& tens = s.shot("tens");
  EXPECT_EQ(cell_text(tens, 15, 8, 20), cp("1:רוכזנ תמדוק הלועפמ"_cp));
  EXPECT_EQ(cell_colour(tens, 15, 8), LightCyan);
  EXPECT_EQ(cell_text(tens, 14, 12, 14), "1 + 6 + 5 = 12");
  EXPECT_EQ(cell_text(tens, 8, 12, 2), "25");
  EXPECT_EQ(cell_text(tens, 18, 15, 22), cp("רוכזנ 1 תורשעה תרפס תא"_cp));

  // The sum is one digit longer: two zeros and the carry.
  const Framebuffer& hundreds = s.shot("hundreds");
  EXPECT_EQ(cell_text(hundreds, 14, 12, 13), "1 + 0 + 0 = 1");
  EXPECT_EQ(cell_text(hundreds, 7, 7, 3), "068");
  EXPECT_EQ(cell_text(hundreds, 7, 9, 3), "057");
  EXPECT_EQ(cell_text(hundreds, 18, 15, 22), std::string(22, ' '));

  const Framebuffer& end = s.shot("end");
  EXPECT_EQ(cell_text(end, 6, 12, 4), " 125");
  EXPECT_EQ(cell_text(end, 14, 12, 14), std::string(14, ' '));
  EXPECT_EQ(text_at(end, 24, 400, 26), cp("Esc-האיציל ךשמהל-Enter שקה"_cp));
  EXPECT_EQ(text_at(end, 180, 10, 14), cp(" רוביח תואמגוד"_cp));
}

TEST_F(TutorWalk, AdditionPracticeWaitsForTheRightAnswers) {
  RandSeed = addition_seed(499, 68, 57);
  WordWatch watch;
  Script s;
  s.keys("221");
  // Units: 14 is wrong, 15 right; then the digit, first a wrong 4.
  s.key('1', "aux units").keys("4").key(kEnter).keys("15").key(kEnter);
  s.key('4', "digit units").key(kEnter).key('5', "again").key(kEnter).key(kEnter, "units");
  s.keys("12").key(kEnter).keys("2").key(kEnter).key(kEnter);
  // The last column's digit is 1; the key that stops the "^" is typed.
  s.keys("1").key(kEnter).key('1', "digit hundreds").key(kEnter).key(kEnter);
  s.key(kEsc, "end");
  ASSERT_TRUE(s.run(ADD2));

  EXPECT_EQ(watch.words, (std::vector<std::string>{cp(KL1VAR::BAD), cp(KL1VAR::GOOD),
                                                   cp(KL1VAR::GOOD), cp(KL1VAR::GOOD)}));
  EXPECT_EQ(text_at(s.shot("aux units"), 180, 10, 13), cp(" רוביח יליגרת"_cp));
  EXPECT_EQ(cell_text(s.shot("aux units"), 18, 12, 8), "8 + 7 = ");
  EXPECT_EQ(cell_text(s.shot("aux units"), 26, 13, 3), "---");
  const Framebuffer& digit = s.shot("digit units");
  EXPECT_EQ(cell_text(digit, 9, 13, 1), "^");
  EXPECT_EQ(cell_text(digit, 18, 15, 22), cp("רוכזנ 1 תורשעה תרפס תא"_cp));
  EXPECT_EQ(cell_text(digit, 18, 20, 21), cp("םושרנ תודיחיה תרפס תא"_cp));
  EXPECT_EQ(cell_text(digit, 18, 23, 21), cp("^-ה ןמיסל לעמ ,האצותב"_cp));
  // A wrong digit opens the field again and stays in view meanwhile.
  EXPECT_EQ(cell_text(s.shot("again"), 9, 12, 1), "4");
  EXPECT_EQ(text_at(s.shot("again"), 24, 400, 3), "   ");
  EXPECT_EQ(cell_text(s.shot("units"), 9, 12, 1), "5");
  EXPECT_EQ(cell_colour(s.shot("units"), 9, 12), LightMagenta);
  EXPECT_EQ(cell_text(s.shot("digit hundreds"), 14, 12, 4), "1 + ");
  const Framebuffer& end = s.shot("end");
  EXPECT_EQ(cell_text(end, 7, 12, 3), "125");
}

TEST_F(TutorWalk, PracticeWithoutAuxiliaryExercises) {
  RandSeed = addition_seed(49, 36, 27);
  Script s;
  // Any key but '1' at the question turns the auxiliary exercises off; an
  // empty answer hands in 0 and is no digit here.
  s.keys("12x").key('3', "digit units").key(kEnter).key(kEnter, "units");
  s.key(kEsc).key('6').key(kEnter).key(kEnter).key(kEsc, "end");
  ASSERT_TRUE(s.run(ADD2));
  EXPECT_EQ(cell_text(s.shot("digit units"), 14, 12, 16), std::string(16, ' '));
  EXPECT_EQ(cell_text(s.shot("end"), 8, 12, 2), "63");
}

TEST_F(TutorWalk, DigitsBlinkInTheirColumnAndTheExerciseRow) {
  // Cells: top and bottom digit of the units, their copies in row 12, and
  // the result digit.
  const std::vector<std::pair<int, int>> cells = {{9, 7}, {9, 9}, {18, 12}, {22, 12}, {9, 12}};
  struct Case {
    const char* name;
    void (*tutor)();
    Longint seed;
    std::vector<int> blinks;
  } cases[] = {
      {"addition", ADD2, addition_seed(49, 36, 27), {6, 6, 6, 6, 6}},
      // The top digit blinks only in the exercise row, the bottom one five times.
      {"subtraction", SUB2, subtraction_seed(49, 73, 48), {0, 5, 6, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLEARDEVICE();
    RandSeed = c.seed;
    BlinkCount count(cells);
    Script s;
    s.keys("11").key(kEsc).key(kEsc).key(kEsc);
    ASSERT_TRUE(s.run(c.tutor));
    EXPECT_EQ(count.counts, c.blinks);
  }
}

TEST_F(TutorWalk, SubtractionPracticeJudgesTheAuxiliaryAnswer) {
  RandSeed = subtraction_seed(49, 73, 48);
  WordWatch watch;
  Script s;
  s.keys("121").key('4', "aux").key(kEnter).key('5', "again").key(kEnter);
  s.key('5').key(kEnter).key(kEnter).keys("2").key(kEnter).key('2').key(kEnter).key(kEnter);
  s.key(kEsc);
  ASSERT_TRUE(s.run(SUB2));
  EXPECT_EQ(watch.words,
            (std::vector<std::string>{cp(KL1VAR::BAD), cp(KL1VAR::GOOD), cp(KL1VAR::GOOD)}));
  // The wrong answer stays in its field while the next one is typed.
  EXPECT_EQ(cell_text(s.shot("again"), 26, 12, 1), "4");
  EXPECT_EQ(cell_text(s.shot("again"), 32, 12, 4), "    ");
}

struct SubColumn {
  std::string aux;           // the auxiliary exercise from cell (13, 12)
  int answer;                // its answer
  std::string lent1, lent2;  // cells (3, 16) and (3, 18) while it is asked
  std::string borrow;        // and cell (3, 20) or (3, 25)
  int borrow_row;
  char digit;
};

struct SubCase {
  const char* name;
  Word q2;
  int top, bottom;
  const char* level;
  std::vector<SubColumn> columns;
  std::string result;
};

std::string lent(int instead_of, int written) {
  return std::to_string(written) + cp(" םושרנ "_cp) + std::to_string(instead_of) +
         cp(" םוקמב ןכלו"_cp);
}
std::string smaller(int top, int bottom) {
  return cp("10 הוולנ ןכלו "_cp) + std::to_string(bottom) + cp("-מ ןטק "_cp) + std::to_string(top);
}
std::string padded(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), ' ');
}

TEST_F(TutorWalk, SubtractionBorrowsColumnByColumn) {
  const std::string from_zero = cp("10 וניול רבכ ןכל 0-מ ונתחפה"_cp);
  const std::string lent10 = cp("10:וניוול תמדוק הלועפב"_cp);
  const std::vector<SubCase> cases = {
      {"73 - 48",
       49,
       73,
       48,
       "1",
       {{"10 + 3 - 8 = ", 5, "", "", smaller(3, 8), 20, '5'},
        {"     6 - 4 = ", 2, lent10, lent(7, 6), "", 0, '2'}},
       "25"},
      {"101 - 2",
       499,
       101,
       2,
       "2",
       {{"10 + 1 - 2 = ", 9, "", "", smaller(1, 2), 20, '9'},
        {"     9 - 0 = ", 9, "", "", from_zero, 25, '9'},
        {"     0 - 0 = ", 0, lent10, lent(1, 0), "", 0, '0'}},
       "099"},
      {"105 - 17",
       499,
       105,
       17,
       "4",
       {{"10 + 5 - 7 = ", 8, "", "", smaller(5, 7), 20, '8'},
        {"     9 - 1 = ", 8, "", "", from_zero, 25, '8'},
        {"     0 - 0 = ", 0, lent10, lent(1, 0), "", 0, '0'}},
       "088"},
      {"52 - 48",
       49,
       52,
       48,
       "3",
       {{"10 + 2 - 8 = ", 4, "", "", smaller(2, 8), 20, '4'},
        {"     4 - 4 = ", 0, lent10, lent(5, 4), "", 0, '0'}},
       "04"},
  };
  const std::string titles[] = {cp(":תודיחי רוסיח"_cp), cp(":תורשע  רוסיח"_cp),
                                cp(":תואמ   רוסיח"_cp)};
  for (const SubCase& c : cases) {
    SCOPED_TRACE(c.name);
    RandSeed = subtraction_seed(c.q2, c.top, c.bottom);
    Script s;
    s.keys(std::string(c.level) + "21");
    for (std::size_t k = 0; k < c.columns.size(); ++k) {
      const SubColumn& col = c.columns[k];
      std::string answer = std::to_string(col.answer), n = std::to_string(k);
      // The key that stops the "---" is the answer's first digit.
      s.key(answer[0], "aux " + n).keys(answer.substr(1)).key(kEnter);
      s.key(col.digit, "digit " + n).key(kEnter).key(kEnter);
    }
    s.key(kEsc, "end");
    ASSERT_TRUE(s.run(SUB2));

    for (std::size_t k = 0; k < c.columns.size(); ++k) {
      const SubColumn& col = c.columns[k];
      std::string n = std::to_string(k);
      SCOPED_TRACE("column " + n);
      const Framebuffer& aux = s.shot("aux " + n);
      EXPECT_EQ(cell_text(aux, 22, 7, 13), titles[k]);
      EXPECT_EQ(cell_text(aux, 13, 12, 13), col.aux);
      // Both digits end their blinking in LightRed.
      EXPECT_EQ(cell_colour(aux, 18, 12), LightRed);
      EXPECT_EQ(cell_colour(aux, 22, 12), LightRed);
      EXPECT_EQ(cell_text(aux, 3, 16, 22), padded(col.lent1, 22));
      EXPECT_EQ(cell_text(aux, 3, 18, 20), padded(col.lent2, 20));
      if (!col.lent1.empty()) {
        EXPECT_EQ(cell_colour(aux, 3, 16), Yellow);
      }
      if (col.borrow_row != 0) {
        EXPECT_EQ(cell_text(aux, 3, col.borrow_row, static_cast<int>(col.borrow.size())),
                  col.borrow);
        EXPECT_EQ(cell_colour(aux, 3, col.borrow_row), LightMagenta);
      }
      const Framebuffer& digit = s.shot("digit " + n);
      // The borrow explanation is gone once the digit is asked.
      EXPECT_EQ(cell_text(digit, 3, 20, 4), "    ");
      EXPECT_EQ(cell_text(digit, 3, 25, 4), "    ");
      EXPECT_EQ(cell_text(digit, 9 - static_cast<int>(k), 13, 1), "^");
    }
    int width = static_cast<int>(c.result.size());
    EXPECT_EQ(cell_text(s.shot("end"), 10 - width, 12, width), c.result);
    EXPECT_EQ(cell_text(s.shot("end"), 9 - width, 12, 1), " ");
  }
}

}  // namespace
