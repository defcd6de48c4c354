// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/screen/frame_convert.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::Framebuffer;

// Checks the conversion of a 16-colour frame into a scaled 32-bit surface, and the record of which
// part of a frame changed. Conversion must write the given rectangle and nothing else, or the
// whole frame when none is given. Changes gather into one bounding rectangle with inclusive
// corners.
TEST(FrameConvert, ScalesAndCopiesOnlyTheGivenArea) {
  Framebuffer fb;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) fb.set(x, y, static_cast<std::uint8_t>((x + 3 * y) & 15));
  platform::PixelLut lut{};
  // The full top byte keeps every colour, black too, different from the 0 of an untouched surface.
  for (int i = 0; i < 16; ++i) lut[i] = 0xFF000000u | platform::kPalette[i];
  const int scale = 3, pitch = 640 * scale * 4 + 64;  // a surface wider than the picture
  std::vector<std::uint8_t> surface(static_cast<std::size_t>(pitch) * 480 * scale, 0);
  auto pixel = [&](int sx, int sy) {
    return *reinterpret_cast<const std::uint32_t*>(&surface[sy * pitch + sx * 4]);
  };

  // Both corners count: 3 by 2 pixels, which become 9 by 6 at scale 3.
  platform::PixelRect area{10, 20, 12, 21};
  platform::convert_frame(fb, lut, scale, surface.data(), pitch, area);
  for (int sy = 0; sy < 480 * scale; sy += 1)
    for (int sx = 0; sx < 640 * scale; sx += 1) {
      int x = sx / scale, y = sy / scale;
      bool inside = x >= 10 && x <= 12 && y >= 20 && y <= 21;
      ASSERT_EQ(pixel(sx, sy), inside ? lut[fb.at(x, y)] : 0u) << sx << "," << sy;
    }

  platform::convert_frame(fb, lut, scale, surface.data(), pitch);
  // The last surface pixel of the picture, (1919, 1439).
  EXPECT_EQ(pixel(639 * scale + 2, 479 * scale + 2), lut[fb.at(639, 479)]);
  EXPECT_EQ(pixel(0, 0), lut[fb.at(0, 0)]);
}

TEST(FrameConvert, DirtyAreaGrowsWithChangesAndClears) {
  Framebuffer fb;
  fb.clear_dirty();
  EXPECT_TRUE(fb.dirty().empty());
  fb.set(5, 7, 1);
  // Joined with the point (5, 7), this gives 5 to 120 across and 2 to 7 down.
  fb.touch(100, 2, 120, 3);
  auto d = fb.dirty();
  EXPECT_EQ(d.x1, 5);
  EXPECT_EQ(d.y1, 2);
  EXPECT_EQ(d.x2, 120);
  EXPECT_EQ(d.y2, 7);
  fb.clear_dirty();
  fb.fill(0);
  EXPECT_EQ(fb.dirty().x2, 639);
  EXPECT_EQ(fb.dirty().y2, 479);
}

}  // namespace
