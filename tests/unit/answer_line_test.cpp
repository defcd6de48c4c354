// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The record's lines: fields escaped so that nothing typed or named breaks a
// line or a column, file names that stay in their folder, and lines read
// back or refused whole.
#include "platform/record/answer_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform::record;

TEST(AnswerLine, FieldsAreEscaped) {
  struct Case {
    std::string in, plain, cp862;
  };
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

TEST(AnswerLine, ChildNamesBecomeFileNamesInTheirFolder) {
  struct Case {
    const char* child;
    const char* file;
  };
  const Case cases[] = {
      {"dana", "dana.tsv"},
      {"Dana_2-b", "Dana_2-b.tsv"},
      {"..", "%2E%2E.tsv"},
      {"../../etc/passwd", "%2E%2E%2F%2E%2E%2Fetc%2Fpasswd.tsv"},
      {".hidden", "%2Ehidden.tsv"},
      {"a b\t", "a%20b%09.tsv"},
      {"דנה", "%D7%93%D7%A0%D7%94.tsv"},
  };
  for (const Case& c : cases) EXPECT_EQ(file_name_for(c.child), c.file) << c.child;
  EXPECT_EQ(check_child_name(""), "a child's name cannot be empty");
  EXPECT_EQ(check_child_name(std::string(64, 'a')), "");
  EXPECT_NE(check_child_name(std::string(65, 'a')), "");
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
  EXPECT_TRUE(parse_line("2028-02-29\t23:59:59\tdana\tquick-game\tspeed-1\tscore\t\t12\tscore\t0.0"));
  for (const char* r : refused) EXPECT_FALSE(parse_line(r)) << r;
}

}  // namespace
