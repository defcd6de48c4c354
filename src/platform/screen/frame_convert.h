// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the 16-colour framebuffer into 32-bit pixels for a display surface,
// each screen pixel a scale x scale block, through a palette lookup table.
#pragma once

#include <array>
#include <cstdint>

#include "platform/machine/framebuffer.h"

namespace platform {

using PixelLut = std::array<std::uint32_t, 16>;

// `dst` points at the top-left pixel of the 640*scale x 480*scale area;
// `pitch_bytes` is the distance between the surface's rows. Only the screen
// pixels of `area` (the whole screen by default) are converted.
void convert_frame(const Framebuffer& fb, const PixelLut& lut, int scale, std::uint8_t* dst,
                   int pitch_bytes,
                   PixelRect area = {0, 0, Framebuffer::kWidth - 1, Framebuffer::kHeight - 1});

// The whole screen shrunk to `width` x `height` pixels (each at most the
// screen's own size), each pixel the screen pixel nearest its place: for a
// window too small to show the screen at 1x.
void convert_frame_shrunk(const Framebuffer& fb, const PixelLut& lut, std::uint8_t* dst,
                          int pitch_bytes, int width, int height);

}  // namespace platform
