// The 640 x 480 screen, one colour index 0..15 per pixel. The platform draws
// into it; backends only present it, so a screenshot is what the window shows.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

class Framebuffer {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  std::uint8_t at(int x, int y) const { return pixels_[y * kWidth + x]; }
  void set(int x, int y, std::uint8_t c) {
    pixels_[y * kWidth + x] = c;
    ++generation_;
  }
  std::uint8_t* row(int y) { return &pixels_[y * kWidth]; }
  const std::uint8_t* row(int y) const { return &pixels_[y * kWidth]; }
  // Bumped on every change, so presenters can tell whether a frame is new.
  std::uint64_t generation() const { return generation_; }
  void touch() { ++generation_; }
  void fill(std::uint8_t c) {
    pixels_.fill(c);
    ++generation_;
  }

 private:
  std::array<std::uint8_t, kWidth * kHeight> pixels_{};
  std::uint64_t generation_{1};
};

// The standard VGA palette as 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

}  // namespace platform
