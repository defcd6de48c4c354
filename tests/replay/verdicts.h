// The feedback's verdicts in a run, read from the trace: GOOD opens with a
// 204 Hz beep, BAD with 404 Hz.
#pragma once

#include <string>

#include "run_kalvo.h"

namespace replay {

// One letter an answer, in order: 'G' praised, 'B' corrected.
inline std::string verdicts(const Run& run) {
  std::string out;
  for (const std::string& e : run.events()) {
    if (e == "SOUND 204") out += 'G';
    if (e == "SOUND 404") out += 'B';
  }
  return out;
}

// Key script waits that differ from one exercise to the next, so that the
// exercises re-seeded from the clock differ too.
inline std::string uneven_wait(int i) {
  return "<wait " + std::to_string(130 + 37 * i % 101) + ">";
}

}  // namespace replay
