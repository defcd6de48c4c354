// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The system timer's channel 0 and the user timer-tick interrupt 1Ch that it
// drives. Ticks come at 1,193,182 / divisor per second of program time.
//
// The BIOS counts every tick as 65,536 / 1,193,182 s of the time of day,
// whatever the divisor: while a program speeds the timer up, the time of day
// runs fast by the same factor, and nothing corrects it afterwards.
#pragma once

#include "platform/machine/machine.h"
#include "platform/machine/words.h"
#include "platform/timer/interrupt.h"

namespace platform {

class ProgrammableTimer final : public TimedDevice {
 public:
  static constexpr long kInputHz = 1193182;

  void write_port(Word port, Byte value);
  // Installs handler on interrupt 1Ch; the BIOS's own does nothing.
  void set_handler(InterruptHandler handler);
  InterruptHandler handler() const { return handler_; }
  long divisor() const { return divisor_; }
  void reset(Micros t);
  // How far the BIOS's time of day has advanced since the run began.
  Micros time_of_day_elapsed(Micros now) const;

  void step(Micros now) override;
  Micros next_due() const override;
  // The program hooks the tick only for its background tune.
  bool background() const override { return handler_ != nullptr; }

 private:
  static constexpr Micros kMicrosPerSecond = 1000000;

  Micros tick_time(long n) const;
  long ticks_by(Micros t) const;  // the number of ticks due by t
  void reprogram(long divisor, Micros t);

  InterruptHandler handler_{nullptr};
  long divisor_{65536};
  Micros base_{0};
  Micros time_of_day_at_base_{0};  // time of day elapsed when base_ was set
  long ticks_{0};
  bool low_byte_next_{true};
  bool in_handler_{false};
  Byte low_byte_{0};
};

ProgrammableTimer& timer();

}  // namespace platform
