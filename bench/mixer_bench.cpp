// What one second of sound costs the mixer, rendered in 512-frame callbacks
// as an audio device asks for it. The program sits at menus for long
// stretches, so the silent case must cost next to nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/mixer/mixer.h"

namespace {

using platform::Micros;
using platform::Mixer;
using platform::SoundEvent;

constexpr std::size_t kCallbackFrames = 512;

SoundEvent opl(std::uint16_t reg, std::uint8_t value) {
  SoundEvent e;
  e.kind = SoundEvent::Kind::kOplWrite;
  e.reg = reg;
  e.value = value;
  return e;
}

void held_fm_chord(Mixer& m) {
  for (std::uint8_t ch = 0; ch < 3; ++ch) {
    const std::uint8_t mod = ch, car = static_cast<std::uint8_t>(ch + 3);
    for (auto [reg, value] : {std::pair{0x20 + mod, 0x01},
                              {0x20 + car, 0x01},
                              {0x40 + mod, 0x10},
                              {0x40 + car, 0x00},
                              {0x60 + mod, 0xF0},
                              {0x60 + car, 0xF0},
                              {0x80 + mod, 0x07},
                              {0x80 + car, 0x07}})
      m.push(opl(static_cast<std::uint16_t>(reg), static_cast<std::uint8_t>(value)));
    m.push(opl(static_cast<std::uint16_t>(0xA0 + ch), static_cast<std::uint8_t>(0x98 + 20 * ch)));
    m.push(opl(static_cast<std::uint16_t>(0xB0 + ch), 0x31));
  }
}

void render_second(benchmark::State& state, Mixer& m) {
  std::vector<std::int16_t> out(kCallbackFrames);
  for (auto _ : state) {
    for (std::size_t done = 0; done < static_cast<std::size_t>(Mixer::kRateHz);
         done += kCallbackFrames)
      m.render(out.data(), out.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel("per second of sound");
}

void BM_MixerSilent(benchmark::State& state) {
  Mixer m;
  render_second(state, m);
}
BENCHMARK(BM_MixerSilent)->Unit(benchmark::kMicrosecond);

void BM_MixerSpeaker(benchmark::State& state) {
  Mixer m;
  SoundEvent e;
  e.kind = SoundEvent::Kind::kSpeakerOn;
  e.freq_hz = 880;
  m.push(e);
  render_second(state, m);
}
BENCHMARK(BM_MixerSpeaker)->Unit(benchmark::kMicrosecond);

void BM_MixerVoice(benchmark::State& state) {
  // A clip long enough to outlast every iteration.
  Mixer m;
  SoundEvent e;
  e.kind = SoundEvent::Kind::kVoiceBlock;
  e.rate_hz = 11025;
  e.samples = std::make_shared<const std::vector<std::uint8_t>>(100 * 11025, 200);
  m.push(e);
  render_second(state, m);
}
BENCHMARK(BM_MixerVoice)->Unit(benchmark::kMicrosecond)->Iterations(90);

void BM_MixerFmChord(benchmark::State& state) {
  Mixer m;
  held_fm_chord(m);
  render_second(state, m);
}
BENCHMARK(BM_MixerFmChord)->Unit(benchmark::kMicrosecond);

void BM_MixerFmAfterRelease(benchmark::State& state) {
  // A tune that has ended: keys up, the chip decayed and gone quiet.
  Mixer m;
  held_fm_chord(m);
  std::vector<std::int16_t> out;
  m.render_until(100'000, out);
  for (std::uint8_t ch = 0; ch < 3; ++ch) {
    SoundEvent off = opl(static_cast<std::uint16_t>(0xB0 + ch), 0x11);
    off.time = 100'000;
    m.push(off);
  }
  m.render_until(3'000'000, out);
  render_second(state, m);
}
BENCHMARK(BM_MixerFmAfterRelease)->Unit(benchmark::kMicrosecond);

}  // namespace
