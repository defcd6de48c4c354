// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Bad input, outputs that cannot be written, and stop signals: each run ends
// with its documented exit code and one clear line, never with a crash.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "run_kalvo.h"

namespace fs = std::filesystem;

namespace {

std::string first_line(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

// The first line of standard error, the run's directory in it written DIR.
std::string first_error_line(const replay::Run& run) {
  std::string line = first_line(run.err);
  if (auto at = line.find(run.dir); at != std::string::npos)
    line.replace(at, run.dir.size(), "DIR");
  return line;
}

std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

void tiles_as_directories(const std::string& dir) {
  for (int n = 1; n <= 36; ++n) {
    std::string tile = dir + "/pc" + std::to_string(n) + ".dat";
    fs::remove(tile);
    fs::create_directory(tile);
  }
}

struct BadInput {
  const char* name;
  std::string keys;
  std::vector<std::string> args;
  void (*spoil)(const std::string& data_dir);
  int exit_code;
  std::string first_line;  // of standard error; DIR stands for the run's directory
};

TEST(BadInput, EndsWithItsExitCodeAndOneLine) {
  const std::string longest_wait = "<wait 1000000000> ";
  const BadInput cases[] = {
      // A directory does not open, as on DOS: the title shows no pictures.
      {"tile files that are directories", "2 <Esc>", {}, tiles_as_directories, 0, ""},
      {"--keys names a directory",
       "",
       {"--keys", "."},
       nullptr,
       2,
       "kalvo: .: cannot read: Is a directory"},
      {"--keys names a device",
       "",
       {"--keys", "/dev/zero"},
       nullptr,
       2,
       "kalvo: /dev/zero: cannot read: not a regular file"},
      {"--data too long for a path",
       "2 <Esc>",
       {"--data", std::string(5000, 'd')},
       nullptr,
       2,
       "kalvo: no data directory " + std::string(5000, 'd')},
      // Eight years of waiting, over in a moment.
      {"eight longest waits", repeated(longest_wait, 8) + "2 <Esc>", {}, nullptr, 0, ""},
      {"waits beyond 31 years",
       repeated(longest_wait, 1001),
       {},
       nullptr,
       2,
       "kalvo: DIR/keys.txt:1:18001: the waits add up to more than 1000000000000 ms"},
      {"--shot-dir is a file",
       "2 <shot s> <Esc>",
       {"--shot-dir", "keys.txt"},
       nullptr,
       2,
       "kalvo: cannot save picture: keys.txt/s.png: Not a directory"},
      {"--trace on a full disk",
       "2 <Esc>",
       {"--trace", "/dev/full"},
       nullptr,
       2,
       "kalvo: cannot write the trace /dev/full: No space left on device"},
      {"--wav on a full disk",
       "2 <Esc>",
       {"--wav", "/dev/full"},
       nullptr,
       2,
       "kalvo: cannot write the WAV file /dev/full: No space left on device"},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    replay::RunOptions o;
    o.keys = c.keys;
    o.args = c.args;
    if (c.spoil != nullptr) {
      o.data_dir = replay::copy_of_data();
      c.spoil(o.data_dir);
    }
    auto run = replay::run_kalvo(o);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    EXPECT_EQ(first_error_line(run), c.first_line);
    if (c.exit_code == 0) {
      EXPECT_EQ(run.events().back(), "EXIT 0");
    }
  }
}

// A FIFO would block open() until a writer came, for ever: as a data file it
// is a missing file, as a key script it is refused; a script too long is
// refused however it is stored.
TEST(BadInput, FilesThatAreNotFilesEndTheirRunAtOnce) {
  struct Case {
    const char* name;
    const char* fifo;  // in the data folder, or "keys" for the key script
    int exit_code;
    std::string first_line;
  } cases[] = {
      {"the title picture is a FIFO", "fl14.pic", 0, ""},
      {"a tile is a FIFO", "pc1.dat", 0, ""},
      {"a clip is a FIFO", "tov.voc", 0, ""},
      {"the key script is a FIFO", "keys", 2, "kalvo: DIR/fifo: cannot read: not a regular file"},
      {"the key script is too long", "long", 2, "kalvo: DIR/long: longer than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    replay::RunOptions o;
    o.keys = "1 3 2 1 5 <Enter> <wait 3000> <Esc> <Esc> <Esc> <Esc>";
    o.data_dir = replay::copy_of_data();
    o.timeout_ms = 20000;
    const std::string fifo =
        std::string(c.fifo) == "keys" ? o.data_dir + "/fifo" : o.data_dir + "/" + c.fifo;
    if (std::string(c.fifo) == "long") {
      std::ofstream(o.data_dir + "/long") << std::string(2 << 20, ' ');
      o.args = {"--keys", o.data_dir + "/long"};
    } else {
      fs::remove(fifo);
      ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
      if (std::string(c.fifo) == "keys") o.args = {"--keys", fifo};
    }
    auto run = replay::run_kalvo(o);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    std::string line = first_line(run.err);
    if (auto at = line.find(o.data_dir); at != std::string::npos)
      line.replace(at, o.data_dir.size(), "DIR");
    EXPECT_EQ(line, c.first_line);
    if (c.exit_code == 0) {
      EXPECT_EQ(run.events().back(), "EXIT 0");
    }
  }
}

std::uint32_t u32_at(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// A stop signal ends the run as closing the window does, in the middle of a
// wait that would otherwise last for days.
TEST(BadInput, StopSignalsEndTheRunLikeAClosedWindow) {
  struct Case {
    const char* name;
    bool window;
    int signal;
  } cases[] = {{"SIGTERM to the window", true, SIGTERM},
               {"SIGINT headless", false, SIGINT},
               {"SIGHUP headless", false, SIGHUP}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    replay::RunOptions o;
    o.window = c.window;
    if (c.window) o.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
    o.keys = "2 <wait 1000000000> <Esc>";
    if (!c.window) o.wav = "out.wav";
    o.stop_signal = c.signal;
    o.stop_after_ms = 1000;
    auto run = replay::run_kalvo(o);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.events().back(), "EXIT 0");
    EXPECT_LT(std::stol(run.trace.back()), 1000000000L);
    if (c.window) continue;
    std::ifstream in(run.dir + "/out.wav", std::ios::binary);
    std::string wav((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(u32_at(wav, 4), wav.size() - 8);    // RIFF size
    EXPECT_EQ(u32_at(wav, 40), wav.size() - 44);  // data size
  }
}

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// An output that names an input (or another output) is refused before the
// run starts, and every input is left as it was. In the cases DATA stands for
// a fresh copy of the data folder, LINKS for a folder with links into it, DIR
// for the run's directory, which is the current one, with the script in
// keys.txt.
TEST(BadInput, OutputsThatNameAnInputAreRefused) {
  struct Case {
    std::vector<std::string> args;
    std::string keys;
    std::string first_line;
  } cases[] = {
      {{"--trace", "keys.txt"}, "", "kalvo: --trace keys.txt would overwrite --keys DIR/keys.txt"},
      {{"--wav", "./keys.txt"}, "", "kalvo: --wav ./keys.txt would overwrite --keys DIR/keys.txt"},
      {{"--wav", "DATA/tov.voc"},
       "",
       "kalvo: --wav DATA/tov.voc would overwrite the data file tov.voc of --data DATA"},
      {{"--trace", "DATA/pc1.dat"},
       "",
       "kalvo: --trace DATA/pc1.dat would overwrite the data file pc1.dat of --data DATA"},
      {{"--trace", "DATA/README.md"},
       "",
       "kalvo: --trace DATA/README.md would overwrite the data file README.md of --data DATA"},
      {{"--trace", "LINKS/hard"},
       "",
       "kalvo: --trace LINKS/hard would overwrite the data file taut.voc of --data DATA"},
      {{"--wav", "LINKS/soft"},
       "",
       "kalvo: --wav LINKS/soft would overwrite the data file fl14.pic of --data DATA"},
      {{"--record", "DATA/tov.voc"},
       "",
       "kalvo: --record DATA/tov.voc would overwrite the data file tov.voc of --data DATA"},
      {{"--trace", "out", "--wav", "./out"},
       "",
       "kalvo: --wav ./out and --trace out name one file"},
      {{"--trace", "DIR/menu.png", "--shot-dir", "."},
       "2 <shot menu> <Esc>",
       "kalvo: the picture ./menu.png of --keys DIR/keys.txt and --trace DIR/menu.png name one "
       "file"},
      {{"--shot-dir", "DATA"},
       "2 <snap 100 pc1.dat> <shot tov.voc> <Esc>",
       "kalvo: the picture DATA/tov.voc.png of --keys DIR/keys.txt would overwrite the data file "
       "tov.voc.png of --data DATA"},
  };
  auto replace = [](std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at; (at = text.find(from)) != std::string::npos;)
      text.replace(at, from.size(), to);
    return text;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_line);
    const std::string data = replay::copy_of_data(), links = replay::make_temp_dir();
    // Any file of the data folder is an input, a picture too.
    std::ofstream(data + "/tov.voc.png") << "not a picture";
    fs::create_hard_link(data + "/taut.voc", links + "/hard");
    fs::create_symlink(data + "/fl14.pic", links + "/soft");
    std::map<std::string, std::string> before;
    for (const auto& entry : fs::directory_iterator(data))
      before[entry.path().string()] = contents(entry.path().string());

    replay::RunOptions o;
    o.keys = c.keys.empty() ? "2 <Esc>" : c.keys;
    o.data_dir = data;
    // The run's directory is made as it starts: the picture case finds it
    // through the current directory instead.
    for (const std::string& a : c.args)
      o.args.push_back(replace(replace(replace(a, "DATA", data), "LINKS", links), "DIR/", ""));
    auto run = replay::run_kalvo(o);
    EXPECT_EQ(run.exit_code, 2);
    std::string line = replace(first_line(run.err), run.dir, "DIR");
    line = replace(replace(line, data, "DATA"), links, "LINKS");
    EXPECT_EQ(line, replace(c.first_line, "--trace DIR/", "--trace "));
    EXPECT_TRUE(run.trace.empty());
    EXPECT_EQ(contents(run.dir + "/keys.txt"), o.keys);
    for (const auto& [path, bytes] : before) EXPECT_EQ(contents(path), bytes) << path;
  }
}

}  // namespace

namespace {

// In Hebrew (LANGUAGE, which needs no Hebrew locale installed) the program's
// messages come from its catalogue, the option names, file names and escaped
// values inside them as typed.
TEST(BadInput, MessagesInHebrew) {
  struct Case {
    std::string keys;
    std::vector<std::string> args;
    std::string first_line;  // of standard error; DIR stands for the run's directory
  };
  const Case cases[] = {
      // Every option, path and command sits in a left-to-right isolate.
      {"", {"--bogus"}, "kalvo: אפשרות לא מוכרת: \u2066--bogus\u2069"},
      {"", {"--opl"}, "kalvo: האפשרות \u2066--opl\u2069 צריכה ערך"},
      {"",
       {"--opl", "\x1B[31m"},
       "kalvo: אמולטור לא מוכר ב־\u2066--opl \\x1B[31m\u2069 (אפשר \u2066tatsuyuki\u2069, "
       "\u2066mame\u2069, \u2066woody\u2069 או \u2066nuked\u2069)"},
      {"<wait x>",
       {},
       "kalvo: DIR/keys.txt:1:1: מספר שגוי: \u2066x\u2069 (צריך אלפיות שנייה, מ־0 עד 1000000000)"},
      {"2 <nokey>", {}, "kalvo: DIR/keys.txt:1:3: מקש או פקודה לא מוכרים: \u2066<nokey>\u2069"},
      {"2 <Esc>",
       {"--trace", "keys.txt"},
       "kalvo: \u2066--trace keys.txt\u2069 היה דורס את \u2066--keys DIR/keys.txt\u2069"},
      {"2 <Esc>",
       {"--class", "/dev/null"},
       "kalvo: אי אפשר לקרוא את רשימת הכיתה \u2066/dev/null\u2069: אינו קובץ רגיל"},
      {"",
       {"--days", "3"},
       "kalvo: את \u2066--days\u2069, \u2066--from\u2069, \u2066--to\u2069, \u2066--html\u2069, "
       "\u2066--csv\u2069, \u2066--xlsx\u2069, \u2066--lang\u2069 ו־\u2066--class-name\u2069 אפשר "
       "לתת "
       "רק יחד עם \u2066--report\u2069"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_line);
    replay::RunOptions o;
    o.keys = c.keys;
    o.args = c.args;
    o.env = {{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "he"}};
    auto run = replay::run_kalvo(o);
    EXPECT_EQ(run.exit_code, 2) << run.err;
    EXPECT_EQ(first_error_line(run), c.first_line);
  }
  replay::RunOptions help;
  help.args = {"--help"};
  help.env = {{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "he"}};
  auto run = replay::run_kalvo(help);
  EXPECT_EQ(first_line(run.out), "שימוש: \u2066kalvo [OPTIONS] [/B2x0 | /S]\u2069");
}

}  // namespace
