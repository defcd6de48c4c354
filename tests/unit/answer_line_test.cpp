// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The record's lines: fields escaped so that nothing typed or named breaks a
// line or a column, file names that stay in their folder, and lines read
// back or refused whole.
#include "record/answer_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "record/file_name.h"

namespace {

using namespace platform::record;

// Checks the text of the answer record in three steps: escaping a field, turning a child's name
// into a file name, and writing and parsing a whole line. Each test runs a table of inputs through
// the functions and prints the failing input. The fields given to `format_line` are already
// escaped, and `parse_line` hands them back still escaped.
TEST(AnswerLine, FieldsAreEscaped) {
  struct Case {
    std::string in, plain, cp862;
  };
  // The backslash is doubled so that a typed backslash and "t" differ from a real tab. `escape`
  // keeps bytes from 0x80 up, while `escape_cp862` turns Hebrew letters into UTF-8 and other high
  // bytes into \xHH. The string with a zero byte needs its length, or it would end there.
  const Case cases[] = {
      {"7+5=", "7+5=", "7+5="},
      {"a\tb\nc\rd\\e", "a\\tb\\nc\\rd\\\\e", "a\\tb\\nc\\rd\\\\e"},
      {std::string("\x1b\x00\x7f", 3), "\\x1B\\x00\\x7F", "\\x1B\\x00\\x7F"},
      {"\x80\x9a", "\x80\x9a", "את"},  // CP862 alef and tav
      {"\x9b\xff", "\x9b\xff", "\\x9B\\xFF"},
      {"\xa0\xd7", "\xa0\xd7", "\\xA0\\xD7"},  // no letters of the code page
  };
  for (const Case& c : cases) {
    EXPECT_EQ(escape(c.in), c.plain) << c.in;
    EXPECT_EQ(escape_cp862(c.in), c.cp862) << c.in;
    EXPECT_EQ(escape(c.in).find_first_of("\t\n\r"), std::string::npos);
  }
}

// The file's name with every %HH turned back into its byte.
std::string unescaped(std::string name) {
  name.resize(name.size() - 4);  // ".tsv"
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '%' && i + 2 < name.size()) {
      out += static_cast<char>(std::stoi(name.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += name[i];
    }
  }
  return out;
}

// The cases of tests/fixtures/record/file_names.txt: a child's name and its
// file's name a line, tab between them, the name written as the record
// writes a field (\t, \\, \xHH). The page's copy of the rule is checked
// against the same cases (tests/web/file_name_test.js).
std::string field_bytes(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\' || i + 1 == field.size()) {
      out += field[i];
    } else if (field[++i] == 'x') {
      out += static_cast<char>(std::stoi(std::string(field.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += field[i] == 't' ? '\t' : field[i];
    }
  }
  return out;
}

TEST(AnswerLine, ChildNamesBecomeReadableFileNamesInTheirFolder) {
  std::ifstream cases(KALVO_TEST_FIXTURES "/record/file_names.txt", std::ios::binary);
  int count = 0;
  for (std::string line; std::getline(cases, line); ++count) {
    const std::size_t tab = line.find('\t');
    const std::string child = field_bytes(line.substr(0, tab)), file = line.substr(tab + 1);
    EXPECT_EQ(file_name_for(child), file) << line;
    // Each name has a file of its own.
    EXPECT_EQ(unescaped(file_name_for(child)), child) << line;
  }
  EXPECT_GT(count, 20);
  // Earlier versions' names, still looked for.
  EXPECT_EQ(legacy_file_name_for("דנה"), "%D7%93%D7%A0%D7%94.tsv");
  EXPECT_EQ(legacy_file_name_for("Dana_2-b"), "Dana_2-b.tsv");
  std::string why;
  EXPECT_FALSE(valid_child_name("", why));
  EXPECT_EQ(why, "a child's name cannot be empty");
  why.clear();
  // Counted in letters: the points of a Hebrew name count for nothing.
  const std::string pointed = "אֲלֶכְּסַנְדְּרָה-מַרְגָּרִיטָה רוֹזֶנְבְּלוּם-קַלְמָנוֹבִיץ׳ ";  // 36 letters
  const struct {
    std::string name;
    bool valid;
  } names[] = {
      {std::string(40, 'a'), true},
      {std::string(41, 'a'), false},
      {"אלכסנדרה-מרגריטה רוזנבלום-קלמנוביץ׳", true},  // 35 characters, 67 bytes
      {pointed + "דנהה", true},                       // 40 letters with their points
      {pointed + "דנההה", false},
      {std::string(100, '/'), false},  // 40 letters at most, but %2F thrice over
  };
  for (const auto& n : names) {
    why.clear();
    EXPECT_EQ(valid_child_name(n.name, why), n.valid) << n.name << ": " << why;
  }
  why.clear();
  EXPECT_FALSE(valid_child_name(std::string(41, 'a'), why));
  EXPECT_EQ(why, "a child's name is at most 40 letters (points and accents not counted)");
  EXPECT_EQ(letters_in(pointed + "דנהה"), 40u);
}

TEST(AnswerLine, LinesAreReadBackOrRefusedWhole) {
  Answer a{"2026-12-20", "16:02:11", "dana", "addition-practice", "up-to-9", "4+4=", "8",
           "a\\tb",      "wrong",    6.25};
  std::string line = format_line(a);
  EXPECT_EQ(line,
            "2026-12-20\t16:02:11\tdana\taddition-practice\tup-to-9\t4+4=\t8\ta\\tb\twrong\t6.2\n");
  auto back = parse_line(line.substr(0, line.size() - 1));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->typed, "a\\tb");
  EXPECT_DOUBLE_EQ(back->seconds, 6.2);

  const char* refused[] = {
      "",
      "2026-12-20\t16:02:11\tdana\taddition-practice\tup-to-9\t4+4=\t8\t9\twrong",  // torn
      "2026-12-20\t16:02:11\tdana\taddition-practice\tup-to-9\t4+4=\t8\t9\twrong\t",
      "2026-12-20\t16:02:11\tdana\taddition-practice\tup-to-9\t4+4=\t8\t9\tmaybe\t1.0",
      "2026-12-2x\t16:02:11\tdana\taddition-practice\tup-to-9\t4+4=\t8\t9\twrong\t1.0",
      "2026-12-20\t16:02\tdana\taddition-practice\tup-to-9\t4+4=\t8\t9\twrong\t1.0",
      "2026-12-20\t16:02:11\tdana\taddition-practice\tup-to-9\t4+4=\t8\t9\twrong\t-1",
      "2026-12-20\t16:02:11\tdana\taddition-practice\tup-to-9\t4+4=\t8\t9\twrong\t1.0\tx",
      // Values that cannot be: days and times that do not exist, seconds
      // that are no finite number within a day.
      "2026-02-29\t16:02:11\tdana\taddition-practice\tup-to-9\t4+4=\t8\t9\twrong\t1.0",
      "2026-13-01\t16:02:11\tdana\taddition-practice\tup-to-9\t4+4=\t8\t9\twrong\t1.0",
      "2026-04-31\t16:02:11\tdana\taddition-practice\tup-to-9\t4+4=\t8\t9\twrong\t1.0",
      "2026-12-20\t24:00:00\tdana\taddition-practice\tup-to-9\t4+4=\t8\t9\twrong\t1.0",
      "2026-12-20\t16:02:11\tdana\taddition-practice\tup-to-9\t4+4=\t8\t9\twrong\tnan",
      "2026-12-20\t16:02:11\tdana\taddition-practice\tup-to-9\t4+4=\t8\t9\twrong\tinf",
      "2026-12-20\t16:02:11\tdana\taddition-practice\tup-to-9\t4+4=\t8\t9\twrong\t86400.5",
  };
  EXPECT_TRUE(
      parse_line("2028-02-29\t23:59:59\tdana\tquick-game\tspeed-1\tscore\t\t12\tscore\t0.0"));
  for (const char* r : refused) EXPECT_FALSE(parse_line(r)) << r;
}

// hostile.tsv: lines the recorder never writes, dated 2026-12-02 (a raw NUL,
// ESC, DEL, CR or other control byte in a field; seconds written " 5", "+5",
// "-0", ".5", "4.", "1e2", "0x10", "1e-400", "86400", in other digits or with
// a comma; lines cut short anywhere, one field too many), between the lines
// it may write, dated 2026-12-01 (escaped controls, bytes that are not
// UTF-8, a day's seconds, a score). The page's module reads the same file
// (tests/web/hostile_test.js).
TEST(AnswerLine, OnlyLinesAsTheRecorderWritesThemAreRead) {
  std::ifstream in(std::string(KALVO_TEST_FIXTURES) + "/record/hostile.tsv", std::ios::binary);
  std::string line;
  int good = 0, damaged = 0;
  for (int n = 0; std::getline(in, line); ++n) {
    if (n < 2) continue;  // the header
    if (line.ends_with('\r')) line.pop_back();
    const bool written = line.starts_with("2026-12-01");
    EXPECT_EQ(parse_line(line).has_value(), written) << n + 1 << ": " << line;
    ++(written ? good : damaged);
  }
  EXPECT_EQ(good, 10);
  EXPECT_EQ(damaged, 37);
}

// What the recorder writes it reads back: a question left for over a day
// is written as a day, and no time is written below 0.
TEST(AnswerLine, SecondsAreWrittenAsTheyAreRead) {
  for (double s : {0.0, 0.04, 4.05, 59.95, 86399.96, 86400.0, 90000.0, -0.01, -3.0}) {
    Answer a{"2026-12-20", "16:02:11", "dana", "addition-practice", "up-to-9", "4+4=", "8",
             "8",          "right",    s};
    std::string line = format_line(a);
    EXPECT_TRUE(parse_line(line.substr(0, line.size() - 1))) << line;
  }
}

}  // namespace

namespace {

// Names drawn alike are one child: a dagesh typed before its vowel or
// after it, or as one character with its letter; a direction mark or a
// joiner in a name, or around it. A name already so stays as it is, and so
// keeps its file.
TEST(ChildName, NamesDrawnAlikeAreOne) {
  const std::string dana = "\u05D3\u05B8\u05BC\u05E0\u05B8\u05D4";  // NFC: qamats, then dagesh
  const std::string plain = "\u05D3\u05E0\u05D4";
  struct Case {
    std::string typed, kept;
  };
  const Case cases[] = {
      {dana, dana},
      {"\u05D3\u05BC\u05B8\u05E0\u05B8\u05D4", dana},  // dagesh, then qamats
      {"\uFB33\u05B8\u05E0\u05B8\u05D4", dana},        // dalet with dagesh
      {plain, plain},
      {plain + "\u200F", plain},                        // RLM
      {"\u05D3\u200D\u05E0\u05D4", plain},              // ZWJ
      {"\u200E\u05D3\u200C\u05E0\u05D4\u2069", plain},  // LRM, ZWNJ, PDI
      {"\uFEFFDana\u00AD", "Dana"},                     // BOM, soft hyphen
      {"Dana Cohen", "Dana Cohen"},
      {"Ame\u0301lie", "Am\u00E9lie"},
      {"\xFF\xFE", "\xFF\xFE"},  // no UTF-8: as it is
  };
  for (const Case& c : cases) {
    EXPECT_EQ(canonical_name(c.typed), c.kept) << c.typed;
    if (c.typed == c.kept) {
      EXPECT_EQ(file_name_for(canonical_name(c.typed)), file_name_for(c.typed));
    }
  }
  std::string why;
  EXPECT_FALSE(valid_child_name("\u200F\u200E", why));  // nothing left of it
  EXPECT_EQ(why, "a child's name cannot be empty");
}

}  // namespace
