// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The class list: its names as a teacher writes them, the files it refuses
// and why, and where a run finds it.
#include "record/class_list.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// mkdtemp writes over the six X's in place, so tmpl itself becomes the path of the new folder. An
// empty string means that no folder could be made.
std::string temp_dir() {
  std::string tmpl = (fs::temp_directory_path() / "kalvo-class-XXXXXX").string();
  return mkdtemp(tmpl.data()) != nullptr ? tmpl : "";
}

// The name may hold folders, as "lab/kalvo/class.txt" does; they are made first, since an ofstream
// makes none. Binary mode keeps the bytes as given, and the unnamed stream closes at the end of
// its statement, so the file is whole before its path is returned.
std::string file_with(const std::string& dir, const std::string& name, const std::string& text) {
  fs::create_directories(fs::path(dir + "/" + name).parent_path());
  std::ofstream(dir + "/" + name, std::ios::binary) << text;
  return dir + "/" + name;
}

TEST(ClassList, NamesAsATeacherWritesThem) {
  std::string path = file_with(temp_dir(), "class.txt",
                               "\xEF\xBB\xBF"
                               "דנה\r\n\n   \n  Yossi Cohen \t\nדנה\nנועה");
  std::vector<std::string> names, notes;
  std::string error;
  ASSERT_TRUE(platform::read_class_list(path, names, notes, error)) << error;
  EXPECT_EQ(names, (std::vector<std::string>{"דנה", "Yossi Cohen", "נועה"}));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0],
            "the class list " + path + ", line 5: דנה is on the list already; it is shown once");
}

// Names drawn alike are one child, shown once in the form the record keeps:
// a direction mark or a joiner is no part of a name, nor the order its
// points were typed in (the page's module reads lists by this code too:
// tests/web/record_rules_test.js).
TEST(ClassList, NamesDrawnAlikeAreOne) {
  std::string path =
      file_with(temp_dir(), "class.txt",
                "\u05D3\u05E0\u05D4\n\u05D3\u05E0\u05D4\u200F\n\u05D3\u200D\u05E0\u05D4\n"
                "\u05D3\u05BC\u05B8\u05E0\u05B8\u05D4\n\uFB33\u05B8\u05E0\u05B8\u05D4\n");
  std::vector<std::string> names, notes;
  std::string error;
  ASSERT_TRUE(platform::read_class_list(path, names, notes, error)) << error;
  EXPECT_EQ(names, (std::vector<std::string>{"\u05D3\u05E0\u05D4",
                                             "\u05D3\u05B8\u05BC\u05E0\u05B8\u05D4"}));
  EXPECT_EQ(notes.size(), 3u);
}

TEST(ClassList, FilesThatAreNoListAreRefusedWithTheReason) {
  const std::string dir = temp_dir();
  struct Case {
    std::string path, error;
  };
  // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test
  // instead of failing it.
  mkfifo((dir + "/fifo").c_str(), 0600);
  // The files are written while this array is built. In "b" the last byte begins a two-byte letter
  // whose second byte is absent; "e" is 2 MiB, twice the limit.
  const Case cases[] = {
      {file_with(dir, "a", "dana\n\xFF\xFE\n"), "line 2: not UTF-8 text"},
      {file_with(dir, "b", "\xD7\x93\xD7"), "line 1: not UTF-8 text"},  // cut short
      {file_with(dir, "c", "dana\n" + std::string(41, 'x')),
       "line 2: a child's name is at most 40 letters (points and accents not counted)"},
      {file_with(dir, "d", "Dana\t2b\n"), "line 1: a name cannot hold a control character"},
      {file_with(dir, "e", std::string(2 << 20, 'a')), "longer than 1 MiB"},
      {dir, "not a regular file"},
      {dir + "/fifo", "not a regular file"},  // and not waited on
      {dir + "/missing", "No such file or directory"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names, notes;
    std::string error;
    EXPECT_FALSE(platform::read_class_list(c.path, names, notes, error)) << c.path;
    // The message must name both the file and the reason; the words around them are left free.
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// Environment variables of one test, put back after it.
class Environment : public ::testing::Test {
 protected:
  // The old value is copied before setenv replaces it. The name is kept as a bare pointer, so it
  // must outlive the test, as a literal does.
  void set(const char* name, const std::string& value) {
    if (const char* old = getenv(name))
      saved_.push_back({name, old, true});
    else
      saved_.push_back({name, "", false});
    setenv(name, value.c_str(), 1);
  }
  void TearDown() override {
    // Undone last to first, because a test may set one name twice: XDG_CONFIG_HOME's second entry
    // holds "relative/ignored" and its first the value from before the test, which has to be the
    // one put back last.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
      it->had ? setenv(it->name, it->value.c_str(), 1) : unsetenv(it->name);
  }

 private:
  struct Saved {
    const char* name;
    std::string value;
    // Tells a variable that was unset from one that was set to nothing.
    bool had;
  };
  std::vector<Saved> saved_;
};

TEST_F(Environment, TheFirstListOfTheConfigFoldersIsTheOne) {
  const std::string dir = temp_dir();
  set("HOME", dir + "/home");
  set("XDG_CONFIG_HOME", "relative/ignored");
  set("XDG_CONFIG_DIRS", "relative:" + dir + "/site:" + dir + "/lab");
  // No list exists yet, and having none gives an empty path. The lists below are then made from
  // the last place searched to the first, so each new one must take over from the one before.
  EXPECT_EQ(platform::find_class_list(), "");
  std::string lab = file_with(dir, "lab/kalvo/class.txt", "dana\n");
  EXPECT_EQ(platform::find_class_list(), lab);
  std::string site = file_with(dir, "site/kalvo/class.txt", "dana\n");
  EXPECT_EQ(platform::find_class_list(), site);
  // With XDG_CONFIG_HOME relative, the folder is .config under HOME. This file is empty and still
  // wins: a list is found by being there, not by what it holds.
  std::string own = file_with(dir, "home/.config/kalvo/class.txt", "");
  EXPECT_EQ(platform::find_class_list(), own);
  set("XDG_CONFIG_HOME", dir + "/config");
  // An absolute XDG_CONFIG_HOME replaces HOME's .config, and as it holds no list yet, the search
  // moves on to the site's.
  EXPECT_EQ(platform::find_class_list(), site);
}

TEST_F(Environment, ARunChoosesOnlyWhenNoNameIsGiven) {
  const std::string dir = temp_dir();
  set("XDG_CONFIG_HOME", dir + "/config");
  set("XDG_CONFIG_DIRS", dir + "/lab");
  std::string lab = file_with(dir, "lab/kalvo/class.txt", "דנה\nYossi\n");
  std::string given = file_with(dir, "given.txt", "נועה\n");
  struct Case {
    const char* what;
    platform::ClassChoice options;
    std::vector<std::string> names;
  };
  // A ClassChoice left as it is stands for a plain run in a window. --child and --no-record both
  // come down to settled.
  platform::ClassChoice window, headless, child, no_record, with_class, headless_class;
  headless.headless = headless_class.headless = true;
  child.settled = no_record.settled = true;
  with_class.list = headless_class.list = given;
  const Case cases[] = {
      {"window", window, {"דנה", "Yossi"}},
      {"headless, which reads no list of the computer's", headless, {}},
      {"--child", child, {}},
      {"--no-record", no_record, {}},
      {"--class", with_class, {"נועה"}},
      {"headless --class", headless_class, {"נועה"}},
  };
  for (Case c : cases) {
    std::vector<std::string> names, notes;
    std::string error;
    // Having no names to offer is a success too, so a run without a choice gets true and an empty
    // list.
    EXPECT_TRUE(platform::names_to_choose_from(c.options, names, notes, error)) << c.what << error;
    EXPECT_EQ(names, c.names) << c.what;
  }
  // An empty list of one's own sets the lab's aside; an empty --class is a mistake.
  std::string empty = file_with(dir, "config/kalvo/class.txt", "\n\n");
  std::vector<std::string> names, notes;
  std::string error;
  platform::ClassChoice o;
  EXPECT_TRUE(platform::names_to_choose_from(o, names, notes, error));
  EXPECT_TRUE(names.empty());
  o = platform::ClassChoice{};
  o.list = empty;
  EXPECT_FALSE(platform::names_to_choose_from(o, names, notes, error));
  EXPECT_EQ(error, "the class list " + empty + " holds no name");
}

}  // namespace
