// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A private X server (Xvfb) for tests of the real window, and what a window
// manager, a user or another client may do to the window: ask it to close
// (WM_DELETE_WINDOW), resize it, type into it, destroy it, or cut off its
// connection.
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
  // As a tiling window manager does; there is none under Xvfb, so the
  // program itself sees the new size.
  bool resize_window(const std::string& title, int width, int height, std::string& error);
  // A key press and release of an X keysym (e.g. XK_3) sent to the window.
  bool send_key(const std::string& title, unsigned long keysym, std::string& error);
  // xdotool's windowclose: XDestroyWindow from another client.
  bool destroy_window(const std::string& title, std::string& error);
  // xdotool's windowkill: XKillClient, which closes the program's connection.
  bool kill_client(const std::string& title, std::string& error);
  // The server ends at once (SIGKILL), as at the end of a desktop session:
  // every connection breaks. Its lock file and socket are removed after it.
  void kill_server();

 private:
  int pid_{-1};
  std::string display_;
};

}  // namespace replay
