// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/machine/framebuffer.h"

namespace platform {
namespace {

// Gives each test a scratch directory, named by process id so that parallel runs stay apart. It is
// created on the first call of path(), and removing it is harmless if it never was.
class PngFiles : public testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const std::string& name) {
    std::filesystem::create_directories(dir_);
    return (dir_ / name).string();
  }
  std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("kalvo-png-" + std::to_string(::getpid()));
};

TEST_F(PngFiles, PaletteImageReadsBackAsExactColours) {
  // Steps of 7 modulo 16 take sixteen neighbouring pixels through all sixteen colours, and adding
  // y shifts each row, so swapped or slipped rows show.
  Framebuffer fb;
  // Odd and even columns differ, so nibble order within a byte is checked too.
  for (int y = 0; y < Framebuffer::kHeight; ++y)
    for (int x = 0; x < Framebuffer::kWidth; ++x)
      fb.set(x, y, static_cast<std::uint8_t>((x * 7 + y) % 16));
  std::string file = path("all.png");
  std::string error;
  ASSERT_TRUE(write_png(picture_of(fb), file, error)) << error;

  std::vector<std::uint32_t> rgb;
  int w = 0;
  int h = 0;
  ASSERT_TRUE(read_png_rgb(file, rgb, w, h, error)) << error;
  ASSERT_EQ(w, Framebuffer::kWidth);
  ASSERT_EQ(h, Framebuffer::kHeight);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ASSERT_EQ(rgb[y * w + x], kPalette[fb.at(x, y)]) << x << "," << y;

  // Colour type 3 (palette) in the header: any reader gets the palette's exact values.
  std::ifstream in(file, std::ios::binary);
  // The signature takes 8 bytes, the chunk's length and type 8, width and height 8, bit depth 1:
  // the colour type is byte 25.
  char header[26] = {};
  in.read(header, sizeof header);
  EXPECT_EQ(header[25], 3);
}

TEST_F(PngFiles, ReadsTrueColourImages) {
  std::vector<png_byte> pixels = {0x12, 0x34, 0x56, 0xFF, 0x00, 0x80};
  png_image image;
  // libpng's simplified interface needs the structure zeroed and its version set before use.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 1;
  image.format = PNG_FORMAT_RGB;
  std::string file = path("rgb.png");
  // A row stride of 0 means rows packed tight, here 6 bytes.
  ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr));

  std::vector<std::uint32_t> rgb;
  int w = 0;
  int h = 0;
  std::string error;
  ASSERT_TRUE(read_png_rgb(file, rgb, w, h, error)) << error;
  // Red lands in the high byte: 12, 34, 56 reads back as 0x123456.
  EXPECT_EQ(rgb, (std::vector<std::uint32_t>{0x123456, 0xFF0080}));
}

TEST_F(PngFiles, FailuresSayWhy) {
  Framebuffer fb;
  std::string error;
  // Built from dir_ directly, because path() would create the directory; here the parent must be
  // missing.
  EXPECT_FALSE(write_png(picture_of(fb), (dir_ / "no-such-dir" / "x.png").string(), error));
  EXPECT_FALSE(error.empty());

  std::ofstream(path("junk.png")) << "not a picture";
  std::vector<std::uint32_t> rgb;
  int w = 0;
  int h = 0;
  // Without this, the message from the failed write would satisfy the last check.
  error.clear();
  EXPECT_FALSE(read_png_rgb(path("junk.png"), rgb, w, h, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace platform
