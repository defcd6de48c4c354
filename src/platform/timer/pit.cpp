// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/timer/pit.h"

#include <algorithm>

namespace platform {

ProgrammableTimer& timer() {
  static ProgrammableTimer t;
  return t;
}

void ProgrammableTimer::reset(Micros t) {
  handler_ = nullptr;
  low_byte_next_ = true;
  reprogram(65536, t);
  time_of_day_at_base_ = t;
}

Micros ProgrammableTimer::time_of_day_elapsed(Micros now) const {
  // Split so that the product stays in range for any span of program time.
  Micros span = now - base_;
  return time_of_day_at_base_ + span / divisor_ * 65536 + span % divisor_ * 65536 / divisor_;
}

void ProgrammableTimer::set_handler(InterruptHandler handler) {
  // Ticks that passed while nothing listened are not delivered late.
  ticks_ = ticks_by(now());
  handler_ = handler;
}

void ProgrammableTimer::write_port(Word port, Byte value) {
  if (port == 0x43) {
    // Only channel 0, low byte then high byte, is used; any command restarts
    // the byte sequence.
    low_byte_next_ = true;
    return;
  }
  if (port != 0x40) return;
  if (low_byte_next_) {
    low_byte_ = value;
    low_byte_next_ = false;
    return;
  }
  low_byte_next_ = true;
  long divisor = (static_cast<long>(value) << 8) | low_byte_;
  reprogram(divisor == 0 ? 65536 : divisor, now());
}

void ProgrammableTimer::reprogram(long divisor, Micros t) {
  time_of_day_at_base_ = time_of_day_elapsed(t);
  divisor_ = divisor;
  base_ = t;
  ticks_ = 0;
}

// Whole seconds of input clock and the rest apart: n * divisor * 10^6 would
// overflow after some months of program time.
Micros ProgrammableTimer::tick_time(long n) const {
  const Micros periods = n / kInputHz, rest = n % kInputHz;
  return base_ + periods * divisor_ * kMicrosPerSecond +
         rest * divisor_ * kMicrosPerSecond / kInputHz;
}

// The inverse of tick_time(), in the same split: a long wait with nothing
// listening to the ticks costs one division, not one step a tick.
long ProgrammableTimer::ticks_by(Micros t) const {
  if (t < base_) return 0;
  const Micros elapsed = t - base_, period = divisor_ * kMicrosPerSecond;
  long n = (elapsed / period) * kInputHz + (elapsed % period) * kInputHz / period;
  while (tick_time(n + 1) <= t) ++n;  // the rounding of the two parts
  while (n > 0 && tick_time(n) > t) --n;
  return n;
}

void ProgrammableTimer::step(Micros now) {
  if (in_handler_) return;  // a handler that waits must not re-enter itself
  if (handler_ == nullptr) {
    ticks_ = std::max(ticks_, ticks_by(now));
    return;
  }
  while (tick_time(ticks_ + 1) <= now) {
    ++ticks_;
    if (handler_ != nullptr) {
      in_handler_ = true;
      long divisor = divisor_;
      LateStep at(tick_time(ticks_));
      handler_();
      in_handler_ = false;
      if (divisor != divisor_) continue;  // reprogrammed: counts from now on
    }
  }
}

Micros ProgrammableTimer::next_due() const {
  return handler_ == nullptr ? INT64_MAX : tick_time(ticks_ + 1);
}

}  // namespace platform
