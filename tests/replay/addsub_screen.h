// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading an addition or subtraction exercise back from its screenshot: the
// numbers are blocks of counting pictures, so counting the tiles of each
// block gives the exercise without trusting the text line.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/png_writer.h"
#include "run_kalvo.h"

namespace replay {

struct Screen {
  std::vector<std::uint32_t> rgb;
  int width{0}, height{0};
};

inline Screen load_screen(const std::string& path) {
  Screen s;
  std::string error;
  EXPECT_TRUE(platform::read_png_rgb(path, s.rgb, s.width, s.height, error)) << path << error;
  return s;
}

// A tile stands at (63 * column, 63 * row); its picture fills the middle of
// its 64 x 64 square on black, so any colour in the middle marks a tile.
inline bool tile_at(const Screen& s, int column, int row) {
  for (int y = 63 * row + 16; y < 63 * row + 48; ++y)
    for (int x = 63 * column + 16; x < 63 * column + 48; ++x)
      if (y < s.height && x < s.width && s.rgb[static_cast<std::size_t>(y * s.width + x)] != 0)
        return true;
  return false;
}

// Tiles in the block of `width` columns from `first_column`, over the six
// rows above the text line.
inline int tiles_in_block(const Screen& s, int first_column, int width) {
  int n = 0;
  for (int row = 0; row < 6; ++row)
    for (int c = first_column; c < first_column + width; ++c) n += tile_at(s, c, row);
  return n;
}

// The blocks of one exercise screen, left to right.
struct Blocks {
  int first, second, result;
};

inline Blocks addition_blocks(const Screen& s) {
  return {tiles_in_block(s, 0, 2), tiles_in_block(s, 3, 2), tiles_in_block(s, 6, 4)};
}

inline Blocks subtraction_blocks(const Screen& s) {
  return {tiles_in_block(s, 0, 4), tiles_in_block(s, 5, 2), tiles_in_block(s, 8, 2)};
}

// The key script tokens that type `n` and Enter.
inline std::string answer_keys(int n) {
  std::string out;
  for (char c : std::to_string(n)) out += std::string(1, c) + " ";
  return out + "<Enter>";
}

// One practice exercise answered right: the program is run once to read the
// question off the screen, then again, identically up to the question, with
// its answer typed. `start` leads to the question (sound choice, menu key,
// '2', range key); `after` follows the answer. Shots: "question" and any that
// `after` takes.
inline Run right_answer_run(RunOptions options, const std::string& start, const std::string& after,
                            bool subtraction) {
  RunOptions probe = options;
  probe.wav.clear();
  probe.keys = start + " <shot question> 0 <Enter> <Esc> <Esc> <Esc> <Esc>";
  Run first = run_kalvo(probe);
  Screen q = load_screen(first.shot("question"));
  Blocks b = subtraction ? subtraction_blocks(q) : addition_blocks(q);
  int answer = subtraction ? b.first - b.second : b.first + b.second;
  EXPECT_GT(answer, 0);
  // A child takes a moment to answer; by then the title tune has died away.
  options.keys = start + " <shot question> <wait 1000> " + answer_keys(answer) + " " + after;
  return run_kalvo(options);
}

}  // namespace replay
