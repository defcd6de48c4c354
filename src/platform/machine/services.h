// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The small services a backend provides to the platform. The platform owns all
// program-visible state (framebuffer, key queue, timer, sound card); a backend
// only tells time, shows frames, delivers keys and plays sound.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/machine/time.h"

namespace platform {

class Framebuffer;
class KeyQueue;

// Contract: now() never goes backwards. sleep_until() returns at `deadline`
// or earlier when input may have arrived; a virtual clock jumps straight to
// the deadline. A deadline of kForever means "until input arrives".
class Clock {
 public:
  static constexpr Micros kForever = INT64_MAX;
  virtual ~Clock() = default;
  virtual Micros now() = 0;
  virtual void sleep_until(Micros deadline) = 0;
  // A wait that no key can end (a delay, a keyboard poll's millisecond): a
  // real clock may sleep it through without watching for input.
  virtual void pause_until(Micros deadline) { sleep_until(deadline); }
  // How far program time may run ahead of this clock through such waits
  // before one is slept for real. Each sleep of a real clock costs a wake of
  // the program (in a page, a trip through the browser), and a loop of short
  // delays (a cursor changing colour every 10 ms) needs only the frames it
  // shows; what it sounds is stamped with program time and heard on time.
  virtual Micros lead() const { return 0; }
};

// Contract: present() shows the framebuffer as it is; the platform calls it
// only when the picture changed, at most once per refresh_interval(), and
// always before the program waits for a key.
class Display {
 public:
  virtual ~Display() = default;
  virtual void present(const Framebuffer& fb) = 0;
  virtual Micros refresh_interval() const = 0;
};

// Contract: pump() moves every key the user has typed into the queue, as DOS
// key codes (an extended key as 0 followed by its scan code). live() tells
// whether keys may still come from a person; without one, a program waiting
// for a key that no script will give would wait for ever.
class KeySource {
 public:
  virtual ~KeySource() = default;
  virtual void pump(KeyQueue& queue) = 0;
  virtual bool live() const = 0;
};

}  // namespace platform
