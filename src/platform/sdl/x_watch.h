// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Notices when the window or the whole display goes away from under the
// program: another client destroys the window (XDestroyWindow) or cuts off
// the connection (XKillClient), or the X server itself ends. Xlib's own
// handlers would exit the process there and then, losing the trace's last
// line and leaving the sound device to the kernel; instead the loss is
// recorded, and the run ends at its next wait point as a close does.
#pragma once

#include <SDL.h>

#include <string>

namespace platform {

class XWatch {
 public:
  // Watches the X11 window of `window` and its connection; nothing off X11.
  explicit XWatch(SDL_Window* window);
  ~XWatch();
  XWatch(const XWatch&) = delete;
  XWatch& operator=(const XWatch&) = delete;

  // Looks at an event SDL passed on from the window system.
  void note(const SDL_SysWMmsg* msg);
  // What went away, for the message, or empty while all is well.
  const std::string& lost() const;
};

}  // namespace platform
