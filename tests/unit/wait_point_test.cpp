// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// KEYPRESSED in a loop that does nothing else: the milliseconds between polls
// are let pass in one stretch, yet the program meets its keys and its devices
// at the same program times as if every poll had let one millisecond pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "launcher/keyscript.h"
#include "launcher/script_player.h"
#include "platform/machine/machine.h"
#include "platform/units/crt.h"
#include "test_machine.h"

namespace platform {
namespace {

constexpr Micros kMs = 1000;

// Due once at `due`; remembers when it was stepped at or after that time.
class OneShot final : public TimedDevice {
 public:
  explicit OneShot(Micros due) : due_(due) { add_device(this); }
  ~OneShot() override { remove_device(this); }
  void step(Micros now) override {
    if (!fired() && now >= due_) fired_at_ = now;
  }
  Micros next_due() const override { return fired() ? Clock::kForever : due_; }
  bool fired() const { return fired_at_ >= 0; }
  Micros fired_at() const { return fired_at_; }

 private:
  Micros due_;
  Micros fired_at_{-1};
};

// A tune's timer tick: due every `period`; remembers the program time each
// tick saw and in how many wakes the ticks came.
class Ticker final : public TimedDevice {
 public:
  Ticker(Micros first, Micros period) : next_(first), period_(period) { add_device(this); }
  ~Ticker() override { remove_device(this); }
  void step(Micros now) override {
    if (next_ > now) return;
    ++wakes_;
    for (; next_ <= now; next_ += period_) {
      LateStep at(next_);
      seen_.push_back({next_, platform::now()});
    }
  }
  Micros next_due() const override { return next_; }
  bool background() const override { return true; }
  struct Tick {
    Micros due, seen;
  };
  const std::vector<Tick>& seen() const { return seen_; }
  int wakes() const { return wakes_; }

 private:
  Micros next_, period_;
  std::vector<Tick> seen_;
  int wakes_{0};
};

// A sink that renders this far behind while a background device plays.
class LateSink final : public AudioSink {
 public:
  explicit LateSink(Micros slack) : slack_(slack) {}
  void submit(const SoundEvent&) override {}
  void finish(Micros) override {}
  Micros allow_late(bool background) override { return background ? slack_ : 0; }

 private:
  Micros slack_;
};

// A real clock's stand-in: its time passes only while it is slept on, and
// it lets program time run `lead` ahead of it.
class LeadClock final : public Clock {
 public:
  explicit LeadClock(Micros lead) : lead_(lead) {}
  Micros now() override { return now_; }
  void sleep_until(Micros deadline) override {
    ++sleeps;
    if (deadline != kForever && deadline > now_) now_ = deadline;
  }
  Micros lead() const override { return lead_; }
  int sleeps = 0;

 private:
  Micros lead_;
  Micros now_{0};
};

class WaitPointTest : public testing::Test {
 protected:
  void SetUp() override {
    // Keys may yet come: the run goes on while nothing is queued.
    set_key_request_hook([](Micros) { return true; });
  }
  void TearDown() override { set_key_request_hook({}); }
  Micros clock_now() { return tm_.clock.now(); }

  testing_support::TestMachine tm_;
};

TEST_F(WaitPointTest, SpinningPollsMeetADeviceOnTheMillisecondGrid) {
  // At odd moments, as a clip's end or a timer tick falls.
  for (Micros due : {Micros{7300}, Micros{7000}, Micros{1}, Micros{2500000}}) {
    SCOPED_TRACE(due);
    const Micros start = clock_now();
    OneShot device(start + due);
    int polls = 0;
    while (!device.fired()) {
      ASSERT_FALSE(KEYPRESSED());
      ++polls;
    }
    // Stepped when due; the poll ends on the grid of single steps.
    EXPECT_EQ(device.fired_at(), start + due);
    EXPECT_EQ(clock_now(), start + (due + kMs - 1) / kMs * kMs);
    EXPECT_LE(polls, 2 + due / (1000 * kMs));
  }
}

TEST_F(WaitPointTest, SpinningPollsTakeAScriptedKeyWhenItIsDue) {
  std::vector<ScriptStep> steps;
  ParseError error;
  ASSERT_TRUE(parse_key_script("<wait 1234> a", steps, error));
  ScriptPlayer player(std::move(steps), "", clock_now());
  const Micros start = clock_now();
  int polls = 0;
  while (!KEYPRESSED()) ++polls;
  EXPECT_EQ(clock_now() - start, 1234 * kMs);
  EXPECT_LE(polls, 3);
  EXPECT_EQ(READKEY(), 'a');
}

TEST_F(WaitPointTest, PollsWithWorkBetweenThemLetOneMillisecondPass) {
  // Whatever the program does between polls might show the time: asking
  // for it, drawing, sounding, waiting another way.
  OneShot device(clock_now() + 50 * kMs);
  int steps = 0;
  for (int i = 0; i < 8; ++i) {
    const Micros before = clock_now();
    KEYPRESSED();
    switch (i % 4) {
      case 0:
        now();
        break;
      case 1:
        machine().screen.fill(static_cast<std::uint8_t>(i));
        break;
      case 2:
        NOSOUND();
        break;
      case 3:
        DELAY(0);
        break;
    }
    if (i > 0) steps += clock_now() - before == kMs;
  }
  EXPECT_EQ(steps, 7);
}

TEST_F(WaitPointTest, ATunesTicksComeInBatchesWhereTheSinkAllowsThem) {
  // Headless sound allows nothing late: a wake for every tick. A window's
  // allows 100 ms: a wake for four ticks of 27 ms.
  for (Micros slack : {Micros{0}, 100 * kMs}) {
    SCOPED_TRACE(slack);
    LateSink sink(slack);
    machine().audio = &sink;
    const Micros start = clock_now();
    {
      Ticker tick(start + 27 * kMs, 27 * kMs);
      DELAY(1000);
      ASSERT_EQ(tick.seen().size(), 37u);
      // Each tick sees the time it was due, however late it ran.
      for (const auto& t : tick.seen()) EXPECT_EQ(t.seen, t.due);
      if (slack == 0)
        EXPECT_EQ(tick.wakes(), 37);
      else
        EXPECT_LE(tick.wakes(), 10);
      EXPECT_EQ(clock_now(), start + 1000 * kMs);
    }
    DELAY(1);  // the sink hears that the tune is gone
    machine().audio = &tm_.sink;
  }
}

TEST_F(WaitPointTest, ShortDelaysRunAheadOfARealClockAndSleepOnceInAFewSteps) {
  // A blinking cursor: five colours 10 ms apart, then a look for a key.
  for (Micros lead : {Micros{0}, 25 * kMs}) {
    SCOPED_TRACE(lead);
    LeadClock clock(lead);
    machine().clock = &clock;
    OneShot device(333 * kMs);
    Micros furthest = 0;
    for (int i = 0; i < 100; ++i) {
      machine().screen.fill(static_cast<std::uint8_t>(i % 5));
      DELAY(10);
      if (i % 5 == 4) {
        ASSERT_FALSE(KEYPRESSED());
      }
      const Micros ahead = now() - clock.now();
      EXPECT_GE(ahead, 0);
      furthest = std::max(furthest, ahead);
    }
    // The program meets its time and its devices as on any clock.
    EXPECT_EQ(now(), 1020 * kMs);
    EXPECT_EQ(device.fired_at(), 333 * kMs);
    EXPECT_LE(furthest, lead);
    if (lead == 0) {
      EXPECT_GE(clock.sleeps, 120);
    } else {
      EXPECT_LE(clock.sleeps, 40);
    }
    // A delay longer than the lead is slept through: the clock catches up.
    DELAY(30);
    EXPECT_EQ(now(), clock.now());
    machine().clock = &tm_.clock;
  }
}

}  // namespace
}  // namespace platform
