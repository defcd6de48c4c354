// The headless runner: virtual time that jumps to each deadline at once, no
// window and no person at the keyboard. Keys come only from a script.
#include <memory>

#include "../backend.h"
#include "../null_sink.h"
#include "wav_sink.h"

namespace platform {
namespace {

class VirtualClock final : public Clock {
 public:
  Micros now() override { return now_; }
  void sleep_until(Micros deadline) override {
    if (deadline != kForever && deadline > now_) now_ = deadline;
  }

 private:
  Micros now_{0};
};

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(const HeadlessOptions& options) {
    if (options.wav_path.empty())
      audio_ = std::make_unique<NullSink>();
    else
      audio_ = std::make_unique<WavSink>(options.wav_path);
  }
  Clock& clock() override { return clock_; }
  Display* display() override { return nullptr; }
  KeySource* keys() override { return nullptr; }
  AudioSink& audio() override { return *audio_; }

 private:
  VirtualClock clock_;
  std::unique_ptr<AudioSink> audio_;
};

}  // namespace

std::unique_ptr<Backend> make_headless_backend(const HeadlessOptions& options) {
  return std::make_unique<HeadlessBackend>(options);
}

}  // namespace platform
