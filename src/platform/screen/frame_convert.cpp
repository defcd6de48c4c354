// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/screen/frame_convert.h"

#include <algorithm>
#include <cstring>

namespace platform {

// The pixels index `lut` directly, so they must be 0 to 15.
void convert_frame(const Framebuffer& fb, const PixelLut& lut, int scale, std::uint8_t* dst,
                   int pitch_bytes, PixelRect area) {
  // The area may reach past the screen; it is cut to it here, as nothing below checks bounds.
  area.x1 = std::max(area.x1, 0);
  area.y1 = std::max(area.y1, 0);
  area.x2 = std::min(area.x2, Framebuffer::kWidth - 1);
  area.y2 = std::min(area.y2, Framebuffer::kHeight - 1);
  if (area.empty()) return;
  const int width = area.x2 - area.x1 + 1;
  // Only this much of a row is copied down, which leaves the surface to the right of the area
  // untouched.
  const int row_bytes = width * scale * 4;
  for (int y = area.y1; y <= area.y2; ++y) {
    const std::uint8_t* src = fb.row(y) + area.x1;
    // `dst` is the corner of the whole screen, not of the area: at scale 2 a pixel at (10, 5)
    // starts 10 rows down and 80 bytes in.
    std::uint8_t* first =
        dst + static_cast<std::ptrdiff_t>(y) * scale * pitch_bytes + area.x1 * scale * 4;
    auto* line = reinterpret_cast<std::uint32_t*>(first);
    if (scale == 1) {
      for (int x = 0; x < width; ++x) line[x] = lut[src[x]];
    } else {
      for (int x = 0; x < width; ++x) {
        std::uint32_t c = lut[src[x]];
        for (int k = 0; k < scale; ++k) *line++ = c;
      }
    }
    // The other rows of the block repeat the first.
    for (int k = 1; k < scale; ++k) std::memcpy(first + k * pitch_bytes, first, row_bytes);
  }
}

void convert_frame_shrunk(const Framebuffer& fb, const PixelLut& lut, std::uint8_t* dst,
                          int pitch_bytes, int width, int height) {
  // A size of 0 skips the loops, and with them the divisions by it.
  width = std::clamp(width, 0, Framebuffer::kWidth);
  height = std::clamp(height, 0, Framebuffer::kHeight);
  for (int y = 0; y < height; ++y) {
    // Rounds down, so the last row stays on the screen: at height 240, row 239 reads row 478.
    const std::uint8_t* src = fb.row(y * Framebuffer::kHeight / height);
    auto* line =
        reinterpret_cast<std::uint32_t*>(dst + static_cast<std::ptrdiff_t>(y) * pitch_bytes);
    for (int x = 0; x < width; ++x) line[x] = lut[src[x * Framebuffer::kWidth / width]];
  }
}

}  // namespace platform
