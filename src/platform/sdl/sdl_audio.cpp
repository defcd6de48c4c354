// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sdl_audio.h"

#include <SDL.h>
#ifdef SDL_AUDIO_DRIVER_ALSA
#include <dlfcn.h>
#endif

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/mixer/mixer.h"
#include "web_rest.h"

namespace platform {
namespace {

constexpr int kRate = 44100;
// About 23 ms: each callback wakes a thread, and at 512 frames the wake-ups
// alone cost a third of a percent of a core while nothing sounds.
constexpr int kBufferFrames = 1024;
// How far behind program time the mixer renders: one buffer, so an event
// submitted now is due when the next callback renders past it.
constexpr Micros kLatency = 1000000LL * kBufferFrames / kRate;
// Beyond this drift between the device's pace and the program clock, the
// mixer's timeline is set anew instead of slowly catching up.
constexpr Micros kMaxDrift = 60000;
// In a page the browser's audio keeps two threads and the page itself busy
// even while it plays silence, so after about a second with nothing to hear
// the page suspends it, and the next sound event resumes it.
constexpr int kQuietCallbacks = kRate / kBufferFrames;

#ifdef SDL_AUDIO_DRIVER_ALSA
#ifdef SDL_AUDIO_DRIVER_ALSA_DYNAMIC
constexpr const char* kAlsaLibrary = SDL_AUDIO_DRIVER_ALSA_DYNAMIC;
#else
constexpr const char* kAlsaLibrary = "libasound.so.2";
#endif

extern "C" void alsa_says_nothing(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints every step of a failed device search on stderr (eight lines
// on a computer without a sound card) before SDL reports the failure,
// which says it in one. ALSA's own switch for that is its error handler;
// the library SDL uses is reached by name, so that nothing more is linked.
void quiet_alsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  // The handle is kept: it is SDL's library too.
  void* alsa = dlopen(kAlsaLibrary, RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return;  // no ALSA here: nothing to quieten
  auto set_handler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set_handler != nullptr) set_handler(&alsa_says_nothing);
}
#else
void quiet_alsa() {}
#endif

class SdlAudioSink final : public AudioSink {
 public:
  SdlAudioSink(Clock& clock, OplEmulator opl) : clock_(clock), mixer_(opl) {}
  ~SdlAudioSink() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
  }

  bool open() {
    quiet_alsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioSink::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    mixer_.set_origin(clock_.now() - kLatency);
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void submit(const SoundEvent& event) override {
    std::lock_guard lock(mutex_);
    pending_.push_back(event);
    if constexpr (page::kInBrowser) {
      if (quiet_callbacks_ >= kQuietCallbacks) {
        resuming_ = true;
        page::set_quiet(false);
      }
      quiet_callbacks_ = 0;
    }
  }

  void finish(Micros) override {
    if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
  }

 private:
  static void callback(void* self, Uint8* stream, int len) {
    static_cast<SdlAudioSink*>(self)->fill(reinterpret_cast<std::int16_t*>(stream),
                                           static_cast<std::size_t>(len) / 2);
  }

  void fill(std::int16_t* out, std::size_t frames) {
    {
      std::lock_guard lock(mutex_);
      incoming_.swap(pending_);
    }
    Micros target = clock_.now() - kLatency;
    // The audio resumed after a rest: it starts with the events that woke
    // it, however long the browser took to resume, so no sound is cut short.
    if (resuming_ && !incoming_.empty()) target = std::min(target, incoming_.front().time);
    Micros drift = mixer_.time_of_next_sample() - target;
    if (resuming_ || drift > kMaxDrift || drift < -kMaxDrift)
      mixer_.set_origin(mixer_.origin() - drift);
    resuming_ = false;
    for (const SoundEvent& e : incoming_) mixer_.push(e);
    incoming_.clear();
    mixer_.render(out, frames);
    if constexpr (page::kInBrowser) {
      if (!mixer_.silent())
        quiet_callbacks_ = 0;
      else if (++quiet_callbacks_ == kQuietCallbacks)
        page::set_quiet(true);
    }
  }

  Clock& clock_;
  Mixer mixer_;
  SDL_AudioDeviceID device_{0};
  std::mutex mutex_;
  std::vector<SoundEvent> pending_;
  std::vector<SoundEvent> incoming_;
  // In a page, on its one thread: how long the mixer has been silent, and
  // whether the audio is resuming from a rest.
  int quiet_callbacks_{0};
  bool resuming_{false};
};

}  // namespace

std::unique_ptr<AudioSink> open_sdl_audio(Clock& clock, OplEmulator opl) {
  auto sink = std::make_unique<SdlAudioSink>(clock, opl);
  if (!sink->open()) return nullptr;
  return sink;
}

}  // namespace platform
