// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A backend bundles the services of one way to run: a window, or headless.
#pragma once

#include <memory>
#include <string>

#include "platform/machine/audio.h"
#include "platform/machine/services.h"
#include "platform/sound_card/opl_emulator.h"

namespace platform {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual Clock& clock() = 0;
  virtual Display* display() = 0;  // null: nothing is shown
  virtual KeySource* keys() = 0;   // null: no person at the keyboard
  virtual AudioSink& audio() = 0;
  // After the run: what went wrong writing the backend's own output files
  // (empty when nothing did).
  virtual std::string output_error() const { return {}; }
};

struct HeadlessOptions {
  std::string wav_path;  // empty: no sound is rendered
  OplEmulator opl = kDefaultOplEmulator;
};

// Returns null and fills `error` when an output file cannot be created.
std::unique_ptr<Backend> make_headless_backend(const HeadlessOptions& options, std::string& error);

// Returns null and fills `error` when no window can be opened.
std::unique_ptr<Backend> make_window_backend(OplEmulator opl, std::string& error);

// Shows an error in a message box on the desktop, without a window of the
// program's own; does nothing where no box can be shown.
void show_error_box(const std::string& title, const std::string& text);

}  // namespace platform
