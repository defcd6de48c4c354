// Start-up and main-menu figures: a headless run to the menu and back, and
// one full redraw of the main menu with its conversion for presentation.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/mixer/null_sink.h"
#include "platform/screen/frame_convert.h"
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
