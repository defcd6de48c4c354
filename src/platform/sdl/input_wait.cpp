// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "input_wait.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace platform {
namespace {

// SDL's event wait counts whole milliseconds and may wake late, so without
// a connection to poll the last stretch before a deadline is slept plainly.
constexpr Micros kPreciseStretch = 2000;

#ifdef SDL_VIDEO_DRIVER_X11
::Display* x_display(void* d) {
  return static_cast<::Display*>(d);
}
#endif

}  // namespace

X11Handles x11_handles(SDL_Window* window) {
#ifdef SDL_VIDEO_DRIVER_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11)
    return {info.info.x11.display, info.info.x11.window};
#else
  (void)window;  // an SDL without X11 (a browser page)
#endif
  return {};
}

InputWait::InputWait(SDL_Window* window) {
#ifdef SDL_VIDEO_DRIVER_X11
  display_ = x11_handles(window).display;
  if (display_ != nullptr) fd_ = ConnectionNumber(x_display(display_));
#else
  (void)window;  // SDL's own waits
#endif
}

// Events already read from the connection, by SDL or by Xlib while it waited
// for a reply: no poll would see them.
bool InputWait::queued() const {
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return true;
#ifdef SDL_VIDEO_DRIVER_X11
  return display_ != nullptr && XEventsQueued(x_display(display_), QueuedAlready) > 0;
#else
  return false;
#endif
}

bool InputWait::readable(Micros timeout) const {
#ifdef SDL_VIDEO_DRIVER_X11
  pollfd p{fd_, POLLIN, 0};
  timespec ts{static_cast<time_t>(timeout / 1000000), static_cast<long>(timeout % 1000000) * 1000};
  return ppoll(&p, 1, &ts, nullptr) > 0;
#else
  (void)timeout;
  return true;  // no connection to look at: as if something arrived
#endif
}

void InputWait::sleep(Micros timeout) {
  if (timeout <= 0) return;
  if (fd_ >= 0) {
    if (queued()) return;
    // What arrived goes to SDL's queue at once, or every sleep until the next
    // pump would end as soon as it began. A sleep that ran its course saw
    // nothing arrive; the pump that follows need not look again.
    nothing_arrived_ = !readable(timeout);
    if (!nothing_arrived_) SDL_PumpEvents();
    return;
  }
  if (timeout > kPreciseStretch) {
    int ms = static_cast<int>(std::min<Micros>((timeout - kPreciseStretch) / 1000, 100));
    if (ms > 0) {
      SDL_WaitEventTimeout(nullptr, ms);
      return;
    }
  }
  std::this_thread::sleep_for(std::chrono::microseconds(timeout));
}

bool InputWait::pump_could_fetch() {
  if (fd_ < 0 || queued()) return true;
  if (nothing_arrived_) {
    nothing_arrived_ = false;
    return false;
  }
  return readable(0);
}

}  // namespace platform
