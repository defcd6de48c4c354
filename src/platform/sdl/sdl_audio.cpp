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

#include "platform/machine/machine.h"
#include "platform/mixer/mixer.h"
#include "web_rest.h"

namespace platform {
namespace {

constexpr int kRate = 44100;
// About 23 ms: each callback wakes a thread, and at 512 frames the wake-ups
// alone cost a third of a percent of a core while nothing sounds.
constexpr int kBufferFrames = 1024;
// While only the tune sounds (nothing on the screen goes with it) the buffers
// are four times as long. In a page each buffer is a task on the page's own
// thread, and the browser's own work for it costs more than rendering it; in
// a window each wakes SDL's thread to render with cold caches.
constexpr int kLongBufferFrames = 4 * kBufferFrames;
// How far behind program time the mixer renders: one buffer, so an event
// submitted now is due when the next callback renders past it.
constexpr Micros latency_of(int frames) {
  return 1000000LL * frames / kRate;
}
constexpr Micros kLatency = latency_of(kBufferFrames);
// While a tune plays on the timer tick its ticks may be stepped this late,
// a handful in one wake of the program instead of one wake each; the mixer
// then renders this much further behind, plus a buffer for the wake's own
// lateness. Nothing on the screen goes with the tune; the first key at the
// menu stops it, and the mixer catches up with program time at once.
constexpr Micros kBackgroundSlack = 100000;
constexpr Micros kBackgroundLag = kBackgroundSlack + kLatency;
// Beyond this drift between the device's pace and the program clock, the
// mixer's timeline is set anew instead of slowly catching up. A mixer that
// fell behind (the device took long to open or resume) skips ahead only in
// silence, unless it fell this far behind: a sound that woke it is not cut.
constexpr Micros kMaxDrift = 60000;
constexpr Micros kMaxSoundingDrift = 250000;
// After about a second with nothing to hear the sound rests, and the next
// sound event wakes it: in a page the browser's audio keeps two threads and
// the page itself busy even while it plays silence, so the page suspends it;
// in a window SDL's audio thread wakes for every buffer, paused or not, so
// the device is closed and opened again.
constexpr std::size_t kQuietFrames = kRate;

// Whether an event can make a silent mixer sound: a tone, voice samples, or
// an FM channel keyed on. The rest (a note let go on a silent chip, the
// chip's reset, a stopped tone) waits at rest for the next sound.
bool audible(const SoundEvent& e) {
  switch (e.kind) {
    case SoundEvent::Kind::kSpeakerOn:
      return e.freq_hz != 0;
    case SoundEvent::Kind::kVoiceBlock:
      return true;
    case SoundEvent::Kind::kOplWrite: {
      const int reg = e.reg & 0xFF;
      return ((reg & 0xF0) == 0xB0 && reg <= 0xB8 && (e.value & 0x20) != 0) ||
             (reg == 0xBD && (e.value & 0x1F) != 0);
    }
    default:
      return false;
  }
}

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

class SdlAudioSink final : public AudioSink, public TimedDevice {
 public:
  SdlAudioSink(Clock& clock, OplEmulator opl) : clock_(clock), mixer_(opl) {}
  ~SdlAudioSink() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if constexpr (!page::kInBrowser) remove_device(this);
  }

  bool open() {
    quiet_alsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Before the device's thread starts rendering with it.
    mixer_.set_origin(clock_.now() - kLatency);
    if (!open_device()) return false;
    if constexpr (!page::kInBrowser) add_device(this);
    return true;
  }

  void submit(const SoundEvent& event) override {
    {
      std::lock_guard lock(mutex_);
      pending_.push_back(event);
      if (quiet_frames_ >= kQuietFrames) {
        if (!audible(event)) return;
        resuming_ = true;
        wake_time_ = event.time;
        if constexpr (page::kInBrowser) page::set_quiet(false);
      }
      quiet_frames_ = 0;
    }
    // At rest in a window: the device opens again, its first buffer
    // starting with this event.
    if (device_ == 0 && !finished_) open_device();
  }

  Micros allow_late(bool background) override {
    {
      std::lock_guard lock(mutex_);
      // The tune is over (the key that stopped it was just read): the mixer
      // skips what is left of the tune's lag at once, so it stops in time.
      if (!background && lag_ != 0) catching_up_ = true;
      lag_ = background ? kBackgroundLag : 0;
    }
    wanted_frames_ = background ? kLongBufferFrames : kBufferFrames;
    change_buffer();
    return background ? kBackgroundSlack : 0;
  }

  void finish(Micros) override {
    finished_ = true;
    if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
  }

  // In a window, at the program's wait points: closes the device once it
  // has played a second of silence. Closing waits for SDL's thread and the
  // device's last buffer, so it is done only while the program waits or
  // polls for a key; a delay, which the program may be timing (as it
  // measures its own speed at the start), is never made longer.
  // It never asks for a wake of its own.
  void step(Micros) override {
    change_buffer();
    if (device_ == 0 || !idle_for_a_key()) return;
    {
      std::lock_guard lock(mutex_);
      if (quiet_frames_ < kQuietFrames || !pending_.empty()) return;
    }
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  Micros next_due() const override { return Clock::kForever; }

 private:
  // The device opens again with the buffers wanted (in a page in the same
  // audio context, so the browser lets it play on as before). What the old
  // buffers still held is dropped: the tune starts, or the key that stopped
  // it was read. In a window closing waits for SDL's thread and up to two of
  // the device's buffers: the long ones go, like a device at rest, only
  // while the program waits or polls for a key, and the sounds before that
  // come a long buffer late. The long ones come at once: the tune starts in
  // a delay, before its first note.
  void change_buffer() {
    if (wanted_frames_ == frames_) return;
    if (!page::kInBrowser && device_ != 0 && wanted_frames_ < frames_ && !idle_for_a_key()) return;
    {
      std::lock_guard lock(mutex_);
      frames_ = wanted_frames_;
    }
    if (device_ == 0 || finished_) return;
    if constexpr (page::kInBrowser)
      page::close_sound_keeping_context(device_);
    else
      SDL_CloseAudioDevice(device_);
    device_ = 0;
    open_device();
  }

  bool open_device() {
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = static_cast<Uint16>(frames_);
    want.callback = &SdlAudioSink::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  static void callback(void* self, Uint8* stream, int len) {
    static_cast<SdlAudioSink*>(self)->fill(reinterpret_cast<std::int16_t*>(stream),
                                           static_cast<std::size_t>(len) / 2);
  }

  void fill(std::int16_t* out, std::size_t frames) {
    bool resuming = false, catching_up = false;
    Micros lag = 0, wake_time = 0, latency = 0;
    {
      std::lock_guard lock(mutex_);
      incoming_.swap(pending_);
      resuming = resuming_;
      resuming_ = false;
      catching_up = catching_up_;
      catching_up_ = false;
      lag = lag_;
      latency = latency_of(frames_);
      wake_time = wake_time_;
    }
    Micros target = clock_.now() - latency - lag;
    // The sound resumed after a rest: it starts with the event that woke it,
    // however long the browser or the device took to resume, so no sound is
    // cut short; what came at rest before it takes effect at once.
    if (resuming) target = std::min(target, wake_time);
    const bool sounding = mixer_.sounding();
    Micros first_sound = Clock::kForever;
    for (const SoundEvent& e : incoming_) {
      if (first_sound == Clock::kForever && audible(e)) first_sound = e.time;
      mixer_.push(e);
    }
    incoming_.clear();
    Micros drift = mixer_.time_of_next_sample() - target;
    const bool behind =
        drift < -kMaxDrift && (catching_up || mixer_.silent() || drift < -kMaxSoundingDrift);
    if (resuming || drift > kMaxDrift || behind) mixer_.set_origin(mixer_.origin() - drift);
    // In silence the timeline keeps a device buffer's time to spare, and a
    // sound after silence is heard whole. A device may take its buffers a
    // little faster than the clock (SDL's disk driver sleeps 23 ms for a
    // 23.2 ms buffer), eating into that time, and a program thread that
    // wakes late from the silence between two beeps hands the next one over
    // late: with no time to spare its first samples would already be
    // rendered, and the program's next event after a sleep would come late
    // too. So in silence the timeline moves back to the clock's time less a
    // buffer, or further, to a late sound's own time: the silence before the
    // sound grows by that much instead of the sound losing its start.
    if (!sounding) {
      const Micros latest = std::min(target, first_sound);
      if (latest < mixer_.time_of_next_sample())
        mixer_.set_origin(mixer_.origin() - (mixer_.time_of_next_sample() - latest));
    }
    mixer_.render(out, frames);
    const bool silent = mixer_.silent();
    bool became_quiet = false;
    {
      std::lock_guard lock(mutex_);
      if (!silent || !pending_.empty()) {
        quiet_frames_ = 0;
      } else if (quiet_frames_ < kQuietFrames) {
        quiet_frames_ += frames;
        became_quiet = quiet_frames_ >= kQuietFrames;
      }
    }
    // Told once: the browser resumes a sound the page rested at the first
    // key (which lets the page's sound start), and it then plays on.
    if constexpr (page::kInBrowser) {
      if (became_quiet) page::set_quiet(true);
    }
  }

  Clock& clock_;
  Mixer mixer_;
  // Opened and closed on the program thread only.
  SDL_AudioDeviceID device_{0};
  bool finished_{false};
  std::mutex mutex_;
  std::vector<SoundEvent> pending_;
  std::vector<SoundEvent> incoming_;
  // How long the mixer has been silent, in frames, whether the sound is
  // resuming from a rest and the time of the event that woke it, how far
  // behind it renders while a tune plays and whether it is to catch up now
  // that the tune is over, and the device's buffer; all under the mutex.
  std::size_t quiet_frames_{0};
  int frames_{kBufferFrames};
  // The buffer the device is to have, on the program thread only.
  int wanted_frames_{kBufferFrames};
  bool resuming_{false};
  Micros wake_time_{0};
  Micros lag_{0};
  bool catching_up_{false};
};

}  // namespace

std::unique_ptr<AudioSink> open_sdl_audio(Clock& clock, OplEmulator opl) {
  auto sink = std::make_unique<SdlAudioSink>(clock, opl);
  if (!sink->open()) return nullptr;
  return sink;
}

}  // namespace platform
