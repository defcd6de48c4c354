// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The hidden number in the square through the headless runner: the picture
// read in quarters, the exercises read back off the screen, the judging of
// the typed key, and the cloud sliding to and fro.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "addsub_screen.h"
#include "platform/machine/framebuffer.h"
#include "platform/units/graph.h"
#include "run_kalvo.h"
#include "screen_text.h"

namespace fs = std::filesystem;
using replay::expect_matches_golden;
using replay::load_screen;
using replay::run_kalvo;
using replay::RunOptions;
using replay::Screen;

namespace {

// The shot after answer i. Appended rather than prefixed: GCC 12 at -O3 warns
// falsely (-Wrestrict) about a string inserted in front of another.
std::string answered_shot(int i) {
  std::string name = "a";
  name += std::to_string(i);
  return name;
}

// Silent mode, a moment for the title, then the activity.
const std::string kStart = "2 <wait 1000> 7 ";
constexpr int kRecord = 128;

std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string data_dir_with_picture(const std::string& picture) {
  std::string dir = replay::make_temp_dir();
  std::ofstream(dir + "/fl14.pic", std::ios::binary) << picture;
  return dir;
}

std::string committed_picture() {
  return read_bytes(std::string(KALVO_DATA_DIR) + "/fl14.pic");
}

// A data directory whose picture keeps only the first `records` records of
// each quarter of the committed one.
std::string picture_cut_to(int records) {
  std::string full = committed_picture();
  std::size_t quarter = full.size() / 4;
  std::string cut;
  for (int k = 0; k < 4; ++k)
    cut += full.substr(k * quarter, static_cast<std::size_t>(records) * kRecord);
  return data_dir_with_picture(cut);
}

std::uint32_t rgb(Word colour) {
  return platform::kPalette[colour];
}

bool same_pixels(const Screen& a, int ax, int ay, const Screen& b, int bx, int by, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (a.rgb[static_cast<std::size_t>((ay + y) * a.width + ax + x)] !=
          b.rgb[static_cast<std::size_t>((by + y) * b.width + bx + x)])
        return false;
  return true;
}

bool all_black(const Screen& s, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (s.rgb[static_cast<std::size_t>(y * s.width + x)] != 0) return false;
  return true;
}

// An answered exercise as its screen shows it: the line in LightGreen
// 40-pixel characters from (220, 410), the right number in LightMagenta at
// (500, 241).
struct Answered {
  char first{}, sign{}, equals{};
  std::string result;
  replay::Glyph key{};
  char answer{};
};

Answered read_answered(const Screen& s) {
  auto cell = [&](int n) { return replay::char_at(s, 220 + 40 * n, 410, 5, rgb(LightGreen)); };
  Answered a;
  a.first = cell(0);
  a.sign = cell(1);
  a.equals = cell(5);
  a.result = std::string(1, cell(6)) + cell(7);
  if (a.result.back() == ' ') a.result.pop_back();
  a.key = replay::glyph_at(s, 340, 410, 5, rgb(LightGreen));
  a.answer = replay::char_at(s, 500, 241, 4, rgb(LightMagenta));
  return a;
}

// The verdict of each feedback in turn: the first beep of the praise is 204
// Hz, of the correction 404 Hz.
std::vector<bool> verdicts(const replay::Run& run) {
  std::vector<bool> out;
  for (const std::string& e : run.events()) {
    if (e == "SOUND 204") out.push_back(true);
    if (e == "SOUND 404") out.push_back(false);
  }
  return out;
}

int count_of(const replay::Run& run, const std::string& event) {
  int n = 0;
  for (const std::string& e : run.events()) n += e == event;
  return n;
}

// Keys for `keys.size()` exercises, each answered and its screen shot as
// "a<n>" (and the question before it as "q<n>"), then out of the activity.
std::string exercise_keys(const std::vector<std::string>& keys) {
  std::string out = kStart;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    std::string n = std::to_string(i);
    out += "<shot q" + n + "> " + keys[i] + " <shot a" + n + "> " +
           (i + 1 < keys.size() ? "<Enter> " : "<Esc> ");
  }
  return out + "<Esc>";
}

TEST(MissingNumber, PictureReadFromTheFourQuarters) {
  RunOptions o;
  o.keys = kStart + "<shot question> <Esc> <Esc> <Esc>";
  auto run = run_kalvo(o);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  expect_matches_golden(run.shot("question"), "missnm_question");

  // Quarters of exactly the 157 records that are read: the last positioning
  // lands on the end of the file, and the picture is the same.
  o.data_dir = picture_cut_to(157);
  auto exact = run_kalvo(o);
  EXPECT_EQ(exact.exit_code, 0) << exact.err;
  expect_matches_golden(exact.shot("question"), "missnm_question");
}

TEST(MissingNumber, ShortQuarterStopsWithErrorHundred) {
  RunOptions o;
  o.data_dir = picture_cut_to(156);
  o.keys = kStart + "<Esc> <Esc> <Esc>";
  auto run = run_kalvo(o);
  EXPECT_EQ(run.exit_code, 100);
  EXPECT_NE(run.err.find("100"), std::string::npos) << run.err;
  EXPECT_EQ(run.events().back(), "EXIT 100");
  EXPECT_EQ(count_of(run, "SOUND 220"), 0);  // no exercise was asked
}

// A damaged strip header must not draw from beyond the picture buffer nor
// beyond the screen: a strip claiming 65,536 rows is cut to the 101 that the
// buffer holds, one claiming 65,536 columns is not drawn.
TEST(MissingNumber, DamagedStripHeadersStayInsideBufferAndScreen) {
  std::string picture = committed_picture();
  std::size_t quarter = picture.size() / 4;
  picture[2] = picture[3] = '\xFF';                  // the first strip: height
  picture[quarter] = picture[quarter + 1] = '\xFF';  // the second: width
  RunOptions o;
  o.data_dir = data_dir_with_picture(picture);
  o.keys = exercise_keys({"5"});
  auto run = run_kalvo(o);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(verdicts(run).size(), 1u);
  Screen damaged = load_screen(run.shot("q0"));
  RunOptions intact;
  intact.keys = o.keys;
  Screen good = load_screen(run_kalvo(intact).shot("q0"));
  EXPECT_TRUE(same_pixels(damaged, 0, 0, good, 0, 0, 640, 101));
  EXPECT_TRUE(all_black(damaged, 1, 102, 399, 200));
  EXPECT_TRUE(same_pixels(damaged, 0, 201, good, 0, 201, 640, 279));
}

TEST(MissingNumber, WithoutThePictureTheExercisesStillRun) {
  RunOptions o;
  o.data_dir = replay::copy_of_data();
  fs::remove(o.data_dir + "/fl14.pic");
  o.keys = exercise_keys({"5"});
  auto run = run_kalvo(o);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(verdicts(run).size(), 1u);
  EXPECT_EQ(count_of(run, "SOUND 220"), 40);
  Screen q = load_screen(run.shot("q0")), a = load_screen(run.shot("a0"));
  EXPECT_TRUE(all_black(q, 0, 0, 400, 400));
  EXPECT_NE(read_answered(a).sign, '?');
  // The slide moves what the buffer held: the last counting picture that the
  // title loaded, 64 x 64, which ends at x = 275.
  EXPECT_FALSE(all_black(a, 275, 20, 338, 83));
  EXPECT_TRUE(all_black(a, 0, 0, 234, 400));
  EXPECT_TRUE(all_black(a, 0, 84, 400, 400));
}

TEST(MissingNumber, CloudSlidesRightThenBackThenRightAgain) {
  RunOptions o;
  o.keys = exercise_keys({"1", "2", "3"});
  auto run = run_kalvo(o);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(count_of(run, "SOUND 220"), 120);
  EXPECT_EQ(count_of(run, "SOUND 320"), 120);
  Screen start = load_screen(run.shot("q0"));
  const int kPart = 106, kPartHigh = 109;  // (235, 20)-(340, 128)
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("exercise " + std::to_string(i + 1));
    Screen s = load_screen(run.shot(answered_shot(i)));
    bool right = i % 2 == 0;
    EXPECT_TRUE(same_pixels(s, right ? 275 : 235, 20, start, 235, 20, kPart, kPartHigh));
    // Outside the part's path the picture is untouched; the path's sky is
    // the sky the part leaves behind.
    EXPECT_TRUE(same_pixels(s, 0, 0, start, 0, 0, 235, 401));
    EXPECT_TRUE(same_pixels(s, 0, 129, start, 0, 129, 400, 272));
    EXPECT_TRUE(same_pixels(s, 381, 0, start, 381, 0, 19, 401));
    EXPECT_EQ(same_pixels(s, 0, 0, start, 0, 0, 400, 401), !right);
  }
}

TEST(MissingNumber, TypedKeyJudgedAndTheAnswerShown) {
  constexpr int kExercises = 24;
  // First every exercise is answered with a letter, which counts as 0.
  RunOptions o;
  o.keys = exercise_keys(std::vector<std::string>(kExercises, "x"));
  auto letters = run_kalvo(o);
  ASSERT_EQ(letters.exit_code, 0) << letters.err;
  std::vector<Answered> seen;
  std::vector<bool> judged = verdicts(letters);
  ASSERT_EQ(judged.size(), static_cast<std::size_t>(kExercises));
  int additions = 0, zeros = 0;
  for (int i = 0; i < kExercises; ++i) {
    SCOPED_TRACE("exercise " + std::to_string(i + 1));
    Answered a = read_answered(load_screen(letters.shot(answered_shot(i))));
    seen.push_back(a);
    ASSERT_TRUE(a.sign == '+' || a.sign == '-') << a.sign;
    ASSERT_TRUE(std::isdigit(a.first) && std::isdigit(a.answer)) << a.first << a.answer;
    EXPECT_EQ(a.equals, '=');
    EXPECT_EQ(a.key, replay::font_glyph('x'));
    int first = a.first - '0', answer = a.answer - '0', result = std::stoi(a.result);
    if (a.sign == '+') {
      ++additions;
      EXPECT_EQ(first + answer, result);
    } else {
      EXPECT_LE(answer, 4);
      EXPECT_LE(result, 5);
      EXPECT_EQ(first - answer, result);
    }
    zeros += answer == 0;
    EXPECT_EQ(judged[i], answer == 0);
  }
  EXPECT_GT(additions, 0);
  EXPECT_LT(additions, kExercises);
  EXPECT_GT(zeros, 0) << "no exercise had 0 missing";

  // The same exercises again, answered right, with Escape, and wrong in turn.
  std::vector<std::string> keys;
  for (int i = 0; i < kExercises; ++i) {
    int answer = seen[i].answer - '0';
    keys.push_back(i % 3 == 0   ? std::to_string(answer)
                   : i % 3 == 1 ? "<Esc>"
                                : std::to_string((answer + 1) % 10));
  }
  o.keys = exercise_keys(keys);
  auto typed = run_kalvo(o);
  ASSERT_EQ(typed.exit_code, 0) << typed.err;
  judged = verdicts(typed);
  ASSERT_EQ(judged.size(), static_cast<std::size_t>(kExercises));
  for (int i = 0; i < kExercises; ++i) {
    SCOPED_TRACE("exercise " + std::to_string(i + 1));
    Answered a = read_answered(load_screen(typed.shot(answered_shot(i))));
    EXPECT_EQ(a.sign, seen[i].sign);
    EXPECT_EQ(a.first, seen[i].first);
    EXPECT_EQ(a.result, seen[i].result);
    EXPECT_EQ(a.answer, seen[i].answer);
    bool is_zero = seen[i].answer == '0';
    EXPECT_EQ(a.key, replay::font_glyph(i % 3 == 1 ? 27 : keys[i][0]));
    EXPECT_EQ(judged[i], i % 3 == 0 || (i % 3 == 1 && is_zero));
  }
  expect_matches_golden(typed.shot("a0"), "missnm_answered");
}

}  // namespace
