// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The report of the record of answers for the page's grown-ups' corner:
// the same code as `kalvo --report`, built into a small module of its own
// that the page loads when the corner opens, beside the program. The page hands
// each record over in pieces it has put on the module's heap (a record may
// be any size; nothing goes through the stack), then asks for the report.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "report/gather.h"
#include "report/report.h"

namespace {

struct Session {
  std::string format = "html", lang = "en", from, to, today;
  int days = 0;
  std::optional<std::string> child;
  int files = 2;  // how many files come, when the page says
  std::unique_ptr<report::Reader> reader;
  report::Period period;
  std::vector<std::string> warnings;
  bool open = false;
  std::string name;  // of the file being read
  std::string output;

  report::Reader& read() {
    if (!reader) {
      std::string why;
      auto p = report::lang_named(lang) == report::Lang::kHebrew
                   ? report::period_of(from, to, days, today, why,
                                       [](std::string_view english) {
                                         return report::tr(report::Lang::kHebrew, english);
                                       })
                   : report::period_of(from, to, days, today, why);
      if (!p) {
        warnings.push_back(report::format(
            report::tr(report::lang_named(lang), "bad period: %s; every day recorded is shown"),
            why.c_str()));
        p = report::period_of("", "", 0, today, why);
      }
      if (p) period = *p;
      reader = std::make_unique<report::Reader>(child, period, files);
    }
    return *reader;
  }
  void end_file() {
    if (open && !read().end())
      warnings.push_back(
          report::format(report::tr(report::lang_named(lang), "%s: %s"), name.c_str(),
                         std::string(report::tr(report::lang_named(lang), read().why())).c_str()));
    open = false;
  }
};

}  // namespace

extern "C" {

// A new report. `options`: lines "key=value" (format: html, csv or text;
// lang: he or en; from, to: YYYY-MM-DD; days; child; today: YYYY-MM-DD;
// files: how many will come). Keys the report does not know are ignored.
EMSCRIPTEN_KEEPALIVE Session* kalvo_report_start(const char* options) {
  auto* s = new Session;
  std::string_view rest(options);
  while (!rest.empty()) {
    auto nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = line.substr(0, eq);
    std::string value(line.substr(eq + 1));
    if (key == "format")
      s->format = value;
    else if (key == "lang")
      s->lang = value;
    else if (key == "from")
      s->from = value;
    else if (key == "to")
      s->to = value;
    else if (key == "today")
      s->today = value;
    else if (key == "child")
      s->child = value;
    else if (key == "days")
      s->days = std::atoi(value.c_str());
    else if (key == "files")
      s->files = std::atoi(value.c_str());
  }
  return s;
}

EMSCRIPTEN_KEEPALIVE void kalvo_report_file(Session* s, const char* name) {
  s->end_file();
  s->name = name;
  s->read().begin(name);
  s->open = true;
}

// The next `size` bytes of the file's UTF-8 text.
EMSCRIPTEN_KEEPALIVE void kalvo_report_chunk(Session* s, const char* bytes, int size) {
  if (s->open) s->read().feed(std::string_view(bytes, static_cast<std::size_t>(size)));
}

// The report, made once every file is handed over: its UTF-8 text stays
// with the session, `kalvo_report_size` bytes long.
EMSCRIPTEN_KEEPALIVE const char* kalvo_report_finish(Session* s) {
  s->end_file();
  report::Reader& r = s->read();
  // The mark for no practice counts back from today (the page says it),
  // else from the last day recorded.
  long end = s->period.last;
  if (auto today = report::day_number(s->today)) end = std::min(end, *today);
  if (end == report::Period{}.last) {
    end = 0;
    for (const auto& [child, c] : r.gathered().children) end = std::max(end, c.last_day);
  }
  report::View view{r.gathered(), s->period, end, report::lang_named(s->lang)};
  s->output = s->format == "text"  ? report::report_text(view)
              : s->format == "csv" ? report::report_csv(view)
                                   : report::report_html(view);
  return s->output.c_str();
}
EMSCRIPTEN_KEEPALIVE int kalvo_report_size(Session* s) {
  return static_cast<int>(s->output.size());
}

// What the report had to say about the files (one that is no record, …).
EMSCRIPTEN_KEEPALIVE int kalvo_report_warnings(Session* s) {
  return static_cast<int>(s->warnings.size());
}
EMSCRIPTEN_KEEPALIVE const char* kalvo_report_warning(Session* s, int i) {
  return s->warnings[static_cast<std::size_t>(i)].c_str();
}

EMSCRIPTEN_KEEPALIVE void kalvo_report_end(Session* s) {
  delete s;
}

}  // extern "C"
