// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a key script into the running program: hands over keys when the
// program asks for one, and saves the screen at the scripted moments.
//
// Steps are taken in order. A step is due its wait_ms after the previous step
// was taken (the first: after the run start).
//   key   taken when due and the program asks for a key with the queue empty;
//         at most one per request, so the program sees each key on its own
//   shot  taken when due at such a key request; a key due right after it may
//         follow in the same request
//   snap  taken when due and the program time has reached start + snap_ms,
//         whatever the program is doing
//   wait  (a trailing <wait>) taken when due; it only keeps the run going
#pragma once

#include <string>
#include <vector>

#include "launcher/keyscript.h"
#include "platform/machine/machine.h"

namespace platform {

class ScriptPlayer : public TimedDevice {
 public:
  // Registers itself as a device and as the key request hook until destroyed.
  // Pictures go to shot_dir/NAME.png (the directory is made when needed);
  // with an empty shot_dir they are skipped.
  ScriptPlayer(std::vector<ScriptStep> steps, std::string shot_dir, Micros start);
  ~ScriptPlayer() override;
  ScriptPlayer(const ScriptPlayer&) = delete;
  ScriptPlayer& operator=(const ScriptPlayer&) = delete;

  void step(Micros now) override;
  // When the next step is due. Once a key or shot is due only a key request
  // can take it, so it reports kForever rather than a time already past,
  // which would keep a clock from resting.
  Micros next_due() const override;

  // The key request hook: false when the script has nothing more to give.
  bool on_key_request(Micros now);

  bool finished() const { return next_ >= steps_.size(); }

 private:
  Micros take_time() const;
  void take(Micros now);
  void save_picture(const std::string& name);

  std::vector<ScriptStep> steps_;
  std::string shot_dir_;
  Micros start_{0};
  std::size_t next_{0};
  Micros last_taken_{0};
  Micros latest_seen_{0};
};

}  // namespace platform
