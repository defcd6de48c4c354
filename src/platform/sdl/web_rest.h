// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the window backend asks of the page around it in a browser (the
// page's side is web/rest.js): its clock, which stands still while the page
// is hidden; a sleep that hands control back to the browser until a time or
// an input event; a canvas to show the screen on; and whether the sound may
// rest. Outside a browser none of it is called.
#pragma once

#include <cstdint>

#include "platform/machine/framebuffer.h"
#include "platform/machine/time.h"

namespace platform::page {

#ifdef __EMSCRIPTEN__
inline constexpr bool kInBrowser = true;
#else
inline constexpr bool kInBrowser = false;
#endif

// Milliseconds, with a fraction, of the page's clock.
double now_ms();
// Sleeps `ms` milliseconds (ms < 0: for ever); a sleep that is `wakeable`
// also ends when an event reaches SDL's queue.
void sleep_ms(double ms, bool wakeable);
// Ends a wakeable sleep (called as an event is queued).
void wake();
// The shortest time between two frames on the page's canvas. Each frame
// costs the browser's compositor more than the program spends on it; at 30
// frames a second the answer field's cursor, which changes its colour every
// 10 ms in a cycle of five, still runs through all five colours.
inline constexpr Micros kFrameInterval = 33333;
// Puts the part `area` of the screen on the page's canvas; a part smaller
// than the screen that shows what the canvas already shows is left alone.
void show(const Framebuffer& fb, PixelRect area);
// Suspends the page's sound while nothing is to be heard, and resumes it.
void set_quiet(bool quiet);
// Closes the SDL audio device `device` but keeps the page's audio context,
// which SDL would close with it: a device opened next plays in it at once,
// where a new context may have to wait for the child's next key.
void close_sound_keeping_context(std::uint32_t device);

}  // namespace platform::page
