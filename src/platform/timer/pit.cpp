#include "platform/timer/pit.h"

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
  Micros t = now();
  while (tick_time(ticks_ + 1) <= t) ++ticks_;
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

Micros ProgrammableTimer::tick_time(long n) const {
  return base_ + static_cast<Micros>(n) * divisor_ * 1000000 / kInputHz;
}

void ProgrammableTimer::step(Micros now) {
  if (in_handler_) return;  // a handler that waits must not re-enter itself
  while (tick_time(ticks_ + 1) <= now) {
    ++ticks_;
    if (handler_ != nullptr) {
      in_handler_ = true;
      long divisor = divisor_;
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
