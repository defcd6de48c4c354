// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/machine/machine.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "host/messages.h"
#include "host/printable.h"
#include "host/stop_signals.h"
#include "platform/machine/trace.h"

namespace platform {
namespace {

Machine g_machine;
std::vector<TimedDevice*> g_devices;
std::uint64_t g_devices_version = 0;  // changes whenever the list does
KeyRequestHook g_key_request_hook;
std::uint64_t g_presented_generation = 0;
Micros g_last_present = INT64_MIN / 2;

constexpr Micros kPollStep = 1000;  // a KEYPRESSED that finds nothing lets 1 ms pass
// The most a poll that spins lets pass at once, in poll steps (see poll_deadline).
constexpr Micros kLongestSpin = 1000;

// Everything the program does that time could show in: asking for the time
// (every sound, port and kit call stamps itself with it, and GETTIME reads
// it), waiting in another way, or drawing (the screen generation).
std::uint64_t g_time_asked = 0;
struct PollMark {
  bool valid = false;
  std::uint64_t time_asked = 0;
  std::uint64_t generation = 0;
};
PollMark g_last_poll;

// How late background devices may be stepped (see AudioSink::allow_late),
// whether one was active when the sink was last told, and the program time
// a late step sees.
Micros g_late_slack = 0;
bool g_background = false;
bool g_time_pinned = false;
Micros g_pinned_time = 0;
Micros g_latest_time = INT64_MIN;
bool g_idle = false;

// Program time, where waits have run it ahead of its clock (see
// Clock::lead), and the clock it is ahead of.
Micros g_ahead = INT64_MIN;
const Clock* g_ahead_of = nullptr;

Micros program_time(Clock& clock) {
  const Micros t = clock.now();
  return &clock == g_ahead_of ? std::max(t, g_ahead) : t;
}

// A wait that no key can end, ending within the clock's lead of its time,
// passes at once: program time runs ahead, and the first such wait that
// would take it further is slept for real, so the clock catches up.
bool run_ahead(Clock& clock, Micros until) {
  const Micros lead = clock.lead();
  if (lead <= 0 || until - clock.now() > lead) return false;
  g_ahead = until;
  g_ahead_of = &clock;
  return true;
}

void present_if_due(Micros t, bool force) {
  Display* d = g_machine.display;
  if (d == nullptr || g_machine.screen.generation() == g_presented_generation) return;
  if (!force && t - g_last_present < d->refresh_interval()) return;
  d->present(g_machine.screen);
  g_machine.screen.clear_dirty();
  g_presented_generation = g_machine.screen.generation();
  g_last_present = t;
}

void step_devices(Micros t) {
  // A device may remove itself (or another) while stepping, so walk a copy
  // of the list and skip devices that are gone. The copy lives on the stack:
  // this runs at every wait point, a thousand times a second while the
  // program polls the keyboard.
  constexpr std::size_t kMaxDevices = 16;
  std::array<TimedDevice*, kMaxDevices> devices{};
  std::size_t count = std::min(g_devices.size(), kMaxDevices);
  std::copy_n(g_devices.begin(), count, devices.begin());
  const std::uint64_t version = g_devices_version;
  for (std::size_t i = 0; i < count; ++i) {
    TimedDevice* dev = devices[i];
    if (g_devices_version != version &&
        std::find(g_devices.begin(), g_devices.end(), dev) == g_devices.end())
      continue;
    dev->step(t);
  }
}

// When the screen, changed since it was last shown, may be shown again.
Micros present_due() {
  Display* d = g_machine.display;
  if (d == nullptr || g_machine.screen.generation() == g_presented_generation)
    return Clock::kForever;
  return g_last_present + d->refresh_interval();
}

// With `batch`, a background device is not woken for until its step is as
// late as the sink allows: a tune's ticks then take one wake for several.
Micros devices_due(Micros limit, bool batch = false) {
  Micros next = limit;
  for (TimedDevice* dev : g_devices) {
    Micros due = dev->next_due();
    if (batch && g_late_slack > 0 && dev->background() && due < Clock::kForever - g_late_slack)
      due += g_late_slack;
    next = std::min(next, due);
  }
  return next;
}

Micros earliest_due(Micros limit, bool batch = false) {
  return std::min(devices_due(limit, batch), present_due());
}

// Tells the sink when a background device starts or stops.
void note_background() {
  const bool background = std::any_of(g_devices.begin(), g_devices.end(),
                                      [](const TimedDevice* dev) { return dev->background(); });
  if (background == g_background) return;
  g_background = background;
  g_late_slack = g_machine.audio != nullptr ? g_machine.audio->allow_late(background) : 0;
}

// A frame due shortly before a delay ends shows the same picture when the
// delay ends (nothing draws during a delay): the cursor's 10 ms blink steps
// then cost one wake-up each, not two.
bool frame_can_wait(Micros due, Micros deadline) {
  return due <= deadline && deadline - due <= g_machine.display->refresh_interval() / 2;
}

// A program that polls the keyboard again having done nothing since its last
// poll spins: until a key comes or a device is next due, every poll would
// find the same, so the millisecond steps between are taken in one. Devices
// are still stepped when they are due, and the poll returns on the steps'
// grid, so the program sees the same keys, clip status and tune at the same
// program times as with single steps.
Micros poll_deadline(Micros t) {
  const bool spinning = g_last_poll.valid && g_last_poll.time_asked == g_time_asked &&
                        g_last_poll.generation == g_machine.screen.generation();
  if (!spinning) return t + kPollStep;
  Micros steps = kLongestSpin;
  const Micros due = earliest_due(Clock::kForever);
  if (due != Clock::kForever)
    steps = std::clamp<Micros>((due - t + kPollStep - 1) / kPollStep, 1, kLongestSpin);
  return t + steps * kPollStep;
}

bool person_at_keyboard() {
  return g_machine.keys != nullptr && g_machine.keys->live();
}

// A stop signal ends the run as a closed window does; a trace that can no
// longer be written ends it as an unwritable output (the launcher says why).
void end_if_told() {
  if (stop_requested()) throw ProgramExit{0};
  if (!trace_error().empty()) throw ProgramExit{kOutputFailed};
}

[[noreturn]] void end_of_script() {
  end_run(3, _("kalvo: key script ended"));
}

// The program asks for a key and none waits: a script may hand one over now.
// When none ever can, the run ends rather than waiting for ever.
void ask_for_key(Micros t) {
  bool more = g_key_request_hook ? g_key_request_hook(t) : false;
  if (g_machine.key_queue.empty() && !more && !person_at_keyboard()) end_of_script();
}

void wait_until(WaitKind kind, Micros deadline) {
  struct Idle {
    explicit Idle(bool idle) { g_idle = idle; }
    ~Idle() { g_idle = false; }
  } idle(kind != WaitKind::kDelay);
  Clock& clock = *g_machine.clock;
  KeyQueue& queue = g_machine.key_queue;
  Micros t = program_time(clock);
  end_if_told();
  note_background();
  step_devices(t);
  if (g_machine.keys != nullptr) g_machine.keys->pump(queue);

  // A poll counts as asking for a key too, or a loop that polls until a key
  // comes (a blinking cursor) would run for ever once the script is over.
  if (kind != WaitKind::kDelay && queue.empty()) ask_for_key(t);
  if (!queue.empty() && kind != WaitKind::kDelay) return;
  bool spin = false;
  if (kind == WaitKind::kKeyPoll) {
    deadline = poll_deadline(t);
    spin = deadline > t + kPollStep;
  }
  if (kind == WaitKind::kKey) present_if_due(t, true);

  Micros last = t - 1;
  for (;;) {
    end_if_told();
    t = program_time(clock);
    if (t > last) {
      step_devices(t);
      last = t;
    }
    if (g_machine.keys != nullptr) g_machine.keys->pump(queue);
    if (kind == WaitKind::kKey) {
      if (queue.empty()) ask_for_key(t);
      if (!queue.empty()) return;
      present_if_due(t, true);
    } else {
      // A key ends a spinning poll at once; a single step just runs out.
      if (spin && !queue.empty()) return;
      present_if_due(t, false);
      if (t >= deadline) return;
    }
    Micros next = earliest_due(kind == WaitKind::kKey ? Clock::kForever : deadline, true);
    if (kind == WaitKind::kDelay && next == present_due() && frame_can_wait(next, deadline))
      next = devices_due(deadline, true);
    if (next == Clock::kForever && !person_at_keyboard()) end_of_script();
    // A device that is already due was just stepped; never spin on it.
    if (kind == WaitKind::kKey || spin)
      clock.sleep_until(std::max(next, t + 1));
    else if (!run_ahead(clock, std::max(next, t + 1)))
      clock.pause_until(std::max(next, t + 1));
  }
}

}  // namespace

Machine& machine() {
  return g_machine;
}

Micros now() {
  ++g_time_asked;
  if (g_time_pinned) return g_pinned_time;
  const Micros t = g_machine.clock != nullptr ? program_time(*g_machine.clock) : 0;
  g_latest_time = std::max(g_latest_time, t);
  return t;
}

LateStep::LateStep(Micros due) {
  if (g_late_slack == 0 || g_time_pinned) return;
  g_pinned_time = std::max(due, g_latest_time);
  g_time_pinned = pinned_ = true;
}

LateStep::~LateStep() {
  if (pinned_) g_time_pinned = false;
}

void add_device(TimedDevice* device) {
  if (std::find(g_devices.begin(), g_devices.end(), device) == g_devices.end())
    g_devices.push_back(device);
}

void remove_device(TimedDevice* device) {
  std::erase(g_devices, device);
}

void set_key_request_hook(KeyRequestHook hook) {
  g_key_request_hook = std::move(hook);
}

bool idle_for_a_key() {
  return g_idle;
}

void present_now() {
  present_if_due(now(), true);
}

void end_run(int code, const std::string& message) {
  std::fprintf(stderr, "%s\n", printable_message(message).c_str());
  throw ProgramExit{code};
}

void wait_for(WaitKind kind, Micros deadline) {
  wait_until(kind, deadline);
  g_last_poll = kind == WaitKind::kKeyPoll
                    ? PollMark{true, g_time_asked, g_machine.screen.generation()}
                    : PollMark{};
}

std::string data_path(const std::string& name) {
  const std::string& dir = g_machine.data_dir;
  if (dir.empty() || dir == ".") return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace platform
