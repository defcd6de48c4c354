// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "launcher/command_line.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "host/messages.h"
#include "record/file_name.h"

namespace platform {

const char* usage() {
  return _(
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
      "  --child NAME        whose answers are recorded (default: the login name)\n"
      "  --class FILE        the class list: each child picks their name from it\n"
      "  --no-record         keep no record of the answers\n"
      "  --record FILE       the record's file (headless records only into one)\n"
      "  --share URL         send the answers to this class folder on a WebDAV server\n"
      "  --help, --version\n"
      "kalvo --report [--child NAME] [--days N | --from DATE --to DATE]\n"
      "               [--html OUT.html] [--csv OUT.csv] [--xlsx OUT.xlsx]\n"
      "               [--lang he|en] [--class FILE] [--class-name NAME] [FILE|DIR|URL...]\n"
      "                      the class's report: an overview, then each child, as\n"
      "                      text, a page or a spreadsheet; the records in the state\n"
      "                      folder by default, every record under a folder, or a\n"
      "                      class folder on a WebDAV server\n");
}

namespace {

// Exactly hh:mm:ss.hh, two digits each: no signs, spaces or other forms.
bool parse_clock(const std::string& s, Micros& out) {
  if (s.size() != 11 || s[2] != ':' || s[5] != ':' || s[8] != '.') return false;
  int field[4] = {};
  for (int k = 0; k < 4; ++k) {
    const char hi = s[3 * k], lo = s[3 * k + 1];
    if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return false;
    field[k] = (hi - '0') * 10 + (lo - '0');
  }
  const auto [h, m, sec, hs] = field;
  if (h > 23 || m > 59 || sec > 59) return false;
  out = (((h * 60LL + m) * 60 + sec) * 100 + hs) * 10000;
  return true;
}

constexpr long kMostDays = 100000;

// In a browser page the command line is the page's query string, and a link
// may bring words of its own (a campaign's tags, a school portal's): the
// program reads its switch among them as it always did.
#ifdef __EMSCRIPTEN__
constexpr bool kFromALink = true;
#else
constexpr bool kFromALink = false;
#endif

// What --report takes besides its files; --help and --version anywhere.
const std::string kReportOptions[] = {"--report", "--child", "--days",   "--from",  "--to",
                                      "--html",   "--csv",   "--lang",   "--class", "--class-name",
                                      "--xlsx",   "--help",  "--version"};

// The program reads its first parameter as a switch: /B (the sound card's
// port, 220h unless it reads /B2x0 with x from 1 to 6) or /S (the
// speaker); it looks at the first characters only, and reads no other
// parameter. Anything else would be ignored without a word.
std::string check_dos_switch(const std::vector<std::string>& operands) {
  if (operands.empty()) return {};
  const std::string& first = operands[0];
  const bool sound_switch = first.size() >= 2 && first[0] == '/' &&
                            std::string_view("BbSs").find(first[1]) != std::string_view::npos;
  if (!sound_switch) return message(_("unknown switch %s (want /B2x0 or /S)"), first.c_str());
  if (operands.size() > 1)
    return message(_("one switch only: %s follows %s"), operands[1].c_str(), first.c_str());
  return {};
}

// How an option's value goes into the command line: false, with why, when
// the value will not do.
using ReadValue = bool (*)(const std::string& value, CommandLine& o, std::string& error);

// A value kept as it is given.
template <auto field>
bool keep(const std::string& value, CommandLine& o, std::string&) {
  o.*field = value;
  return true;
}

bool read_opl(const std::string& value, CommandLine& o, std::string& error) {
  auto opl = opl_emulator_named(value);
  if (!opl) {
    error = message(_("unknown --opl %s (want tatsuyuki, mame, woody or nuked)"), value.c_str());
    return false;
  }
  o.opl = *opl;
  return true;
}

bool read_clock(const std::string& value, CommandLine& o, std::string& error) {
  Micros t = 0;
  if (!parse_clock(value, t)) {
    error = message(_("bad --clock %s (want HH:MM:SS.hh)"), value.c_str());
    return false;
  }
  o.clock = t;
  return true;
}

bool read_lang(const std::string& value, CommandLine& o, std::string& error) {
  if (value != "he" && value != "en") {
    error = message(_("unknown --lang %s (want he or en)"), value.c_str());
    return false;
  }
  o.lang = value;
  return true;
}

bool read_days(const std::string& value, CommandLine& o, std::string& error) {
  char* end = nullptr;
  long days = std::strtol(value.c_str(), &end, 10);
  if (*end != '\0' || days < 1 || days > kMostDays) {
    error =
        message(_("bad --days %s (want a number of days from 1 to %ld)"), value.c_str(), kMostDays);
    return false;
  }
  o.days = static_cast<int>(days);
  return true;
}

// The options that take a value, `--x VALUE` or `--x=VALUE`.
struct ValueOption {
  std::string_view name;
  ReadValue read;
};
constexpr ValueOption kValueOptions[] = {
    {"--keys", keep<&CommandLine::keys>},
    {"--shot-dir", keep<&CommandLine::shot_dir>},
    {"--trace", keep<&CommandLine::trace>},
    {"--wav", keep<&CommandLine::wav>},
    {"--opl", read_opl},
    {"--data", keep<&CommandLine::data>},
    {"--clock", read_clock},
    {"--child", keep<&CommandLine::child>},
    {"--record", keep<&CommandLine::record>},
    {"--days", read_days},
    {"--html", keep<&CommandLine::html>},
    {"--csv", keep<&CommandLine::csv>},
    {"--from", keep<&CommandLine::from>},
    {"--to", keep<&CommandLine::to>},
    {"--lang", read_lang},
    {"--class", keep<&CommandLine::class_list>},
    {"--xlsx", keep<&CommandLine::xlsx>},
    {"--class-name", keep<&CommandLine::class_name>},
    {"--share", keep<&CommandLine::share>},
};

}  // namespace

CommandLineVerdict parse_command_line(const std::vector<std::string>& args, CommandLine& o,
                                      std::string& error) {
  o = CommandLine{};
  auto bad = [&](const std::string& why) {
    error = why;
    return CommandLineVerdict::kBad;
  };
  std::vector<std::string> given;  // the options, in order
  // Asking for help never meets an error, wherever it stands.
  if (std::find(args.begin(), args.end(), "--help") != args.end()) return CommandLineVerdict::kHelp;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool has_inline = false;
    if (arg.rfind("--", 0) == 0) {
      auto eq = arg.find('=');
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        has_inline = true;
      }
    }
    auto take_value = [&](std::string& v) {
      if (has_inline) {
        v = value;
        return true;
      }
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    if (arg.rfind("--", 0) == 0) given.push_back(arg);
    const auto option = std::find_if(std::begin(kValueOptions), std::end(kValueOptions),
                                     [&](const ValueOption& known) { return known.name == arg; });
    if (option != std::end(kValueOptions)) {
      std::string v;
      // An empty value is no value: it would otherwise read as not given.
      if (!take_value(v) || v.empty())
        return bad(message(_("option %s needs a value"), arg.c_str()));
      if (std::string why; !option->read(v, o, why)) return bad(why);
    } else if (arg == "--help") {
      return CommandLineVerdict::kHelp;
    } else if (arg == "--version") {
      return CommandLineVerdict::kVersion;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--no-record" || arg == "--report") {
      (arg == "--report" ? o.report : o.no_record) = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return bad(message(_("unknown option %s"), arg.c_str()));
    } else {
      if (!o.dos_switch) o.dos_switch = arg;
      o.operands.push_back(arg);
    }
  }
  if (!o.report && (o.days > 0 || !o.html.empty() || !o.csv.empty() || !o.xlsx.empty() ||
                    !o.from.empty() || !o.to.empty() || !o.lang.empty() || !o.class_name.empty()))
    return bad(
        _("--days, --from, --to, --html, --csv, --xlsx, --lang and --class-name need --report"));
  if (o.days > 0 && !o.from.empty()) return bad(_("--days and --from cannot be given together"));
  if (o.report) {
    // The report opens no window and runs no program: what only a run
    // takes would be ignored without a word.
    for (const std::string& option : given)
      if (std::find(std::begin(kReportOptions), std::end(kReportOptions), option) ==
          std::end(kReportOptions))
        return bad(message(_("%s is no option of --report"), option.c_str()));
  } else if (!kFromALink) {
    std::string why = check_dos_switch(o.operands);
    if (!why.empty()) return bad(why);
  }
  if (o.child) {
    if (std::string why; !record::valid_child_name(*o.child, why)) return bad(_(why.c_str()));
  }
  if (!o.headless && !o.wav.empty()) return bad(_("--wav needs --headless"));
  std::error_code ec;  // a path too long to look at is no directory either
  if (!o.data.empty() && !std::filesystem::is_directory(o.data, ec))
    return bad(message(_("no data directory %s"), o.data.c_str()));
  return CommandLineVerdict::kRun;
}

}  // namespace platform
