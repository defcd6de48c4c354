// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The clock of the window backend in a browser page. The page's events,
// frames and audio callbacks run only while the program yields to the
// browser, so every wait point sleeps through emscripten_sleep (the program
// is built with Asyncify) instead of blocking or spinning.
#pragma once

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <algorithm>

#include "input_wait.h"
#include "platform/machine/services.h"

namespace platform {

class WebClock final : public Clock {
  // Keys reach the program only when it wakes, so a wait for a key wakes
  // about once a frame; a delay, which no key ends, sleeps longer stretches.
  static constexpr Micros kKeyWake = 16000;
  static constexpr Micros kLongestPause = 50000;

 public:
  // The page's own clock (performance.now), in milliseconds with a fraction.
  Micros now() override { return static_cast<Micros>((emscripten_get_now() - start_ms_) * 1000.0); }
  void sleep_until(Micros deadline) override { sleep_at_most(deadline, kKeyWake); }
  void pause_until(Micros deadline) override { sleep_at_most(deadline, kLongestPause); }
  // The page wakes the program itself: it has no connection to wait on.
  void set_input(InputWait*) {}

 private:
  // The browser's timers count whole milliseconds; rounding up means a wait
  // never returns before its deadline only to sleep again at once.
  void sleep_at_most(Micros deadline, Micros longest) {
    Micros t = now();
    if (deadline <= t) return;
    Micros left = deadline == kForever ? longest : std::min(deadline - t, longest);
    emscripten_sleep(static_cast<unsigned>((left + 999) / 1000));
  }

  double start_ms_{emscripten_get_now()};
};

}  // namespace platform

#endif
