// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The emulated PC the program runs on: one clock, the wait points at which
// time passes, and the devices that are driven by that time (the timer tick
// interrupt, the sound card's voice channel, the key script).
//
// Everything here runs on the program thread. Time passes only inside
// wait_for(): DELAY, READKEY and KEYPRESSED call it, and it is there that
// due timer ticks call the installed interrupt handler and the voice driver
// makes progress, in time order. On a real clock, short waits that no key
// can end may take program time a little ahead of the clock (Clock::lead):
// a loop of them then costs one sleep for several.
#pragma once

#include <functional>
#include <string>

#include "platform/machine/audio.h"
#include "platform/machine/framebuffer.h"
#include "platform/machine/keyqueue.h"
#include "platform/machine/services.h"

namespace platform {

// Ends the program from anywhere: unwinds to the launcher, which stops all
// sound, closes the window and exits with `code`.
struct ProgramExit {
  int code;
};

// A device that needs program time to pass: step() is called at every wait
// point with the current time; next_due() tells when it next needs a step.
class TimedDevice {
 public:
  virtual ~TimedDevice() = default;
  virtual void step(Micros now) = 0;
  virtual Micros next_due() const = 0;
  // True while its steps only make sound that nothing on the screen waits
  // for (the timer tick while a tune is hooked to it): such steps may run
  // late, in a batch, at the times they were due (see AudioSink::allow_late).
  virtual bool background() const { return false; }
};

// Around a step that runs late: the program time the device sees (now())
// is the time the step was due, or the latest time the program has already
// seen, so sound events stay in time order. Only while steps may run late.
class LateStep {
 public:
  explicit LateStep(Micros due);
  ~LateStep();
  LateStep(const LateStep&) = delete;
  LateStep& operator=(const LateStep&) = delete;

 private:
  bool pinned_{false};
};

// What the program may be waiting for at a wait point.
enum class WaitKind { kDelay, kKey, kKeyPoll };

struct Machine {
  Clock* clock = nullptr;
  Display* display = nullptr;  // may be null: nothing to show
  KeySource* keys = nullptr;   // may be null: no person at the keyboard
  AudioSink* audio = nullptr;  // never null once started
  Framebuffer screen;
  KeyQueue key_queue;
  std::string data_dir = ".";
  // Time of day at program time 0, in microseconds after midnight.
  Micros time_of_day_at_start = 8LL * 3600 * 1000000;
};

Machine& machine();
Micros now();

// Registers a device stepped at every wait point (the timer, the voice
// driver, the key script). Devices are stepped in registration order; there
// are never more than a handful (at most 16 are stepped).
void add_device(TimedDevice* device);
void remove_device(TimedDevice* device);

// Called when the program asks for a key and the queue is empty, before any
// time passes: lets the key script hand over a due key or take a shot.
// Returns false when no key can ever come (the run must end).
using KeyRequestHook = std::function<bool(Micros now)>;
void set_key_request_hook(KeyRequestHook hook);

// The wait point: lets time pass until `deadline` (kDelay), until a key is
// queued (kKey) or for one polling step (kKeyPoll, 1 ms when no key waits).
void wait_for(WaitKind kind, Micros deadline = 0);
// While devices are stepped: whether the program waits for a key or polls
// for one, timing nothing by the wait (a device may then take its time).
bool idle_for_a_key();

// Presents the screen now if it changed since the last frame.
void present_now();

// The exit code of a run whose output (a picture, the trace) cannot be written.
constexpr int kOutputFailed = 2;

// Writes one line to standard error (made printable) and ends the run with
// `code`, the way a run that cannot go on ends (key script over, run-time
// error).
[[noreturn]] void end_run(int code, const std::string& message);

// Full path of a data file, looked up in the data directory.
std::string data_path(const std::string& name);

}  // namespace platform
