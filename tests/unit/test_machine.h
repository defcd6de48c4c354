// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A machine for unit tests: virtual time that jumps to each deadline, no
// sound, no screen backend, no keyboard.
#pragma once

#include "platform/machine/machine.h"
#include "platform/machine/virtual_clock.h"
#include "platform/mixer/null_sink.h"
#include "platform/timer/pit.h"

namespace testing_support {

// Installs itself as the running machine's clock and sound for one test.
class TestMachine {
 public:
  TestMachine() {
    auto& m = platform::machine();
    m.clock = &clock;
    m.audio = &sink;
    m.display = nullptr;
    m.keys = nullptr;
    m.key_queue.clear();
    platform::timer().reset(0);
  }
  ~TestMachine() {
    auto& m = platform::machine();
    m.clock = nullptr;
    m.audio = nullptr;
    m.key_queue.clear();
  }
  platform::VirtualClock clock;
  platform::NullSink sink;
};

}  // namespace testing_support
