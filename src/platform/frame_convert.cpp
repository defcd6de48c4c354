/*
 * Turns the 640 x 480 colour indices into 32-bit pixels through a lookup table, making each one a
 * scale x scale block in the caller's buffer.
 */
#include "frame_convert.h"

#include <algorithm>
#include <cstring>

namespace platform {

void convert_frame(const Framebuffer& fb, const PixelLut& lut, int scale, std::uint8_t* dst,
                   int pitch_bytes) {
  // The pixels' own bytes only: with a larger pitch_bytes the padding after each row stays
  // untouched.
  const int row_bytes = Framebuffer::kWidth * scale * 4;
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    const std::uint8_t* src = fb.row(y);
    // At scale 3, source row 2 starts at output row 6.
    std::uint8_t* first = dst + static_cast<std::ptrdiff_t>(y) * scale * pitch_bytes;
    auto* line = reinterpret_cast<std::uint32_t*>(first);
    if (scale == 1) {
      for (int x = 0; x < Framebuffer::kWidth; ++x) line[x] = lut[src[x]];
    } else {
      for (int x = 0; x < Framebuffer::kWidth; ++x) {
        std::uint32_t c = lut[src[x]];
        for (int k = 0; k < scale; ++k) *line++ = c;
      }
    }
    // The other rows of the block repeat the first.
    for (int k = 1; k < scale; ++k) std::memcpy(first + k * pitch_bytes, first, row_bytes);
  }
}

}  // namespace platform
