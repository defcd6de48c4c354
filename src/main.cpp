// The launcher: reads the command line, sets up the machine on a backend (a
// window, or headless), runs the program's main block and ends the run.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/backend.h"
#include "platform/machine/keyscript.h"
#include "platform/machine/machine.h"
#include "platform/machine/script_player.h"
#include "platform/machine/stop_signals.h"
#include "platform/machine/trace.h"
#include "platform/mixer/audio.h"
#include "platform/timer/pit.h"
#include "platform/units/doshandles.h"
#include "platform/units/runtime.h"
#include "shell/main_block.h"

namespace {

// Runs the program from the command line to the exit code. parse_options() turns the arguments
// into Options or ends the process; main() then loads the key script, opens the trace, makes a
// window or headless backend and lends its clock, display, keys and audio to the global machine.
// MAIN_BLOCK() runs on that machine and may leave by throwing ProgramExit. The shutdown that
// follows depends on its order: sound, files, script player and trace are finished while the
// backend still exists, and the machine's pointers to it are cleared around its destruction.
constexpr const char* kUsage =
    "usage: kalvo [options] [/B2x0 | /S]\n"
    "  an arithmetic drill for first and second grade, with a Hebrew interface\n"
    "\n"
    "  /B2x0               the sound card's base port for the music (x = 1..6)\n"
    "  /S                  play the music on the PC speaker\n"
    "  --headless          run without a window, in virtual time\n"
    "  --keys FILE         type the keys of a key script\n"
    "  --shot-dir DIR      where the script's screenshots go (default: .)\n"
    "  --trace FILE        write a trace of platform events\n"
    "  --wav FILE          headless: write the sound as a WAV file\n"
    "  --opl NAME          the FM chip's emulator: woody (default), tatsuyuki, mame\n"
    "                      or nuked (the most faithful, ten times the cost)\n"
    "  --clock HH:MM:SS.hh time of day at the start (default 08:00:00.00 headless)\n"
    "  --data DIR          where the picture and voice files are\n"
    "  --help, --version\n";

// The optionals tell "not given" from a real value: a clock of 0 is midnight, a legal choice.
struct Options {
  bool headless = false;
  std::string keys, shot_dir, trace, wav, data;
  std::optional<platform::Micros> clock;
  std::optional<std::string> dos_switch;
  platform::OplEmulator opl = platform::kDefaultOplEmulator;
};

// Leaves out untouched on failure. The trailing %c must not match, so exactly 4 conversions mean
// nothing follows the hundredths. 01:02:03.04 is 3723 seconds, then 372304 hundredths, then
// 3,723,040,000 microseconds; 60LL keeps the sum in 64 bits.
bool parse_clock(const std::string& s, platform::Micros& out) {
  int h = 0, m = 0, sec = 0, hs = 0;
  char tail = 0;
  if (std::sscanf(s.c_str(), "%2d:%2d:%2d.%2d%c", &h, &m, &sec, &hs, &tail) != 4) return false;
  if (h > 23 || m > 59 || sec > 59 || hs > 99 || h < 0 || m < 0 || sec < 0 || hs < 0) return false;
  out = (((h * 60LL + m) * 60 + sec) * 100 + hs) * 10000;
  return true;
}

// Callers rely on this not returning: the --opl branch, for one, dereferences its optional right
// after the check.
[[noreturn]] void usage_error(const std::string& message) {
  std::fprintf(stderr, "kalvo: %s\n%s", message.c_str(), kUsage);
  std::exit(2);
}

Options parse_options(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool has_inline = false;
    if (arg.rfind("--", 0) == 0) {
      // Splits at the first '=' only, so --keys=a=b gives the option --keys and the value a=b.
      auto eq = arg.find('=');
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        has_inline = true;
      }
    }
    // Moves i past a separate value, so a branch may call it only once. The next argument is taken
    // as the value even if it starts with a dash.
    auto take_value = [&]() -> std::string {
      if (has_inline) return value;
      if (i + 1 >= argc) usage_error("option " + arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else if (arg == "--version") {
      std::printf("kalvo %s\n", KALVO_VERSION_TEXT);
      std::exit(0);
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--keys") {
      o.keys = take_value();
    } else if (arg == "--shot-dir") {
      o.shot_dir = take_value();
    } else if (arg == "--trace") {
      o.trace = take_value();
    } else if (arg == "--wav") {
      o.wav = take_value();
    } else if (arg == "--opl") {
      std::string v = take_value();
      auto opl = platform::opl_emulator_named(v);
      if (!opl) usage_error("unknown --opl " + v + " (want tatsuyuki, mame, woody or nuked)");
      o.opl = *opl;
    } else if (arg == "--data") {
      o.data = take_value();
    } else if (arg == "--clock") {
      platform::Micros t = 0;
      std::string v = take_value();
      if (!parse_clock(v, t)) usage_error("bad --clock " + v + " (want HH:MM:SS.hh)");
      o.clock = t;
    } else if (arg.size() > 1 && arg[0] == '-') {
      usage_error("unknown option " + arg);
    } else if (!o.dos_switch) {
      // DOS switches such as /S begin with a slash, not a dash, and so arrive here as plain
      // arguments.
      o.dos_switch = arg;
    }
  }
  // Checked after the loop so that --wav may come before --headless.
  if (!o.headless && !o.wav.empty()) usage_error("--wav needs --headless");
  std::error_code ec;  // a path too long to look at is no directory either
  if (!o.data.empty() && !std::filesystem::is_directory(o.data, ec))
    usage_error("no data directory " + o.data);
  return o;
}

// An installed program finds its data beside it, in ../share/kalvo; a
// program run from its build tree uses the source tree's data directory.
std::string choose_data_dir(const Options& o) {
  // The first match wins: --data, the current directory if it holds pc1.dat, the installed folder,
  // then the path built in at compile time.
  if (!o.data.empty()) return o.data;
  std::error_code ec;
  if (std::filesystem::exists("pc1.dat", ec)) return ".";
  // Asks Linux for the running program's own path; if the link cannot be read, ec is set and the
  // installed folder is skipped. For /usr/bin/kalvo the two parent_path() calls give /usr, hence
  // /usr/share/kalvo.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    auto installed = exe.parent_path().parent_path() / "share" / "kalvo";
    if (std::filesystem::exists(installed / "pc1.dat", ec)) return installed.string();
  }
  return KALVO_DATA_DIR;
}

// Microseconds since local midnight, in whole seconds: 13:05:09 gives 47,109,000,000.
platform::Micros local_time_of_day() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return ((tm.tm_hour * 60LL + tm.tm_min) * 60 + tm.tm_sec) * 1000000;
}

// Everything that sounds stops at the end of the run, whatever ended it.
void silence(platform::AudioSink& audio, platform::Micros t) {
  using Kind = platform::SoundEvent::Kind;
  for (Kind k : {Kind::kSpeakerOff, Kind::kVoiceStop, Kind::kOplReset}) {
    platform::SoundEvent e;
    e.kind = k;
    e.time = t;
    audio.submit(e);
  }
  // Comes after the three events, which carry the same time t, so that they belong to the sound
  // being finished.
  audio.finish(t);
}

}  // namespace

int main(int argc, char** argv) {
  platform::catch_stop_signals();
  Options o = parse_options(argc, argv);

  std::vector<platform::ScriptStep> steps;
  // Parsed before the trace and backend are opened, so a faulty script ends the run before either
  // is set up.
  if (!o.keys.empty()) {
    std::string error;
    if (!platform::load_key_script(o.keys, steps, error)) {
      std::fprintf(stderr, "kalvo: %s\n", error.c_str());
      return 2;
    }
  }
  if (!o.trace.empty() && !platform::trace_open(o.trace)) {
    std::fprintf(stderr, "kalvo: cannot write the trace %s: %s\n", o.trace.c_str(),
                 std::strerror(errno));
    return 2;
  }

  std::unique_ptr<platform::Backend> backend;
  if (o.headless) {
    platform::HeadlessOptions ho;
    ho.wav_path = o.wav;
    ho.opl = o.opl;
    std::string error;
    backend = platform::make_headless_backend(ho, error);
    if (backend == nullptr) {
      std::fprintf(stderr, "kalvo: %s: %s\n", error.c_str(), std::strerror(errno));
      return 2;
    }
  } else {
    std::string error;
    backend = platform::make_window_backend(o.opl, error);
    if (backend == nullptr) {
      std::fprintf(stderr,
                   "kalvo: no display available (%s); run 'kalvo --headless --keys FILE' "
                   "to use the program without a window\n",
                   error.c_str());
      return 1;
    }
  }

  // The machine only borrows these parts; backend owns them and must outlive their use.
  platform::Machine& m = platform::machine();
  m.clock = &backend->clock();
  m.display = backend->display();
  m.keys = backend->keys();
  m.audio = &backend->audio();
  m.data_dir = choose_data_dir(o);
  // Without --clock a headless run starts at a fixed 8 hours, 28,800,000,000 microseconds, so its
  // time of day does not depend on when it is started.
  m.time_of_day_at_start =
      o.clock ? *o.clock : (o.headless ? 8LL * 3600 * 1000000 : local_time_of_day());
  if (o.dos_switch) set_program_params(*o.dos_switch);

  // Needs m.clock, set above. The script player below takes its start from the same clock, which
  // its waits and snaps count from.
  platform::timer().reset(m.clock->now());
  platform::add_device(&platform::timer());
  std::unique_ptr<platform::ScriptPlayer> player;
  if (!o.keys.empty())
    // Pictures a script asks for go to the current directory by default.
    player = std::make_unique<platform::ScriptPlayer>(
        std::move(steps), o.shot_dir.empty() ? std::string(".") : o.shot_dir, m.clock->now());

  int code = 0;
  // A normal return from MAIN_BLOCK() leaves code at 0. Only ProgramExit is caught, so another
  // exception would skip the shutdown below.
  try {
    MAIN_BLOCK();
  } catch (const platform::ProgramExit& e) {
    code = e.code;
  }
  // Has to precede trace_close(), or the exit code would miss the trace.
  platform::trace_numbers("EXIT", {code});
  platform::timer().set_handler(nullptr);
  silence(*m.audio, platform::now());
  platform::dos_close_all();
  // Its destructor withdraws the key request hook and the device, here while the machine still has
  // its clock.
  player.reset();
  if (!platform::trace_close()) {
    std::fprintf(stderr, "kalvo: %s\n", platform::trace_error().c_str());
    // A failed output changes the exit code only if the program itself reported success; its own
    // code is kept otherwise.
    if (code == 0) code = platform::kOutputFailed;
  }
  m.audio = nullptr;
  m.keys = nullptr;
  m.display = nullptr;
  // Copied out first, since the message must outlive the backend destroyed on the next line.
  std::string output_error = backend->output_error();
  backend.reset();
  // Cleared last, after the backend's destructor has run, unlike the audio, keys and display
  // pointers above.
  m.clock = nullptr;
  if (!output_error.empty()) {
    // The run itself went well, but what it was asked to write is lost.
    std::fprintf(stderr, "kalvo: %s\n", output_error.c_str());
    if (code == 0) code = 1;
  }
  return code;
}
