// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "launcher/keyscript.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform {
namespace {

using S = ScriptStep;

// One row of the scripts that must parse, with the exact steps expected back. These rows and the
// BadCase ones go straight to parse_key_script; the KeyScriptFile tests reach the parser's results
// through load_key_script and a file on disk.
struct GoodCase {
  const char* script;
  std::vector<ScriptStep> steps;
};

// Test listings show the script, not the case's bytes.
void PrintTo(const GoodCase& c, std::ostream* os) {
  // Works with signed and unsigned char alike: a byte from 80h up is either negative or above 126.
  // A blank turns into '_' too.
  for (const char* p = c.script; *p != 0; ++p) *os << (*p > ' ' && *p < 127 ? *p : '_');
}

class KeyScriptParses : public testing::TestWithParam<GoodCase> {};

TEST_P(KeyScriptParses, IntoSteps) {
  std::vector<ScriptStep> steps;
  ParseError error;
  ASSERT_TRUE(parse_key_script(GetParam().script, steps, error))
      << error.line << ":" << error.column << ": " << error.message;
  EXPECT_EQ(steps, GetParam().steps);
}

// Blanks only separate keys, so a typed space is written <Space>. Waits are summed until a step
// takes them: 20 and 30 give b a delay of 50, and c gets none. With no step left to carry it, a
// wait becomes a step of its own, even <wait 0>. The longest wait accepted is 1000000000; one more
// is among the refusals.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyScriptParses,
    testing::Values(
        GoodCase{"", {}}, GoodCase{" \t\r\n ", {}}, GoodCase{"ab", {S::key('a'), S::key('b')}},
        GoodCase{"1 2\r\n3", {S::key('1'), S::key('2'), S::key('3')}},
        GoodCase{"> ~!", {S::key('>'), S::key('~'), S::key('!')}},
        GoodCase{"\xEF\xBB\xBFx", {S::key('x')}},
        // Hebrew letters, finals included, become CP862 80h..9Ah.
        GoodCase{
            "אשלום ת",
            {S::key(0x80), S::key(0x99), S::key(0x8C), S::key(0x85), S::key(0x8D), S::key(0x9A)}},
        GoodCase{"<Esc><Enter><Tab><Space><BS><lt>",
                 {S::key(27), S::key(13), S::key(9), S::key(32), S::key(8), S::key('<')}},
        GoodCase{"12<Enter>3", {S::key('1'), S::key('2'), S::key(13), S::key('3')}},
        GoodCase{
            "<F1> <F2> <F9> <F10> <Home> <Up> <PgUp> <Left> <Right> <End> <Down> <PgDn> "
            "<Ins> <Del>",
            {S::extended(59), S::extended(60), S::extended(67), S::extended(68), S::extended(71),
             S::extended(72), S::extended(73), S::extended(75), S::extended(77), S::extended(79),
             S::extended(80), S::extended(81), S::extended(82), S::extended(83)}},
        // Waits add up and belong to the step after them.
        GoodCase{"<wait 100> a <wait 20><wait   30> b c",
                 {S::key('a', 100), S::key('b', 50), S::key('c')}},
        GoodCase{"a <wait 500>", {S::key('a'), S::wait(500)}}, GoodCase{"<wait 0>", {S::wait(0)}},
        GoodCase{"<wait 1000000000>x", {S::key('x', 1000000000)}},
        GoodCase{"<shot menu-1_a.B>", {S::shot("menu-1_a.B")}},
        GoodCase{"<wait 10> <snap 0 x> <shot y> <Enter>",
                 {S::snap(0, "x", 10), S::shot("y"), S::key(13)}},
        GoodCase{"<snap 2500 intro> <wait 7>", {S::snap(2500, "intro"), S::wait(7)}}));

// Line and column count from 1 and say where the parser must report the fault.
struct BadCase {
  const char* script;
  int line;
  int column;
};

// Test listings show the script, not the case's bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
  for (const char* p = c.script; *p != 0; ++p) *os << (*p > ' ' && *p < 127 ? *p : '_');
}

class KeyScriptRejects : public testing::TestWithParam<BadCase> {};

TEST_P(KeyScriptRejects, AtLineAndColumn) {
  // The list starts with a step in it, so the empty check below proves that a failed parse clears
  // it.
  std::vector<ScriptStep> steps{S::key('z')};
  ParseError error;
  ASSERT_FALSE(parse_key_script(GetParam().script, steps, error));
  EXPECT_EQ(error.line, GetParam().line) << error.message;
  EXPECT_EQ(error.column, GetParam().column) << error.message;
  EXPECT_FALSE(error.message.empty());
  EXPECT_TRUE(steps.empty());
}

// A faulty tag is reported at its '<', even if never closed: "ab <Enter" gives column 4. A byte
// that is not UTF-8 is reported where it stands, so the \xff inside <shot \xff> gives column 7.
// The twenty-digit wait does not fit in 64 bits and must be refused, not wrapped into range.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyScriptRejects,
    testing::Values(
        BadCase{"<Foo>", 1, 1}, BadCase{"a <enter>", 1, 3}, BadCase{"<>", 1, 1},
        BadCase{"< >", 1, 1}, BadCase{"<Enter x>", 1, 1}, BadCase{"ab <Enter", 1, 4},
        BadCase{"a\n  <Enter\n>", 2, 3}, BadCase{"<", 1, 1}, BadCase{"<wait>", 1, 1},
        BadCase{"<wait x>", 1, 1}, BadCase{"<wait -1>", 1, 1}, BadCase{"<wait +1>", 1, 1},
        BadCase{"<wait 1.5>", 1, 1}, BadCase{"<wait 1000000001>", 1, 1},
        BadCase{"<wait 99999999999999999999>", 1, 1}, BadCase{"<wait 1 2>", 1, 1},
        BadCase{"<shot>", 1, 1}, BadCase{"<shot a/b>", 1, 1}, BadCase{"<shot ../x>", 1, 1},
        BadCase{"<shot a..b>", 1, 1}, BadCase{"<shot a b>", 1, 1}, BadCase{"<shot שם>", 1, 1},
        BadCase{"<snap 10>", 1, 1}, BadCase{"<snap x y>", 1, 1}, BadCase{"<snap 10 a/b>", 1, 1},
        BadCase{"<snap 10 a b>", 1, 1},
        // Columns count characters, not bytes.
        BadCase{"שש <Nope>", 1, 4}, BadCase{"a\tb é", 1, 5}, BadCase{"\n\n  x \x01", 3, 5},
        BadCase{"\x7f", 1, 1}, BadCase{"a\xff", 1, 2}, BadCase{"\xC3", 1, 1},
        BadCase{"\xC0\x80", 1, 1}, BadCase{"\xED\xA0\x80", 1, 1}, BadCase{"\xF4\x90\x80\x80", 1, 1},
        BadCase{"\xE2\x82", 1, 1}, BadCase{"<shot \xff>", 1, 7}));

class KeyScriptFile : public testing::Test {
 protected:
  // Removing a file that does not exist is no error, so tests that write none pass here too. The
  // path is the same throughout the process; a leftover file would break MissingFileIsAnError.
  void TearDown() override { std::filesystem::remove(path_); }
  std::string write(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // a test loads it.
    std::ofstream(path_, std::ios::binary) << text;
    return path_.string();
  }
  std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                ("kalvo-keyscript-" + std::to_string(::getpid()) + ".keys");
};

TEST_F(KeyScriptFile, ErrorNamesFileLineAndColumn) {
  std::string path = write("ab\n c <Nope>\n");
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_FALSE(load_key_script(path, steps, error));
  // Searching back from position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(error.rfind(path + ":2:4: ", 0), 0u) << error;
}

TEST_F(KeyScriptFile, MissingFileIsAnError) {
  std::vector<ScriptStep> steps;
  std::string error;
  // Nothing was written, so there is no line or column to name, just the path.
  ASSERT_FALSE(load_key_script(path_.string(), steps, error));
  EXPECT_EQ(error.rfind(path_.string() + ": ", 0), 0u) << error;
}

TEST_F(KeyScriptFile, LoadsSteps) {
  std::string path = write("<wait 5> a");
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(load_key_script(path, steps, error)) << error;
  EXPECT_EQ(steps, std::vector<ScriptStep>{S::key('a', 5)});
}

}  // namespace
}  // namespace platform
