// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher: reads the command line, sets up the machine on a backend (a
// window, or headless), runs the program's main block and ends the run.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "choice/choose_child.h"
#include "host/data_folder.h"
#include "host/messages.h"
#include "host/printable.h"
#include "host/stop_signals.h"
#include "launcher/command_line.h"
#include "launcher/data_places.h"
#include "launcher/keyscript.h"
#include "launcher/output_clash.h"
#include "launcher/script_player.h"
#include "platform/backend.h"
#include "platform/machine/audio.h"
#include "platform/machine/doshandles.h"
#include "platform/machine/machine.h"
#include "platform/machine/trace.h"
#include "platform/timer/pit.h"
#include "platform/units/runtime.h"
#include "record/class_list.h"
#include "record/record_choice.h"
#include "record/recorder.h"
#ifndef __EMSCRIPTEN__
#include "report/report_run.h"
#endif
#include "share/share_run.h"
#include "shell/main_block.h"

namespace {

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
  audio.finish(t);
}

}  // namespace

using platform::_;

int main(int argc, char** argv) {
  platform::catch_stop_signals();
  platform::start_messages(platform::locale_places());
  platform::CommandLine o;
  std::string bad;
  switch (platform::parse_command_line({argv + 1, argv + argc}, o, bad)) {
    case platform::CommandLineVerdict::kHelp:
      std::fputs(platform::usage(), stdout);
      return 0;
    case platform::CommandLineVerdict::kVersion:
      std::printf("kalvo %s\n", KALVO_VERSION_TEXT);
      return 0;
    case platform::CommandLineVerdict::kBad:
      std::fprintf(stderr, "kalvo: %s\n%s", platform::printable_message(bad).c_str(),
                   platform::usage());
      return 2;
    case platform::CommandLineVerdict::kRun:
      break;
  }
#ifdef __EMSCRIPTEN__
  // In the page the report is the grown-ups' corner's, made by a module of
  // its own (web/report_module.js): the program's module carries none of
  // the report's code, and every first visit moves that much less.
  if (o.report) {
    std::fputs(_("kalvo: in the page, the report is made in the grown-ups' corner\n"), stderr);
    return 2;
  }
#else
  if (o.report) {
    report::Command command;
    command.options.child = o.child;
    command.options.days = o.days;
    command.options.from = o.from;
    command.options.to = o.to;
    command.lang = o.lang;
    // A class folder's address, a folder of records: the files they hold.
    const bool all_read = share::report_sources(o.operands, command.files);
    if (!all_read && command.files.empty()) {
      std::fputs(_("kalvo: no record of answers could be read\n"), stderr);
      return 1;
    }
    command.html = o.html;
    command.csv = o.csv;
    command.xlsx = o.xlsx;
    command.class_list = o.class_list;
    command.options.class_name = o.class_name;
    return report::run_report(std::move(command));
  }
#endif

  std::vector<platform::ScriptStep> steps;
  if (!o.keys.empty()) {
    std::string error;
    if (!platform::load_key_script(o.keys, steps, error)) {
      std::fprintf(stderr, "kalvo: %s\n", platform::printable_message(error).c_str());
      return 2;
    }
  }
  std::vector<std::string> class_names, notes;
  {
    std::string error;
    platform::ClassChoice choice{o.class_list, o.headless, o.child || o.no_record};
    const bool chosen = platform::names_to_choose_from(choice, class_names, notes, error);
    o.class_list = choice.list;
    if (!chosen) {
      std::fprintf(stderr, "kalvo: %s\n", platform::printable_message(error).c_str());
      if (!o.headless) platform::show_error_box("KALVO", error);
      return 2;
    }
    for (const std::string& note : notes)
      std::fprintf(stderr, "kalvo: %s\n", platform::printable_message(note).c_str());
  }
  std::vector<std::string> tried;
  const std::string data_dir = platform::find_data_folder(o.data, platform::data_places(), tried);
  if (data_dir.empty()) {
    std::string message = platform::no_data_folder_message(tried);
    std::fprintf(stderr, "kalvo: %s", message.c_str());
    // A program started from the desktop's menu has no terminal to show stderr.
    if (!o.headless) platform::show_error_box("KALVO", message);
    return 2;
  }
  if (std::string clash = platform::output_clash(o, data_dir, steps); !clash.empty()) {
    std::fprintf(stderr, "kalvo: %s\n", platform::printable_message(clash).c_str());
    return 2;
  }
  if (std::string unfit = platform::output_unfit(o, steps); !unfit.empty()) {
    std::fprintf(stderr, "kalvo: %s\n", platform::printable_message(unfit).c_str());
    return 2;
  }
  // Another file under the record's name is somebody's own: nothing is added.
  if (!o.record.empty() && !o.no_record) {
    if (std::string why; !platform::record::may_append(o.record, why)) {
      std::fprintf(stderr, _("kalvo: --record %s; it is left as it is\n"), why.c_str());
      return 2;
    }
  }
  if (std::string why; !share::start_sharing({o.headless, o.no_record, o.share, o.record}, why)) {
    std::fprintf(stderr, "kalvo: %s\n", platform::printable_message(why).c_str());
    if (!o.headless) platform::show_error_box("KALVO", why);
    return 2;
  }
  if (std::string why; !o.trace.empty() && !platform::trace_open(o.trace, why)) {
    std::fprintf(stderr, _("kalvo: cannot write the trace %s: %s\n"),
                 platform::printable(o.trace).c_str(), why.c_str());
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
      std::fprintf(stderr, "kalvo: %s\n", platform::printable_message(error).c_str());
      return 2;
    }
  } else {
    std::string error;
    backend = platform::make_window_backend(o.opl, error);
    if (backend == nullptr) {
      std::fprintf(stderr,
                   _("kalvo: no display available (%s); run 'kalvo --headless --keys FILE' "
                     "to use the program without a window\n"),
                   platform::printable_message(error).c_str());
      return 1;
    }
  }

  platform::Machine& m = platform::machine();
  m.clock = &backend->clock();
  m.display = backend->display();
  m.keys = backend->keys();
  m.audio = &backend->audio();
  m.data_dir = data_dir;
  m.time_of_day_at_start =
      o.clock ? *o.clock : (o.headless ? 8LL * 3600 * 1000000 : local_time_of_day());
  if (o.dos_switch) set_program_params(*o.dos_switch);

  platform::timer().reset(m.clock->now());
  platform::add_device(&platform::timer());
  std::unique_ptr<platform::ScriptPlayer> player;
  if (!o.keys.empty())
    // Pictures a script asks for go to the current directory by default.
    player = std::make_unique<platform::ScriptPlayer>(
        std::move(steps), o.shot_dir.empty() ? std::string(".") : o.shot_dir, m.clock->now());

  int code = 0;
  try {
    // The child picks their name before the program's first screen; Escape
    // there ends the run as Escape at the main menu does.
    if (!class_names.empty()) {
      std::optional<std::string> chosen = choice::choose_child(class_names);
      if (!chosen) throw platform::ProgramExit{0};
      o.child = std::move(chosen);
    }
    platform::record::choose_record({o.child, o.no_record, o.record, o.headless});
    MAIN_BLOCK();
  } catch (const platform::ProgramExit& e) {
    code = e.code;
  }
  platform::trace_numbers("EXIT", {code});
  platform::timer().set_handler(nullptr);
  silence(*m.audio, platform::now());
  platform::dos_close_all();
  player.reset();
  if (!platform::trace_close()) {
    std::fprintf(stderr, "kalvo: %s\n",
                 platform::printable_message(platform::trace_error()).c_str());
    if (code == 0) code = platform::kOutputFailed;
  }
  m.audio = nullptr;
  m.keys = nullptr;
  m.display = nullptr;
  std::string output_error = backend->output_error();
  backend.reset();
  m.clock = nullptr;
  if (!output_error.empty()) {
    // The run itself went well, but what it was asked to write is lost.
    std::fprintf(stderr, "kalvo: %s\n", platform::printable_message(output_error).c_str());
    if (code == 0) code = 1;
  }
  // The window is closed: what waits for the share may take its last few seconds.
  share::stop_sharing();
  return code;
}
