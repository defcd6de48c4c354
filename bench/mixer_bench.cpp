// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What one second of sound costs the mixer, rendered in 512-frame callbacks
// as an audio device asks for it. The program sits at menus for long
// stretches, so the silent case must cost next to nothing.
//
// The FM cases run once per emulator (the argument is its number), both in a
// tight loop and paced as a device paces them, one callback every 11.6 ms:
// paced, the emulator starts each callback with cold caches, and that is what
// the window pays, the more the smaller the device's buffer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "platform/mixer/mixer.h"

namespace {

using platform::Micros;
using platform::Mixer;
using platform::OplEmulator;
using platform::SoundEvent;

constexpr std::size_t kCallbackFrames = 512;

SoundEvent opl(std::uint16_t reg, std::uint8_t value) {
  SoundEvent e;
  e.kind = SoundEvent::Kind::kOplWrite;
  e.reg = reg;
  e.value = value;
  return e;
}

void held_fm_chord(Mixer& m, int voices = 3) {
  for (std::uint8_t ch = 0; ch < voices; ++ch) {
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

OplEmulator emulator_of(const benchmark::State& state) {
  return static_cast<OplEmulator>(state.range(0));
}

void BM_MixerFmChord(benchmark::State& state) {
  Mixer m(emulator_of(state));
  held_fm_chord(m, static_cast<int>(state.range(1)));
  render_second(state, m);
  state.SetLabel(std::string("per second of sound, ") + opl_emulator_name(emulator_of(state)));
}
BENCHMARK(BM_MixerFmChord)
    ->ArgsProduct({{0, 1, 2, 3}, {3, 9}})
    ->ArgNames({"opl", "voices"})
    ->Unit(benchmark::kMicrosecond);

double thread_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// One second of sound in real time: the figure is the CPU it took, which is
// the share of a core the audio callback costs.
void BM_MixerFmChordPaced(benchmark::State& state) {
  Mixer m(emulator_of(state));
  held_fm_chord(m, 4);
  const auto frames = static_cast<std::size_t>(state.range(1));
  std::vector<std::int16_t> out(frames);
  const auto period = std::chrono::microseconds(1'000'000 * frames / Mixer::kRateHz);
  for (auto _ : state) {
    double cpu = 0;
    auto next = std::chrono::steady_clock::now();
    for (std::size_t done = 0; done < static_cast<std::size_t>(Mixer::kRateHz); done += frames) {
      const double before = thread_seconds();
      m.render(out.data(), out.size());
      cpu += thread_seconds() - before;
      next += period;
      std::this_thread::sleep_until(next);
    }
    state.SetIterationTime(cpu);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(std::string("CPU per second of sound, paced, 4 voices, ") +
                 opl_emulator_name(emulator_of(state)));
}
BENCHMARK(BM_MixerFmChordPaced)
    ->ArgsProduct({{0, 1, 2, 3}, {512, 1024, 2048}})
    ->ArgNames({"opl", "frames"})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);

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
