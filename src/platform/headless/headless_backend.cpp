// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The headless runner: virtual time that jumps to each deadline at once, no
// window and no person at the keyboard. Keys come only from a script.
#include <memory>
#include <string>

#include "host/messages.h"
#include "platform/backend.h"
#include "platform/machine/virtual_clock.h"
#include "platform/mixer/null_sink.h"
#include "wav_sink.h"

namespace platform {
namespace {

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(const HeadlessOptions& options) : wav_path_(options.wav_path) {
    if (wav_path_.empty()) {
      audio_ = std::make_unique<NullSink>();
    } else {
      auto wav = std::make_unique<WavSink>(wav_path_, options.opl);
      wav_ = wav.get();
      audio_ = std::move(wav);
    }
  }
  bool wav_ok() const { return wav_ == nullptr || wav_->ok(); }
  std::string output_error() const override {
    return wav_ok() ? std::string()
                    : message(_("cannot write the WAV file %s: %s"), wav_path_.c_str(),
                              wav_->error().c_str());
  }
  Clock& clock() override { return clock_; }
  Display* display() override { return nullptr; }
  KeySource* keys() override { return nullptr; }
  AudioSink& audio() override { return *audio_; }

 private:
  VirtualClock clock_;
  std::string wav_path_;
  WavSink* wav_{nullptr};
  std::unique_ptr<AudioSink> audio_;
};

}  // namespace

std::unique_ptr<Backend> make_headless_backend(const HeadlessOptions& options, std::string& error) {
  auto backend = std::make_unique<HeadlessBackend>(options);
  if (!backend->wav_ok()) {
    error = backend->output_error();
    return nullptr;
  }
  return backend;
}

}  // namespace platform
