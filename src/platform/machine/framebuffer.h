// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The 640 x 480 screen, one colour index 0..15 per pixel. The platform draws
// into it; backends only present it, so a screenshot is what the window shows.
#pragma once

#include <array>
#include <cstdint>

#include "host/png_writer.h"

namespace platform {

// A rectangle of pixels, corners included; empty when x1 > x2.
struct PixelRect {
  int x1{0}, y1{0}, x2{-1}, y2{-1};
  bool empty() const { return x1 > x2 || y1 > y2; }
};

class Framebuffer {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  std::uint8_t at(int x, int y) const { return pixels_[y * kWidth + x]; }
  void set(int x, int y, std::uint8_t c) {
    pixels_[y * kWidth + x] = c;
    touch(x, y, x, y);
  }
  std::uint8_t* row(int y) { return &pixels_[y * kWidth]; }
  const std::uint8_t* row(int y) const { return &pixels_[y * kWidth]; }
  // Bumped on every change, so presenters can tell whether a frame is new.
  std::uint64_t generation() const { return generation_; }
  // Records that the pixels of a rectangle (all of them without one) may
  // have changed, so that presenting can copy only what changed.
  void touch() { touch(0, 0, kWidth - 1, kHeight - 1); }
  void touch(int x1, int y1, int x2, int y2) {
    if (dirty_.empty()) {
      dirty_ = PixelRect{x1, y1, x2, y2};
    } else {
      dirty_.x1 = x1 < dirty_.x1 ? x1 : dirty_.x1;
      dirty_.y1 = y1 < dirty_.y1 ? y1 : dirty_.y1;
      dirty_.x2 = x2 > dirty_.x2 ? x2 : dirty_.x2;
      dirty_.y2 = y2 > dirty_.y2 ? y2 : dirty_.y2;
    }
    ++generation_;
  }
  void fill(std::uint8_t c) {
    pixels_.fill(c);
    touch();
  }
  // What changed since the last clear_dirty().
  PixelRect dirty() const { return dirty_; }
  void clear_dirty() { dirty_ = PixelRect{}; }

 private:
  std::array<std::uint8_t, kWidth * kHeight> pixels_{};
  std::uint64_t generation_{1};
  PixelRect dirty_{0, 0, kWidth - 1, kHeight - 1};
};

// The standard VGA palette as 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The screen as a picture file shows it.
inline PalettePicture picture_of(const Framebuffer& fb) {
  return {fb.row(0), Framebuffer::kWidth, Framebuffer::kHeight, kPalette};
}

}  // namespace platform
