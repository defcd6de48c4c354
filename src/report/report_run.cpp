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
#include <set>
#include <utility>

#include "platform/machine/host_file.h"
#include "platform/machine/messages.h"
#include "platform/machine/printable.h"
#include "platform/record/answer_line.h"
#include "platform/record/recorder.h"
#include "report/output_file.h"
#include "report/report.h"
#include "share/share_run.h"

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

// Whether two paths name one existing file (by another path or a link too).
bool same_file(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// Reads one file into the reader; false (said) when it is no record.
bool read_into(Reader& reader, const std::string& path) {
  std::string why;
  platform::HostFile f(platform::open_for_reading(path, &why));
  if (!f) {
    std::fprintf(stderr, _("kalvo: %s: cannot read: %s; skipped\n"), printable(path).c_str(),
                 _(why.c_str()));
    return false;
  }
  reader.begin(path);
  static char buf[1 << 16];
  for (std::size_t n; reader.wants_more() && (n = std::fread(buf, 1, sizeof buf, f.get())) > 0;)
    reader.feed(std::string_view(buf, n));
  if (std::ferror(f.get()))
    std::fprintf(stderr, _("kalvo: %s: cannot read the whole file: %s\n"), printable(path).c_str(),
                 std::strerror(errno));
  if (reader.end()) return true;
  std::fprintf(stderr, _("kalvo: %s: %s; skipped\n"), printable(path).c_str(),
               _(reader.why().c_str()));
  return false;
}

}  // namespace

int run_report(const platform::CommandLine& o) {
  std::vector<std::string> files;
  const bool all_read = share::report_sources(o.operands, files);
  if (o.operands.empty()) {
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(platform::record::state_folder(), ec))
      if (entry.path().extension() == ".tsv") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
  }
  std::string why;
  const std::string today = local_date();
  auto period = period_of(o.from, o.to, o.days, today, why, [](std::string_view english) {
    return std::string_view(_(english.data()));  // each English a whole literal
  });
  if (!period) {
    std::fprintf(stderr, _("kalvo: bad period: %s (want dates YYYY-MM-DD, --from before --to)\n"),
                 platform::printable_message(why).c_str());
    return 2;
  }
  // The outputs: never over a record read, nor over anything but a report.
  std::vector<std::pair<const char*, std::string>> outputs;
  if (!o.html.empty()) outputs.emplace_back("--html", o.html);
  if (!o.csv.empty()) outputs.emplace_back("--csv", o.csv);
  if (outputs.size() == 2 && same_file(o.html, o.csv)) {
    std::fprintf(stderr, _("kalvo: --html and --csv name one file, %s\n"),
                 printable(o.csv).c_str());
    return 2;
  }
  for (const auto& [option, out] : outputs) {
    for (const std::string& path : files)
      if (same_file(out, path)) {
        std::fprintf(stderr, _("kalvo: %s %s would overwrite the record %s\n"), option,
                     printable(out).c_str(), printable(path).c_str());
        return 2;
      }
    if (std::string no = refuse_output(out); !no.empty()) {
      std::fprintf(stderr, _("kalvo: %s %s: %s\n"), option, printable(out).c_str(), _(no.c_str()));
      return 2;
    }
  }
  // A file named twice, by two paths or through a link, is read once.
  std::vector<std::string> distinct;
  std::set<std::pair<dev_t, ino_t>> seen;
  for (const std::string& path : files) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && !seen.emplace(st.st_dev, st.st_ino).second) continue;
    distinct.push_back(path);
  }
  Reader reader(o.child, *period, static_cast<int>(distinct.size()));
  bool any = false;
  for (const std::string& path : distinct) any = read_into(reader, path) || any;
  if (!any && (!distinct.empty() || !all_read)) {
    std::fputs(_("kalvo: no record of answers could be read\n"), stderr);
    return 1;
  }
  View view{reader.gathered(), *period, std::min(period->last, *day_number(today)),
            reader_lang(o.lang)};
  if (outputs.empty()) {
    std::fputs(report_text(view).c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  for (const auto& [option, out] : outputs) {
    std::string text = std::string(option) == "--html" ? report_html(view) : report_csv(view);
    if (std::string no = write_output(out, text); !no.empty()) {
      std::fprintf(stderr, _("kalvo: cannot write %s: %s\n"), printable(out).c_str(), no.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace report
