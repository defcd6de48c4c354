// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher's command line: the options of a run and the DOS switch that
// the program itself reads as its first parameter.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/machine/time.h"
#include "platform/sound_card/opl_emulator.h"

namespace platform {

struct CommandLine {
  bool headless = false;
  std::string keys, shot_dir, trace, wav, data;
  std::optional<Micros> clock;
  std::optional<std::string> dos_switch;  // the first parameter that is no option
  OplEmulator opl = kDefaultOplEmulator;
  // The record of answers and its report.
  std::optional<std::string> child;  // --child; else the login name
  std::string class_list;            // --class FILE: the names to choose from
  std::string class_name;            // --class-name NAME: the report's header names the class
  bool no_record = false;
  std::string record;  // --record FILE
  std::string share;   // --share URL: the class folder the answers go to
  bool report = false;
  int days = 0;                       // --days N; 0: every day
  std::string from, to;               // --from, --to: YYYY-MM-DD, checked by the report
  std::string html, csv, xlsx;        // --html OUT, --csv OUT, --xlsx OUT
  std::string lang;                   // --lang he|en; else the locale's
  std::vector<std::string> operands;  // every parameter that is no option: the report's files
};

enum class CommandLineVerdict { kRun, kHelp, kVersion, kBad };

// Reads the arguments that follow the program's name. kBad says why in
// `error`, to print after "kalvo: " and before the usage text.
CommandLineVerdict parse_command_line(const std::vector<std::string>& args, CommandLine& out,
                                      std::string& error);

// The options, as --help prints them, in the locale's language.
const char* usage();

}  // namespace platform
