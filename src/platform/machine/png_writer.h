// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Screenshots as PNG files, and reading them back for comparisons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen/framebuffer.h"

namespace platform {

// Writes the screen as a palette image holding exactly kPalette, so every
// reader decodes it to the very colours the program drew. On failure returns
// false and, when `error` is given, says why.
bool write_png(const Framebuffer& fb, const std::string& path, std::string* error);

// Decodes any PNG to one 0xRRGGBB value per pixel, rows top to bottom.
// Transparent pixels come out as if drawn on black.
bool read_png_rgb(const std::string& path, std::vector<std::uint32_t>& rgb, int& width, int& height,
                  std::string* error);

}  // namespace platform
