// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/report_run.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <utility>

#include "host/file_identity.h"
#include "host/host_file.h"
#include "host/messages.h"
#include "host/printable.h"
#include "record/answer_line.h"
#include "record/class_list.h"
#include "record/recorder.h"
#include "report/make.h"
#include "report/output_file.h"

namespace report {
namespace {

using platform::_;
using platform::printable;

// The day the period ends by default. KALVO_TODAY (YYYY-MM-DD) stands in for
// the clock, so that a test's report does not change with the day it runs.
std::string local_date() {
  if (const char* day = std::getenv("KALVO_TODAY"); day != nullptr && *day != '\0') return day;
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return platform::record::date_text(tm);
}

// The reader's language: --lang, else the locale's messages.
// As gettext chooses: LANGUAGE first, unless the locale is C or POSIX.
Lang reader_lang(const std::string& given) {
  if (!given.empty()) return lang_named(given);
  std::string locale;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v != nullptr && *v != '\0') {
      locale = v;
      break;
    }
  const char* language = std::getenv("LANGUAGE");
  if (language != nullptr && *language != '\0' && !locale.empty() && locale != "C" &&
      locale != "POSIX")
    return lang_named(language);
  return lang_named(locale);
}

// A record file, read a piece at a time; closed when make() lets the
// source go.
Source file_source(const std::string& path) {
  auto file = std::make_shared<platform::HostFile>();
  return {path,
          [file, path](std::string& why) {
            *file = platform::open_for_reading(path, why);
            if (*file == nullptr) why = _(why.c_str());
            return *file != nullptr;
          },
          [file, path](char* buffer, std::size_t size) {
            const std::size_t n = std::fread(buffer, 1, size, file->get());
            if (n == 0 && std::ferror(file->get()))
              std::fprintf(stderr, _("kalvo: %s: cannot read the whole file: %s\n"),
                           printable(path).c_str(), std::strerror(errno));
            return n;
          }};
}

void say_skipped(const Skipped& s) {
  if (s.unreadable)
    std::fprintf(stderr, _("kalvo: %s: cannot read: %s; skipped\n"), printable(s.name).c_str(),
                 s.why.c_str());
  else
    std::fprintf(stderr, _("kalvo: %s: %s; skipped\n"), printable(s.name).c_str(),
                 _(s.why.c_str()));
}

}  // namespace

int run_report(Command o) {
  std::vector<std::string>& files = o.files;
  if (files.empty()) {
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(platform::record::state_folder(), ec))
      if (entry.path().extension() == ".tsv") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
  }
  o.options.today = local_date();
  o.options.lang = reader_lang(o.lang);
  o.options.say = [](std::string_view english) {
    return std::string_view(_(english.data()));  // each English a whole literal
  };
  // The outputs: never over a record read, nor over anything but a report.
  std::vector<std::pair<const char*, std::string>> outputs;
  if (!o.html.empty()) outputs.emplace_back("--html", o.html);
  if (!o.csv.empty()) outputs.emplace_back("--csv", o.csv);
  if (!o.xlsx.empty()) outputs.emplace_back("--xlsx", o.xlsx);
  std::string why;
  if (!period_of(o.options.from, o.options.to, o.options.days, o.options.today, why,
                 o.options.say)) {
    std::fprintf(stderr, _("kalvo: bad period: %s (want dates YYYY-MM-DD, --from before --to)\n"),
                 platform::printable_message(why).c_str());
    return 2;
  }
  std::vector<platform::NamedFile> records, written;
  for (const std::string& path : files)
    if (auto id = platform::existing_file(path)) records.push_back({path, *id});
  for (const auto& [option, out] : outputs)
    if (auto id = platform::output_file(out)) written.push_back({option, *id});
  if (auto clash = platform::first_clash(records, written)) {
    auto given = [&](const std::string& option) {
      return option == "--html" ? o.html : option == "--csv" ? o.csv : o.xlsx;
    };
    const std::string& option = clash->output->what;
    if (clash->with_input)
      std::fprintf(stderr, _("kalvo: %s %s would overwrite the record %s\n"), option.c_str(),
                   printable(given(option)).c_str(), printable(clash->with->what).c_str());
    else
      std::fprintf(stderr, _("kalvo: %s and %s name one file, %s\n"), clash->with->what.c_str(),
                   option.c_str(), printable(given(option)).c_str());
    return 2;
  }
  for (const auto& [option, out] : outputs) {
    if (std::string no; !may_take_report(out, no)) {
      std::fprintf(stderr, _("kalvo: %s %s: %s\n"), option, printable(out).c_str(), _(no.c_str()));
      return 2;
    }
  }
  // The class list: the one named, or the one a run in a window would find.
  // A list named that cannot be used stops the report; one found is only
  // passed over, with a warning, as a run's choice of child would not be.
  if (std::string list = o.class_list.empty() ? platform::find_class_list() : o.class_list;
      !list.empty()) {
    std::vector<std::string> notes;
    if (std::string bad; !platform::read_class_list(list, o.options.class_list, notes, bad)) {
      o.options.class_list.clear();
      std::fprintf(stderr, "kalvo: %s\n", printable(bad).c_str());
      if (!o.class_list.empty()) return 2;
    }
  }
  // A file named twice, by two paths or through a link, is read once.
  std::vector<Source> sources;
  std::set<std::pair<dev_t, ino_t>> seen;
  for (const std::string& path : files) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && !seen.emplace(st.st_dev, st.st_ino).second) continue;
    sources.push_back(file_source(path));
  }
  Report report;
  const bool any_file = !sources.empty();
  if (!make(o.options, std::move(sources), report, say_skipped, why)) return 2;  // checked above
  if (report.records() == 0 && any_file) {
    std::fputs(_("kalvo: no record of answers could be read\n"), stderr);
    return 1;
  }
  if (outputs.empty()) {
    // Written as it is made, as the page and the spreadsheet are.
    report.write(Format::kText, [](std::string_view piece) {
      std::fwrite(piece.data(), 1, piece.size(), stdout);
    });
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  for (const auto& [option, out] : outputs) {
    std::string no;
    bool written = false;
    if (std::string(option) == "--xlsx") {
      // A workbook is made whole (libxlsxwriter writes its archive at the end).
      std::string bytes;
      if (!report.workbook(bytes, no)) {
        std::fprintf(stderr, _("kalvo: cannot write %s: %s\n"), printable(out).c_str(), no.c_str());
        return 1;
      }
      written = write_output(
          out, [&](const Sink& sink) { sink(bytes); }, no);
    } else {
      const Format format = std::string(option) == "--html" ? Format::kHtml : Format::kCsv;
      // Written as it is made: the page is never held whole.
      written = write_output(
          out, [&](const Sink& sink) { report.write(format, sink); }, no);
    }
    if (!written) {
      std::fprintf(stderr, _("kalvo: cannot write %s: %s\n"), printable(out).c_str(), no.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace report
