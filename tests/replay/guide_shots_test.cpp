// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The guide's screenshots are the program as it is: the tool makes them again
// from their key scripts, and they must match the committed pictures pixel
// for pixel, one picture for each script and no picture without one, but for
// the pictures of the page, which the page's tests make in a browser from
// the lines of docs/shots/page.states.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/png_writer.h"
#include "run_kalvo.h"

namespace fs = std::filesystem;

namespace {

const fs::path kDocs = fs::path(KALVO_SOURCE_DIR) / "docs";

std::set<std::string> stems(const fs::path& dir, const std::string& extension) {
  std::set<std::string> out;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == extension) out.insert(entry.path().stem().string());
  return out;
}

// The names of the page's pictures: the first word of each line.
std::set<std::string> page_states() {
  std::set<std::string> out;
  std::ifstream in(kDocs / "shots" / "page.states");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::string name;
    if (words >> name) out.insert(name);
  }
  return out;
}

}  // namespace

TEST(GuideShots, MadeAgainTheyMatchTheCommittedPictures) {
  std::string out = replay::make_temp_dir();
  ASSERT_FALSE(out.empty());
  std::string command = "sh '" + std::string(KALVO_SOURCE_DIR) + "/tools/make_guide_shots.sh' '" +
                        KALVO_BINARY + "' '" + out + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  std::set<std::string> scripts = stems(kDocs / "shots", ".keys");
  EXPECT_FALSE(scripts.empty());
  EXPECT_EQ(stems(out, ".png"), scripts);
  std::set<std::string> pictures = stems(kDocs / "images", ".png");
  for (const std::string& name : page_states()) EXPECT_EQ(pictures.erase(name), 1u) << name;
  EXPECT_EQ(pictures, scripts) << "docs/images holds a picture without a key script, or lacks one";

  for (const std::string& name : scripts) {
    std::vector<std::uint32_t> made, committed;
    int mw = 0, mh = 0, cw = 0, ch = 0;
    std::string error;
    fs::path made_path = fs::path(out) / (name + ".png");
    fs::path committed_path = kDocs / "images" / (name + ".png");
    ASSERT_TRUE(platform::read_png_rgb(made_path.string(), made, mw, mh, error)) << error;
    ASSERT_TRUE(platform::read_png_rgb(committed_path.string(), committed, cw, ch, error))
        << name << ": " << error;
    EXPECT_EQ(mw, cw) << name;
    EXPECT_EQ(mh, ch) << name;
    EXPECT_TRUE(made == committed)
        << name << ".png differs from the program's screen; run tools/make_guide_shots.sh "
        << "and look at the new picture (" << made_path.string() << ")";
  }
}
