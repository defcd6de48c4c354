// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Text from outside as messages show it: whatever could act on a terminal
// or turn a line's direction is escaped, every letter stays.
#include "host/printable.h"

#include <gtest/gtest.h>

namespace {

TEST(Printable, EscapesWhatActsOnATerminal) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain/path-1.txt", "plain/path-1.txt"},
      {"\x1b[31mred\x1b[0m", "\\x1B[31mred\\x1B[0m"},
      {"line\nbreak\ttab\r", "line\\x0Abreak\\x09tab\\x0D"},
      {std::string("nul\0in", 6), "nul\\x00in"},
      {"del\x7f", "del\\x7F"},
      {"back\\slash", "back\\\\slash"},
      {"\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xc3\xa9", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xc3\xa9"},
      {"\xc2\x9b"
       "31m",
       "\\u009B31m"},
      {"\xe2\x80\xae"
       "evil",
       "\\u202Eevil"},
      {"\xe2\x81\xa6iso\xe2\x81\xa9 \xe2\x80\x8f \xe2\x80\xa8",
       "\\u2066iso\\u2069 \\u200F \\u2028"},
      {"\x9b"
       "31m \xff \xc0\xaf",
       "\\x9B31m \\xFF \\xC0\\xAF"},
      {"cut \xe2\x80", "cut \\xE2\\x80"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(platform::printable(text), shown) << shown;
}

// A message keeps the isolates of its own words, which pair up; a value's
// lone one, which would break them, is an escape, as is every other mark.
TEST(Printable, MessageKeepsItsIsolatesThatPairUp) {
  const std::pair<std::string, std::string> cases[] = {
      {"\u05d0 \u2066--days 3\u2069 \u05d1", "\u05d0 \u2066--days 3\u2069 \u05d1"},
      {"\u2066a\u2068\u05d3\u2069b\u2069", "\u2066a\u2068\u05d3\u2069b\u2069"},
      {"\u2066/x\u2069y\u2069", "\u2066/x\u2069y\\u2069"},
      {"\u2066/x\u2066y\u2069", "\\u2066/x\u2066y\u2069"},
      {"\u2066\u202Eevil\x1B\u2069", "\u2066\\u202Eevil\\x1B\u2069"},
  };
  for (const auto& [text, shown] : cases)
    EXPECT_EQ(platform::printable_message(text), shown) << shown;
}

}  // namespace
