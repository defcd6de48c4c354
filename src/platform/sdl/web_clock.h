// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The clock of the window backend in a browser page. The page's events,
// frames and audio callbacks run only while the program yields to the
// browser, so every wait point sleeps through the page (the program is built
// with Asyncify) instead of blocking or spinning. A wait for a key sleeps
// until the next device is due or an event reaches SDL, a delay until it
// ends: a screen that waits wakes the page for nothing.
#pragma once

#ifdef __EMSCRIPTEN__

#include "input_wait.h"
#include "platform/machine/services.h"
#include "sdl_audio.h"
#include "web_rest.h"

namespace platform {

class WebClock final : public Clock {
 public:
  // The page's clock, which stands still while the page is hidden.
  Micros now() override { return static_cast<Micros>((page::now_ms() - start_ms_) * 1000.0); }
  void sleep_until(Micros deadline) override { sleep(deadline, true); }
  void pause_until(Micros deadline) override { sleep(deadline, false); }
  // The page wakes the program itself: it has no connection to wait on.
  void set_input(InputWait*) {}
  Micros lead() const override { return kProgramLead; }

 private:
  // The browser's timers count whole milliseconds; rounding up means a wait
  // never returns before its deadline only to sleep again at once.
  // Only an event ends a sleep for ever.
  void sleep(Micros deadline, bool wakeable) {
    if (deadline == kForever) return page::sleep_ms(-1, true);
    Micros t = now();
    if (deadline <= t) return;
    page::sleep_ms(static_cast<double>((deadline - t + 999) / 1000), wakeable);
  }

  double start_ms_{page::now_ms()};
};

}  // namespace platform

#endif
