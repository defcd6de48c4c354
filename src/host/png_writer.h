// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Screenshots as PNG files, and reading them back for comparisons.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

// A picture of at most 16 colours: one byte a pixel, an index into the
// palette (0xRRGGBB), row after row.
struct PalettePicture {
  const std::uint8_t* pixels;
  int width, height;
  std::span<const std::uint32_t> palette;
};

// Writes the picture as a palette image holding exactly its palette, so
// every reader decodes it to the very colours it was drawn in. False with
// `error` (which names the file) when it cannot be written.
bool write_png(const PalettePicture& picture, const std::string& path, std::string& error);

// Decodes any PNG to one 0xRRGGBB value per pixel, rows top to bottom.
// Transparent pixels come out as if drawn on black. False with `error`.
bool read_png_rgb(const std::string& path, std::vector<std::uint32_t>& rgb, int& width, int& height,
                  std::string& error);

}  // namespace platform
