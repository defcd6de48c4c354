// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A private X server (Xvfb) for tests of the real window, and the window
// manager's part in closing a window: the WM_DELETE_WINDOW request.
#pragma once

#include <string>

namespace replay {

class XServer {
 public:
  XServer() = default;
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // Starts Xvfb on a free display number.
  bool start(std::string& error);
  // ":N", for DISPLAY.
  const std::string& display() const { return display_; }

  // Asks the top-level window called `title` to close, as a window manager
  // does when its close button is pressed. Waits up to `wait_ms` for such a
  // window to appear.
  bool close_window(const std::string& title, int wait_ms, std::string& error);

 private:
  int pid_{-1};
  std::string display_;
};

}  // namespace replay
