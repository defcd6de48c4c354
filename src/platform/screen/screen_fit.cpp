// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/screen/screen_fit.h"

#include <algorithm>

#include "platform/machine/framebuffer.h"

namespace platform {
namespace {

constexpr int kW = Framebuffer::kWidth;
constexpr int kH = Framebuffer::kHeight;

// The largest 4:3 rectangle inside width x height (64-bit: no size overflows).
WindowSize fit_4_3(int width, int height) {
  const long long w = std::max(width, 0), h = std::max(height, 0);
  // Cross-multiplying compares the shape with 4:3 without rounding: for 800 x 300, 384000 exceeds
  // 192000, so the height limits and the result is 400 x 300.
  if (w * kH <= h * kW) return {static_cast<int>(w), static_cast<int>(w * kH / kW)};
  return {static_cast<int>(h * kW / kH), static_cast<int>(h)};
}

}  // namespace

ScreenPlacement place_screen(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  ScreenPlacement p;
  // Whole division drops any part scale, and the tighter side decides: 1500 x 1000 gives 2, a 1280
  // x 960 picture.
  p.scale = std::min(width / kW, height / kH);
  if (p.scale >= 1) {
    p.w = kW * p.scale;
    p.h = kH * p.scale;
  } else {
    p.scale = 0;
    const WindowSize fit = fit_4_3(width, height);
    p.w = fit.w;
    p.h = fit.h;
  }
  // The picture is never larger than the window, so neither offset is negative; an odd spare pixel
  // falls to the right or bottom.
  p.x = (width - p.w) / 2;
  p.y = (height - p.h) / 2;
  return p;
}

WindowSize first_window_size(int usable_w, int usable_h) {
  const int scale = std::min(std::max(usable_w, 0) / kW, std::max(usable_h, 0) / kH);
  if (scale >= 1) return {kW * scale, kH * scale};
  const WindowSize fit = fit_4_3(usable_w, usable_h);
  // Rounding down can leave a side at zero (1 x 1 fits as 1 x 0), so each is raised to at least
  // one pixel.
  return {std::max(fit.w, 1), std::max(fit.h, 1)};
}

}  // namespace platform
