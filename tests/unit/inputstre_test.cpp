// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The line editor and the number reader: what typed keys leave in the text,
// what the field shows, the blinking cursor, and the style left in force.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "input/readnm.h"
#include "input/ukltv.h"
#include "platform/keyboard/erase_key.h"
#include "platform/machine/machine.h"
#include "platform/units/crt.h"
#include "platform/units/graph.h"
#include "shell/kl1var.h"
#include "test_machine.h"

namespace {

using platform::Micros;

// Key codes as pushed into the keyboard buffer; an extended key is 0x100 +
// its scan code, and kErase the on-screen keys' erase key.
constexpr int kEnter = 13, kEsc = 27;
constexpr int kF1 = 0x100 + 59, kLeft = 0x100 + 75, kRight = 0x100 + 77, kDel = 0x100 + 83;
constexpr int kHome = 0x100 + 71, kUp = 0x100 + 72, kEnd = 0x100 + 79, kDown = 0x100 + 80,
              kIns = 0x100 + 82;
constexpr int kErase = 0x200;

void push_keys(const std::vector<int>& keys) {
  auto& q = platform::machine().key_queue;
  for (int k : keys) {
    if (k == kErase)
      q.push_erase();
    else if (k >= 0x100)
      q.push_extended(static_cast<std::uint8_t>(k - 0x100));
    else
      q.push_char(static_cast<std::uint8_t>(k));
  }
}

std::vector<int> chars(const std::string& s) {
  std::vector<int> keys;
  for (unsigned char c : s) keys.push_back(c);
  return keys;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Integer d = Detect, m = 0;
    INITGRAPH(d, m, "");
  }
  void TearDown() override { platform::set_key_request_hook(nullptr); }
  static int px(int x, int y) { return platform::machine().screen.at(x, y); }
  // What `keys` leave in a field of two blanks at (col, row) of a cleared screen.
  static ANYSTR typed_on_clear_screen(const std::vector<int>& keys, Integer maxlen, Integer col,
                                      Integer row) {
    CLEARDEVICE();
    platform::machine().key_queue.clear();
    push_keys(keys);
    ANYSTR text = "  ";
    char trmch = 0;
    INPUTSTRE(text, maxlen, col, row, TERM, trmch);
    return text;
  }
  // The pixels of the screen that differ from `shown` alone drawn in the
  // field's LightMagenta at cell (col, row) on a cleared screen.
  static int pixels_not_showing(const std::string& shown, Integer col, Integer row) {
    platform::Framebuffer got = platform::machine().screen;
    CLEARDEVICE();
    SETTEXTSTYLE(DefaultFont, HorizDir, 2);
    SETCOLOR(LightMagenta);
    OUTTEXTXY(16 * col, 16 * row - 16, shown);
    const platform::Framebuffer& want = platform::machine().screen;
    int differing = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) differing += got.at(x, y) != want.at(x, y);
    return differing;
  }
  testing_support::TestMachine machine_;
};

struct EditCase {
  const char* name;
  std::string start;
  Integer maxlen;
  std::vector<int> keys;
  std::string text;  // the edited text on return
  char trmch;        // 'x' when untouched (Enter ended the entry)
};

TEST_F(InputTest, KeySequencesGiveTheirTexts) {
  const std::vector<EditCase> cases = {
      {"two digits", "  ", 2, chars("12") + std::vector{kEnter}, "12", 'x'},
      {"one digit keeps one blank", "  ", 2, chars("1") + std::vector{kEnter}, "1 ", 'x'},
      {"third key pushes the second out", "  ", 2, chars("123") + std::vector{kEnter}, "13", 'x'},
      {"width 1 keeps the last key", "  ", 1, chars("12") + std::vector{kEnter}, "2 ", 'x'},
      {"enter before typing is ignored", "  ", 2,
       std::vector{kEnter} + chars("5") + std::vector{kEnter}, "5 ", 'x'},
      {"signs do not open enter", "  ", 2,
       chars("+") + std::vector{kEnter} + chars("3") + std::vector{kEnter}, "+3", 'x'},
      {"c does not open enter", "  ", 2, chars("c") + std::vector{kEnter, kEsc}, "c ", 27},
      {"escape at once", "  ", 2, {kEsc}, "  ", 27},
      {"F1 at once", "  ", 2, {kF1}, "  ", 59},
      {"left at the start does nothing", "  ", 2,
       std::vector{kLeft} + chars("7") + std::vector{kEnter}, "7 ", 'x'},
      {"left then insert in front", "  ", 2,
       chars("12") + std::vector{kLeft} + chars("3") + std::vector{kEnter}, "31", 'x'},
      {"right moves back onto the second", "  ", 2,
       chars("12") + std::vector{kLeft, kRight} + chars("3") + std::vector{kEnter}, "13", 'x'},
      {"right at the field's end does nothing", "  ", 2,
       chars("1") + std::vector{kRight} + chars("2") + std::vector{kEnter}, "12", 'x'},
      {"delete the trailing blank", "  ", 2, chars("1") + std::vector{kDel, kEnter}, "1", 'x'},
      {"delete past the end changes nothing", "  ", 2, chars("1") + std::vector{kDel, kDel, kEnter},
       "1", 'x'},
      {"delete at the start shortens the text", "  ", 2,
       std::vector{kDel} + chars("4") + std::vector{kEnter}, "4 ", 'x'},
      {"rejected keys change nothing", "  ", 2,
       std::vector{8, 9, 127, 155, 200, 255, 1, kHome, kEnd, kIns, kUp, kDown} + chars("5") +
           std::vector{kEnter},
       "5 ", 'x'},
      {"hebrew letters in typing order", "  ", 2, std::vector{0x80, 0x9A, kEnter},
       std::string("את"_cp), 'x'},
      {"width 0 rejects every key", "  ", 0, chars("5") + std::vector{kEnter, kEsc}, "  ", 27},
      {"an empty text puts the second key first", "", 2, chars("ab") + std::vector{kEnter}, "ba",
       'x'},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::machine().key_queue.clear();
    push_keys(c.keys);
    ANYSTR text = c.start;
    char trmch = 'x';
    INPUTSTRE(text, c.maxlen, 10, 12, TERM, trmch);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(trmch, c.trmch);
    // The last key ended the entry, so nothing earlier did.
    EXPECT_TRUE(platform::machine().key_queue.empty());
  }
}

// The erase key erases what a child sees before the cursor: in a full field
// the cursor stays on the last character typed, so that is the one erased.
// Where nothing stands before the cursor it is a Backspace, which the editor
// refuses as it refuses the keyboard's.
TEST_F(InputTest, EraseKeyErasesBeforeTheCursor) {
  struct Case {
    const char* name;
    Integer maxlen;
    std::vector<int> keys;
    std::string text;
    std::string shown;  // the field as drawn at the end, from its first cell
  };
  const std::vector<Case> cases = {
      {"9 erase 5", 2, chars("9") + std::vector{kErase} + chars("5") + std::vector{kEnter}, "5 ",
       "5"},
      {"4 7 erase erase 3", 2,
       chars("47") + std::vector{kErase, kErase} + chars("3") + std::vector{kEnter}, "3", "3"},
      {"erase at the start", 2, std::vector{kErase} + chars("6") + std::vector{kEnter}, "6 ", "6"},
      {"erase after moving to the start", 2, chars("47") + std::vector{kLeft, kErase, kEnter}, "47",
       "47"},
      {"width 1 erases its digit", 1,
       chars("5") + std::vector{kErase} + chars("3") + std::vector{kEnter}, "3", "3"},
      {"width 1 with nothing typed", 1, std::vector{kErase} + chars("3") + std::vector{kEnter},
       "3 ", "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(typed_on_clear_screen(c.keys, c.maxlen, 10, 12), c.text);
    EXPECT_TRUE(platform::machine().key_queue.empty());
    EXPECT_EQ(pixels_not_showing(c.shown, 10, 12), 0);
  }
  // After the field, as before it, the erase key is a plain Backspace.
  platform::machine().key_queue.push_erase();
  EXPECT_EQ(READKEY(), 8);
}

// The codes it gives: Left and Delete, Delete alone on a full field's last
// character, and a Backspace where there is nothing before the cursor.
TEST(EraseKey, CodesByWhereTheCursorStands) {
  using Codes = std::vector<std::uint8_t>;
  struct Case {
    std::string text;
    int cursor, width;
    Codes codes;
  } cases[] = {
      {"9 ", 2, 2, {0, 75, 0, 83}},
      {"47", 2, 2, {0, 83}},
      {"4", 2, 2, {0, 75, 0, 83}},
      {"  ", 1, 2, {8}},
      {"47", 1, 2, {8}},
      {"5 ", 1, 1, {0, 83}},
      {"  ", 1, 1, {8}},
      {"", 1, 0, {8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " at " + std::to_string(c.cursor));
    EXPECT_EQ(platform::erase_codes(c.text, c.cursor, c.width), c.codes);
  }
}

struct ScreenCase {
  const char* name;
  Integer maxlen, col, row;
  std::vector<int> keys;
  std::string shown;  // what the field shows, in LightMagenta from its first cell
};

TEST_F(InputTest, FieldShowsTheTextAtItsCell) {
  const std::vector<ScreenCase> cases = {
      {"number reader's field", 2, 36, 25, chars("123") + std::vector{kEnter}, "13"},
      {"width 1 never draws the second position", 1, 9, 12, chars("12") + std::vector{kEnter}, "2"},
      {"delete moves the tail left", 2, 26, 12,
       chars("12") + std::vector{kLeft, kDel} + chars("x") + std::vector{kLeft, kEsc}, "x2"},
      {"hebrew drawn left to right", 2, 26, 12, std::vector{0x80, 0x81, kEnter},
       std::string("אב"_cp)},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    typed_on_clear_screen(c.keys, c.maxlen, c.col, c.row);
    EXPECT_EQ(pixels_not_showing(c.shown, c.col, c.row), 0);
  }
}

TEST_F(InputTest, ErasesOnlyItsOwnCells) {
  // On a blue screen, what a key erases shows as black. A field of width 1
  // must spare the next cell: the column tutor puts its digits side by side.
  struct Case {
    const char* name;
    Integer maxlen;
    std::vector<int> keys;
    int last_black_x;   // erased from x = 160 up to here, rows 176..191
    int last_cursor_x;  // the cursor line drawn and erased again at y = 192
  } cases[] = {
      {"width 2 clears up to the cell past the field", 2, chars("  ") + std::vector{kEsc}, 208,
       192},
      {"width 1 clears its one cell", 1, chars(" ") + std::vector{kEsc}, 175, 176},
      {"delete clears to the end whatever the width", 1, {kDel, kEsc}, 192, 176},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SETFILLSTYLE(SolidFill, Blue);
    BAR(0, 0, GETMAXX(), GETMAXY());
    platform::machine().key_queue.clear();
    push_keys(c.keys);
    ANYSTR text = "  ";
    char trmch = 0;
    INPUTSTRE(text, c.maxlen, 10, 12, TERM, trmch);
    for (int y = 170; y < 200; ++y) {
      for (int x = 150; x < 220; ++x) {
        bool erased = x >= 160 && x <= c.last_black_x && y >= 176 && y <= 191;
        bool cursor = y == 192 && x >= 160 && x <= c.last_cursor_x;
        ASSERT_EQ(px(x, y), erased || cursor ? Black : Blue) << x << "," << y;
      }
    }
  }
}

// Records the colour under the field's first cursor position at every wait
// point, whenever it changes.
class CursorWatch final : public platform::TimedDevice {
 public:
  CursorWatch(int x, int y) : x_(x), y_(y) { platform::add_device(this); }
  ~CursorWatch() override { platform::remove_device(this); }
  void step(Micros) override {
    int c = platform::machine().screen.at(x_, y_);
    if (seen.empty() || seen.back() != c) seen.push_back(c);
  }
  Micros next_due() const override { return platform::Clock::kForever; }
  std::vector<int> seen;

 private:
  int x_, y_;
};

TEST_F(InputTest, CursorBlinksInFiveColoursUntilTheFirstKey) {
  // Field at cell (10, 12): cursor positions 1 and 2 underline y = 192.
  CursorWatch first(168, 192);
  int second_cursor = -1;
  Micros first_key_at = 0;
  platform::set_key_request_hook([&](Micros now) {
    auto& q = platform::machine().key_queue;
    if (first_key_at == 0) {
      if (now >= 200000) {
        first_key_at = now;
        q.push_char('1');
      }
      return true;  // keep polling
    }
    if (second_cursor >= 0) return false;  // one Enter only: no key comes after it
    second_cursor = platform::machine().screen.at(184, 192);
    q.push_char(kEnter);
    return true;
  });
  ANYSTR text = "  ";
  char trmch = 0;
  INPUTSTRE(text, 2, 10, 12, TERM, trmch);

  // One cycle of five 10 ms colours and one key test takes 51 ms: four
  // cycles pass before the key typed at 200 ms is seen.
  std::vector<int> want = {Black};  // the first key test comes before any colour
  for (int cycle = 0; cycle < 4; ++cycle)
    want.insert(want.end(), {LightBlue, LightGreen, LightCyan, LightRed, LightMagenta});
  want.push_back(Black);  // the cursor moved on after the first key
  EXPECT_EQ(first.seen, want);
  EXPECT_EQ(first_key_at, 204000);
  EXPECT_EQ(second_cursor, LightMagenta);  // it stands still while waiting again
  EXPECT_EQ(px(184, 192), Black);          // and is erased at the end
  EXPECT_EQ(text, "1 ");
}

TEST_F(InputTest, LeavesItsStyleInForce) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    int fill;  // the fill colour in force afterwards
  } cases[] = {
      {"nothing erased keeps the caller's fill", {kEsc}, Yellow},
      {"a typed key leaves cyan fill", chars("4") + std::vector{kEnter}, Cyan},
      {"a delete leaves cyan fill", {kDel, kEsc}, Cyan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SETTEXTSTYLE(TriplexFont, HorizDir, 4);
    SETCOLOR(White);
    SETFILLSTYLE(SolidFill, Yellow);
    platform::machine().key_queue.clear();
    push_keys(c.keys);
    ANYSTR text = "  ";
    char trmch = 0;
    INPUTSTRE(text, 2, 10, 12, TERM, trmch);
    EXPECT_EQ(GETCOLOR(), LightMagenta);
    EXPECT_EQ(TEXTWIDTH("A"), 16);
    BAR(0, 0, 0, 0);
    EXPECT_EQ(px(0, 0), c.fill);
  }
}

TEST_F(InputTest, ReadnmConvertsTheTypedNumber) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    Integer j33;
    std::string text;  // STRALL afterwards
  } cases[] = {
      {"7", chars("7") + std::vector{kEnter}, 7, "7"},
      {"12", chars("12") + std::vector{kEnter}, 12, "12"},
      {"escape at once", {kEsc}, 0, " "},
      {"minus five", chars("-5") + std::vector{kEnter}, -5, "-5"},
      {"hexadecimal", chars("$A") + std::vector{kEnter}, 10, "$A"},
      {"digit and letter", chars("7x") + std::vector{kEnter}, 0, "7x"},
      {"field emptied by delete", {kDel, kDel, kEsc}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::machine().key_queue.clear();
    push_keys(c.keys);
    J33 = 99;
    READNM();
    EXPECT_EQ(J33, c.j33);
    EXPECT_EQ(STRALL, c.text);
  }
}

}  // namespace
