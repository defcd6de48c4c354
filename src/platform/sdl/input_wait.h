// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting for the user's input without asking the display server for it.
//
// SDL's event wait and event pump each cost the display server a handful of
// system calls, on every timer tick of a tune and every delay of a blinking
// cursor. On X11 the wait is a single ppoll() on the connection, and the pump
// is skipped while the connection has nothing to read. Elsewhere SDL's own
// calls are used.
#pragma once

#include <SDL.h>

#include "platform/machine/time.h"

namespace platform {

// The X11 connection (a ::Display*) and window beneath an SDL window; a null
// display off X11.
struct X11Handles {
  void* display{nullptr};
  unsigned long window{0};
};
X11Handles x11_handles(SDL_Window* window);

class InputWait {
 public:
  explicit InputWait(SDL_Window* window);

  // Sleeps up to `timeout` µs; returns early when input may have arrived,
  // with SDL's queue holding it.
  void sleep(Micros timeout);
  // Whether an SDL_PumpEvents() could find anything, at the cost of at most
  // one system call.
  bool pump_could_fetch();

 private:
  bool queued() const;
  bool readable(Micros timeout) const;

  [[maybe_unused]] void* display_{nullptr};  // the X11 Display, or null off X11
  int fd_{-1};
  bool nothing_arrived_{false};
};

}  // namespace platform
