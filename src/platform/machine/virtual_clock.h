// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Virtual time: a clock that jumps straight to every deadline, so a run goes
// as fast as the CPU allows and two runs with the same input are alike. The
// headless runner keeps time with it, and so do the tests and fuzz targets
// that run the machine without a backend.
#pragma once

#include "platform/machine/services.h"

namespace platform {

class VirtualClock final : public Clock {
 public:
  Micros now() override { return now_; }
  void sleep_until(Micros deadline) override {
    if (deadline != kForever && deadline > now_) now_ = deadline;
  }
  // Puts the clock at `t`, for a run that starts at a chosen moment.
  void set(Micros t) { now_ = t; }

 private:
  Micros now_{0};
};

}  // namespace platform
