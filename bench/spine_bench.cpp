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
#include "platform/mixer/null_sink.h"
#include "platform/screen/frame_convert.h"
#include "platform/sound_card/opl_emulator.h"
#include "platform/units/graph.h"
#include "shell/main_menu.h"

extern char** environ;

namespace {

class BenchClock final : public platform::Clock {
 public:
  platform::Micros now() override { return now_; }
  void sleep_until(platform::Micros deadline) override {
    if (deadline != kForever) now_ = std::max(now_, deadline);
  }
  platform::Micros now_{0};
};

void BM_HeadlessStartToMainMenuAndExit(benchmark::State& state) {
  std::string keys = "/tmp/kalvo-bench-keys.txt";
  std::ofstream(keys) << "2 <Esc>";
  std::vector<std::string> args = {KALVO_BINARY, "--headless", "--keys",
                                   keys,         "--data",     KALVO_DATA_DIR};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start kalvo");
      return;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("kalvo failed");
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
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  double cpu = 0;
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start kalvo");
      return;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("kalvo failed");
    cpu += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  }
  std::remove(wav.c_str());
  state.counters["core_%"] = 100 * cpu / (kTuneSeconds * static_cast<double>(state.iterations()));
  state.SetLabel(opl);
}
BENCHMARK(BM_HeadlessTitleTune)->DenseRange(0, 3)->ArgName("opl")->Unit(benchmark::kMillisecond);

void BM_MainMenuRedrawAndConvert(benchmark::State& state) {
  BenchClock clock;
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
