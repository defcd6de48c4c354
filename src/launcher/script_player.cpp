// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "launcher/script_player.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "host/messages.h"
#include "host/png_writer.h"

namespace platform {
namespace {

// Walks a list of scripted steps with one cursor, next_, driven from two sides: step() takes what
// falls due by time alone, and the key request hook takes keys and shots too. Both ask take_time()
// whether the current step is due and leave the acting to take(), which restarts the wait for the
// following step. The two also raise latest_seen_, from which next_due() knows that a key or shot
// is already waiting for a request.
constexpr Micros kMicrosPerMs = 1000;

// Snaps and the trailing wait happen by time alone; keys and shots need the
// program to ask for a key.
bool taken_by_time(ScriptStep::Kind kind) {
  return kind == ScriptStep::Kind::kSnap || kind == ScriptStep::Kind::kWait;
}

bool is_key(ScriptStep::Kind kind) {
  return kind == ScriptStep::Kind::kKey || kind == ScriptStep::Kind::kExtendedKey;
}

}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptStep> steps, std::string shot_dir, Micros start)
    : steps_(std::move(steps)),
      shot_dir_(std::move(shot_dir)),
      start_(start),
      last_taken_(start),
      latest_seen_(start) {
  add_device(this);
  set_key_request_hook([this](Micros now) { return on_key_request(now); });
}

// The hook and the device list both refer to this object, so both registrations must go before it
// does.
ScriptPlayer::~ScriptPlayer() {
  set_key_request_hook({});
  remove_device(this);
}

// Needs an unfinished script. With the start at 0, the previous step at 1000 ms, wait_ms 200 and
// snap_ms 500, a snap is due at 1200 ms; with snap_ms 3000, at 3000 ms.
Micros ScriptPlayer::take_time() const {
  const ScriptStep& s = steps_[next_];
  Micros due = last_taken_ + s.wait_ms * kMicrosPerMs;
  if (s.kind == ScriptStep::Kind::kSnap) return std::max(due, start_ + s.snap_ms * kMicrosPerMs);
  return due;
}

void ScriptPlayer::step(Micros now) {
  latest_seen_ = std::max(latest_seen_, now);
  while (!finished() && taken_by_time(steps_[next_].kind) && take_time() <= now) take(now);
}

Micros ScriptPlayer::next_due() const {
  if (finished()) return Clock::kForever;
  Micros t = take_time();
  if (!taken_by_time(steps_[next_].kind) && t <= latest_seen_) return Clock::kForever;
  return t;
}

bool ScriptPlayer::on_key_request(Micros now) {
  latest_seen_ = std::max(latest_seen_, now);
  while (!finished()) {
    // True here means "not yet": the script still has steps, so the request should not count it as
    // finished.
    if (take_time() > now) return true;
    bool key = is_key(steps_[next_].kind);
    take(now);
    if (key) return true;
  }
  return false;
}

void ScriptPlayer::take(Micros now) {
  const ScriptStep& s = steps_[next_];
  switch (s.kind) {
    case ScriptStep::Kind::kKey:
      machine().key_queue.push_char(s.code);
      break;
    case ScriptStep::Kind::kExtendedKey:
      machine().key_queue.push_extended(s.code);
      break;
    case ScriptStep::Kind::kShot:
    case ScriptStep::Kind::kSnap:
      save_picture(s.name);
      break;
    case ScriptStep::Kind::kWait:
      break;
  }
  // Counted from the actual moment, not the due one: a key due at 100 ms but asked for at 250 puts
  // a following 50 ms wait at 300.
  last_taken_ = now;
  ++next_;
}

void ScriptPlayer::save_picture(const std::string& name) {
  if (shot_dir_.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(shot_dir_, ec);
  std::string path = (std::filesystem::path(shot_dir_) / (name + ".png")).string();
  std::string error;
  // A run asked for pictures is worth nothing without them.
  if (!write_png(picture_of(machine().screen), path, error))
    end_run(kOutputFailed, message(_("kalvo: cannot save picture: %s"), error.c_str()));
}

}  // namespace platform
