// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The screen in a window of any size: placed inside it, never outside, and
// drawn only where it is placed.
#include "platform/screen/screen_fit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/screen/frame_convert.h"

namespace {

using platform::place_screen;
using platform::ScreenPlacement;

// Checks the arithmetic that places the 640 x 480 picture in a window, first against worked cases,
// then as rules over a sweep of sizes, and last by drawing. The drawing test feeds the rectangle
// from place_screen to convert_frame_shrunk and looks at every pixel of the surface. A scale of 0
// marks a shrunk picture, whose width or height may round down to nothing.
struct Fit {
  int width, height;
  ScreenPlacement want;
};

TEST(ScreenFit, LargestWholeScaleElseShrunkToFit) {
  // At 1920 x 1080 the height allows only scale 2, and the margins are halved: (1920 - 1280) / 2 =
  // 320 and (1080 - 960) / 2 = 60. At 800 x 400 the height decides again: 400 * 640 / 480 gives
  // 533 rounded down, and x is 267 / 2 = 133.
  const Fit cases[] = {
      {640, 480, {0, 0, 640, 480, 1}},
      {1280, 960, {0, 0, 1280, 960, 2}},
      {1920, 1080, {320, 60, 1280, 960, 2}},
      {1366, 768, {363, 144, 640, 480, 1}},
      {10000, 10000, {200, 1400, 9600, 7200, 15}},
      {639, 479, {0, 0, 638, 479, 0}},
      {800, 400, {133, 0, 533, 400, 0}},
      {3000, 200, {1367, 0, 266, 200, 0}},
      {1, 1000, {0, 500, 1, 0, 0}},
      {4, 1000, {0, 498, 4, 3, 0}},
      {640, 400, {53, 0, 533, 400, 0}},
      {2, 2, {0, 0, 2, 1, 0}},
      {1, 1, {0, 0, 1, 0, 0}},
      {0, 0, {0, 0, 0, 0, 0}},
      {-5, 100, {0, 50, 0, 0, 0}},
  };
  for (const Fit& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    const ScreenPlacement p = place_screen(c.width, c.height);
    EXPECT_EQ(p.x, c.want.x);
    EXPECT_EQ(p.y, c.want.y);
    EXPECT_EQ(p.w, c.want.w);
    EXPECT_EQ(p.h, c.want.h);
    EXPECT_EQ(p.scale, c.want.scale);
  }
}

TEST(ScreenFit, EveryWindowSizeKeepsThePictureInside) {
  for (int w = 0; w <= 10000; w += 37)
    for (int h : {0, 1, 2, 3, 299, 479, 480, 481, 959, 960, 4321, 10000}) {
      const ScreenPlacement p = place_screen(w, h);
      ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.w >= 0 && p.h >= 0) << w << " x " << h;
      ASSERT_LE(p.x + p.w, w) << w << " x " << h;
      ASSERT_LE(p.y + p.h, h) << w << " x " << h;
      if (p.scale >= 1) {
        ASSERT_EQ(p.w, 640 * p.scale);
        ASSERT_EQ(p.h, 480 * p.scale);
      } else {
        ASSERT_LE(p.w, 640);
        ASSERT_LE(p.h, 480);
      }
    }
}

TEST(ScreenFit, FirstWindowIsTheLargestWholeScaleThatFits) {
  struct Case {
    int usable_w, usable_h, w, h;
  } cases[] = {
      {1366, 736, 640, 480},   {1920, 1048, 1280, 960}, {3840, 2128, 2560, 1920},
      {1280, 960, 1280, 960},  {640, 368, 490, 368},    {0, 0, 1, 1},
      {2560, 1408, 1280, 960},
  };
  for (const Case& c : cases) {
    // The size returned is the picture's own, without margins: 640 x 368 gives 368 * 4 / 3 = 490
    // wide. An empty usable area still gives a 1 x 1 window.
    const platform::WindowSize s = platform::first_window_size(c.usable_w, c.usable_h);
    EXPECT_EQ(s.w, c.w) << c.usable_w << " x " << c.usable_h;
    EXPECT_EQ(s.h, c.h) << c.usable_w << " x " << c.usable_h;
  }
}

// A shrunk picture fills exactly its rectangle: the guard bytes around it in
// a surface of the window's size stay untouched.
TEST(ScreenFit, ShrunkPictureWritesOnlyItsRectangle) {
  platform::Framebuffer fb;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) fb.set(x, y, static_cast<std::uint8_t>((x / 40 + y / 30) & 15));
  platform::PixelLut lut{};
  // The top byte is 0xFF in all sixteen colours and 0xDE in the guard value, so a drawn pixel
  // can't pass for an untouched one.
  for (int i = 0; i < 16; ++i) lut[i] = 0xFF000000u | platform::kPalette[i];
  for (auto [w, h] : {std::pair{639, 479}, {800, 400}, {3000, 200}, {1, 1000}, {2, 2}, {1, 1}}) {
    SCOPED_TRACE(::testing::Message() << w << " x " << h);
    const ScreenPlacement p = place_screen(w, h);
    constexpr std::uint32_t kGuard = 0xDEADBEEF;
    // One extra word at each end catches writes just before or just after the surface.
    std::vector<std::uint32_t> surface(static_cast<std::size_t>(w) * h + 2, kGuard);
    std::uint32_t* pixels = surface.data() + 1;
    // The start is the rectangle's top left corner, but the stride is a full window row in bytes,
    // so each row steps over the margins.
    platform::convert_frame_shrunk(fb, lut, reinterpret_cast<std::uint8_t*>(pixels + p.y * w + p.x),
                                   w * 4, p.w, p.h);
    EXPECT_EQ(surface.front(), kGuard);
    EXPECT_EQ(surface.back(), kGuard);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool inside = x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h;
        const std::uint32_t got = pixels[y * w + x];
        if (!inside) {
          ASSERT_EQ(got, kGuard) << x << "," << y;
        } else {
          // Each pixel takes the source pixel found by rounding down: in a picture 533 wide, the
          // last column reads 532 * 640 / 533 = 638. An empty rectangle has no inside pixels, so
          // neither division meets a zero.
          const int sx = (x - p.x) * 640 / p.w, sy = (y - p.y) * 480 / p.h;
          ASSERT_EQ(got, lut[fb.at(sx, sy)]) << x << "," << y;
        }
      }
  }
}

}  // namespace
