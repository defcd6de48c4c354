// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and main-menu figures: a headless run to the menu and back, one
// full redraw of the main menu with its conversion for presentation, and
// what the title tune costs the whole program per second of it.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/machine/virtual_clock.h"
#include "platform/mixer/null_sink.h"
#include "platform/screen/frame_convert.h"
#include "platform/sound_card/opl_emulator.h"
#include "platform/units/graph.h"
#include "shell/main_menu.h"

extern char** environ;

namespace {

// Runs the program with `args` to its end and adds the CPU it spent, user
// and system, to `cpu_seconds`. An error says why the run does not count.
const char* run_program(std::vector<std::string> args, double& cpu_seconds) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    return "cannot start kalvo";
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  cpu_seconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? nullptr : "kalvo failed";
}

void BM_HeadlessStartToMainMenuAndExit(benchmark::State& state) {
  std::string keys = "/tmp/kalvo-bench-keys.txt";
  std::ofstream(keys) << "2 <Esc>";
  std::vector<std::string> args = {KALVO_BINARY, "--headless", "--keys",
                                   keys,         "--data",     KALVO_DATA_DIR};
  double cpu = 0;
  for (auto _ : state) {
    if (const char* error = run_program(args, cpu)) {
      state.SkipWithError(error);
      return;
    }
  }
}
BENCHMARK(BM_HeadlessStartToMainMenuAndExit)->Unit(benchmark::kMillisecond);

// Twenty seconds of the title tune rendered headless to a WAV file through
// each FM emulator: the program, its timer ticks, the FM driver, the mixer
// and the emulator, everything the window pays for the tune but the device.
// The counter is the CPU per second of tune, as a share of one core.
void BM_HeadlessTitleTune(benchmark::State& state) {
  constexpr double kTuneSeconds = 20;
  const char* opl = platform::opl_emulator_name(static_cast<platform::OplEmulator>(state.range(0)));
  std::string keys = "/tmp/kalvo-bench-tune-keys.txt", wav = "/tmp/kalvo-bench-tune.wav";
  std::ofstream(keys) << "1 <wait 20000> x <Esc>";
  std::vector<std::string> args = {KALVO_BINARY,   "--headless", "--keys", keys,    "--data",
                                   KALVO_DATA_DIR, "--opl",      opl,      "--wav", wav};
  double cpu = 0;
  for (auto _ : state) {
    if (const char* error = run_program(args, cpu)) {
      state.SkipWithError(error);
      return;
    }
  }
  std::remove(wav.c_str());
  state.counters["core_%"] = 100 * cpu / (kTuneSeconds * static_cast<double>(state.iterations()));
  state.SetLabel(opl);
}
BENCHMARK(BM_HeadlessTitleTune)->DenseRange(0, 3)->ArgName("opl")->Unit(benchmark::kMillisecond);

void BM_MainMenuRedrawAndConvert(benchmark::State& state) {
  platform::VirtualClock clock;
  platform::NullSink sink;
  platform::machine().clock = &clock;
  platform::machine().audio = &sink;
  Integer d = Detect, m = 0;
  INITGRAPH(d, m, "");
  const int scale = static_cast<int>(state.range(0));
  std::vector<std::uint8_t> surface(640 * scale * 480 * scale * 4);
  platform::PixelLut lut{};
  for (int i = 0; i < 16; ++i) lut[i] = platform::kPalette[i];
  for (auto _ : state) {
    DRAW_MAIN_MENU();
    platform::convert_frame(platform::machine().screen, lut, scale, surface.data(),
                            640 * scale * 4);
    benchmark::DoNotOptimize(surface.data());
  }
  platform::machine().clock = nullptr;
  platform::machine().audio = nullptr;
}
BENCHMARK(BM_MainMenuRedrawAndConvert)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
