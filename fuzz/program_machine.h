// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's machine for a fuzz target that runs program procedures:
// virtual time, no sound, no screen backend, no keyboard, and a data
// directory of its own into which each input is written as a data file.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/machine/machine.h"
#include "platform/machine/virtual_clock.h"
#include "platform/mixer/null_sink.h"
#include "platform/timer/pit.h"
#include "shell/kl1var.h"

namespace fuzzing {

inline const std::string& data_dir() {
  static const std::string dir = [] {
    char name[] = "/tmp/kalvo-fuzz-XXXXXX";
    if (mkdtemp(name) == nullptr) std::abort();
    return std::string(name);
  }();
  return dir;
}

// Sets the machine up afresh.
inline void start() {
  static platform::VirtualClock clock;
  static platform::NullSink sink;
  auto& m = platform::machine();
  m.clock = &clock;
  m.audio = &sink;
  m.display = nullptr;
  m.keys = nullptr;
  m.key_queue.clear();
  m.data_dir = data_dir();
  platform::timer().reset(clock.now());
  CZ1 = 60;  // an exact calibration, as the start-up measures headless
}

// Sets the machine up afresh and writes `data` as the data file `name`.
inline void start_with_file(const std::string& name, const std::uint8_t* data, std::size_t size) {
  start();
  std::FILE* f = std::fopen((data_dir() + "/" + name).c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace fuzzing
