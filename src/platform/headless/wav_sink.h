// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The headless sink: the whole run's sound as one 44,100 Hz, 16-bit mono WAV
// file. Each event renders everything before it at once, so the file grows as
// the run goes and memory stays small however long the run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/host_file.h"
#include "platform/machine/audio.h"
#include "platform/mixer/mixer.h"

namespace platform {

class WavSink final : public AudioSink {
 public:
  // The RIFF sizes are 32-bit: a file holds at most this much sound, the
  // first 6 hours 45 minutes of a run. The rest is left out, with a message.
  static constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

  explicit WavSink(const std::string& path, OplEmulator opl = kDefaultOplEmulator,
                   std::uint64_t max_data_bytes = kMaxDataBytes);
  // Closes a file that finish() never closed, keeping what was rendered.
  ~WavSink() override;

  // False when the file could not be opened or written; error() says why.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  void submit(const SoundEvent& event) override;
  void finish(Micros end) override;

 private:
  void render_to(Micros t);
  void write_samples();
  void write_header();
  void close();
  void fail(int err);

  std::string path_;
  std::uint64_t max_data_bytes_;
  std::string error_;  // before file_, which fills it when it cannot be opened
  HostFile file_;
  Mixer mixer_;
  std::vector<std::int16_t> buffer_;
  std::vector<std::uint8_t> bytes_;
  std::uint64_t data_bytes_{0};
  bool full_{false};
};

}  // namespace platform
