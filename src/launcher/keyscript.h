// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Key scripts: what a scripted user types, when, and when the screen is saved.
//
// A script is UTF-8 text. White space separates items and is otherwise
// ignored. Outside angle brackets every character is one key: printable ASCII
// as itself, a Hebrew letter as its CP862 code. Inside angle brackets, which
// must close on the same line, is a named key or a command:
//   <Esc> <Enter> <Tab> <Space> <BS> <lt>        plain keys ('<' is <lt>)
//   <F1>..<F10> <Home> <End> <PgUp> <PgDn> <Up> <Down> <Left> <Right>
//   <Ins> <Del>                                  extended keys
//   <wait MS>         the next step comes MS milliseconds after the previous
//   <shot NAME>       at the program's next key request, save NAME.png
//   <snap MS NAME>    save NAME.png as the screen stands MS ms after the start
// Names are case-sensitive. Shot names use letters, digits, '-', '_' and '.'.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct ScriptStep {
  enum class Kind : std::uint8_t {
    kKey,          // code is a DOS character code
    kExtendedKey,  // code is the scan code READKEY gives after a 0
    kShot,
    kSnap,
    // Only ever the last step: waits that no step follows still keep the run
    // going, so a script can let an animation or a sound play out.
    kWait,
  };
  Kind kind{Kind::kKey};
  std::uint8_t code{0};
  // Delay from the moment the previous step was taken (or the run start).
  std::int64_t wait_ms{0};
  // kSnap: program time of the picture, counted from the run start.
  std::int64_t snap_ms{0};
  // kShot, kSnap: the picture's file name without ".png".
  std::string name;

  static ScriptStep key(std::uint8_t code, std::int64_t wait_ms = 0) {
    return make(Kind::kKey, code, wait_ms, 0, {});
  }
  static ScriptStep extended(std::uint8_t scan, std::int64_t wait_ms = 0) {
    return make(Kind::kExtendedKey, scan, wait_ms, 0, {});
  }
  static ScriptStep shot(std::string name, std::int64_t wait_ms = 0) {
    return make(Kind::kShot, 0, wait_ms, 0, std::move(name));
  }
  static ScriptStep snap(std::int64_t at_ms, std::string name, std::int64_t wait_ms = 0) {
    return make(Kind::kSnap, 0, wait_ms, at_ms, std::move(name));
  }
  static ScriptStep wait(std::int64_t wait_ms) { return make(Kind::kWait, 0, wait_ms, 0, {}); }

  bool operator==(const ScriptStep&) const = default;

 private:
  static ScriptStep make(Kind kind, std::uint8_t code, std::int64_t wait_ms, std::int64_t snap_ms,
                         std::string name) {
    ScriptStep s;
    s.kind = kind;
    s.code = code;
    s.wait_ms = wait_ms;
    s.snap_ms = snap_ms;
    s.name = std::move(name);
    return s;
  }
};

struct ParseError {
  int line{0};    // 1-based
  int column{0};  // 1-based, in characters
  std::string message;
};

// Fills `steps` and returns true, or describes the first fault in `error`.
bool parse_key_script(std::string_view text, std::vector<ScriptStep>& steps, ParseError& error);

// Reads and parses a script file. On failure `error` is ready to print after
// "kalvo: ", as "FILE:LINE:COL: message" or "FILE: cannot read: reason".
bool load_key_script(const std::string& path, std::vector<ScriptStep>& steps, std::string& error);

// Whether `name` may become a file name in the shot directory.
bool valid_shot_name(std::string_view name);

}  // namespace platform
