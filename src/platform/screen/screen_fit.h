// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the 640 x 480 screen goes in a window of any size: at the largest
// whole scale that fits, centred; in a window too small even for that,
// scaled down to fit, keeping its 4:3 shape. Black is all around.
#pragma once

namespace platform {

struct ScreenPlacement {
  int x{0}, y{0}, w{0}, h{0};  // the picture's rectangle in the window
  int scale{0};                // the whole scale, or 0 when scaled down to fit
  bool empty() const { return w <= 0 || h <= 0; }
};

// Always inside the window: 0 <= x, x + w <= width, and so for y and h.
ScreenPlacement place_screen(int width, int height);

struct WindowSize {
  int w{0}, h{0};
};

// The first window: the largest whole scale that fits the desktop's usable
// area, or where not even 1x fits, the largest 4:3 window that does.
WindowSize first_window_size(int usable_w, int usable_h);

}  // namespace platform
