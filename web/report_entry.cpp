// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The report of the record of answers for the page's grown-ups' corner:
// the same code and rules as `kalvo --report` (report/make.h), built into a
// small module of its own that the page loads when the corner opens, beside
// the program. The page hands each record over in pieces it has put on the
// module's heap (a record may be any size; nothing goes through the stack),
// then asks for the report.
#include <emscripten.h>

#include <string>
#include <vector>

#include "report/make.h"

namespace {

struct Session {
  report::Report report;
  report::Format format = report::Format::kHtml;
  bool workbook = false;  // the overview as an .xlsx workbook, not text
  report::Lang lang = report::Lang::kEnglish;
  std::string error;  // the options name no period: nothing is made
  bool open = false;  // a record is being handed over
  std::vector<std::string> warnings;
  std::string output;

  void end_record() {
    if (open && !report.end()) {
      const report::Skipped& s = report.skipped().back();
      warnings.push_back(report::format(report::tr(lang, "%s: %s"), s.name.c_str(),
                                        std::string(report::tr(lang, s.why)).c_str()));
    }
    open = false;
  }
};

std::string text_or_empty(const char* s) {
  return s != nullptr ? s : "";
}

}  // namespace

extern "C" {

// A new report of `files` records. `format`: "html", "csv", "text" or "xlsx"; `lang`:
// "he" or "en"; `from`, `to`, `today`: YYYY-MM-DD or null; `days`: 0 or the
// last days; `child`: one child's answers, or null for every child's. A
// period that cannot be is kept as kalvo_report_error(), and nothing is made.
EMSCRIPTEN_KEEPALIVE Session* kalvo_report_start(const char* format, const char* lang,
                                                 const char* from, const char* to, int days,
                                                 const char* child, const char* today, int files) {
  auto* s = new Session;
  const std::string f = text_or_empty(format);
  s->workbook = f == "xlsx";
  s->format = f == "text"  ? report::Format::kText
              : f == "csv" ? report::Format::kCsv
                           : report::Format::kHtml;
  s->lang = report::lang_named(text_or_empty(lang));
  report::Options options;
  options.from = text_or_empty(from);
  options.to = text_or_empty(to);
  options.days = days;
  if (child != nullptr) options.child = child;
  options.today = text_or_empty(today);
  options.lang = s->lang;
  if (s->lang == report::Lang::kHebrew)
    options.say = [](std::string_view english) {
      return report::tr(report::Lang::kHebrew, english);
    };
  std::string why;
  if (!s->report.start(options, files, why)) {
    // As the command line says it, in the page's language, without the
    // program's name before it and the end of the line after.
    std::string said = report::format(
        report::tr(s->lang, "kalvo: bad period: %s (want dates YYYY-MM-DD, --from before --to)\n"),
        why.c_str());
    if (said.rfind("kalvo: ", 0) == 0) said.erase(0, 7);
    if (!said.empty() && said.back() == '\n') said.pop_back();
    s->error = said;
  }
  return s;
}

// Empty, or why the report cannot be made.
EMSCRIPTEN_KEEPALIVE const char* kalvo_report_error(Session* s) {
  return s->error.c_str();
}

// One name of the class list, in its order: the overview's rows.
EMSCRIPTEN_KEEPALIVE void kalvo_report_class_name(Session* s, const char* name) {
  s->report.add_to_class_list(name);
}

// The class's name, for the report's header.
EMSCRIPTEN_KEEPALIVE void kalvo_report_class_title(Session* s, const char* name) {
  s->report.set_class_name(name);
}

EMSCRIPTEN_KEEPALIVE void kalvo_report_file(Session* s, const char* name) {
  if (!s->error.empty()) return;
  s->end_record();
  s->report.begin(name);
  s->open = true;
}

// The next `size` bytes of the file, as they are in it.
EMSCRIPTEN_KEEPALIVE void kalvo_report_chunk(Session* s, const char* bytes, int size) {
  if (s->open && s->report.wants_more())
    s->report.feed(std::string_view(bytes, static_cast<std::size_t>(size)));
}

// The report, made once every file is handed over: its UTF-8 text (or the
// workbook's bytes) stays with the session, `kalvo_report_size` bytes long
// (none after an error, which kalvo_report_error() then tells).
EMSCRIPTEN_KEEPALIVE const char* kalvo_report_finish(Session* s) {
  if (s->error.empty()) {
    s->end_record();
    if (!s->workbook)
      s->output = s->report.output(s->format);
    else if (std::string why; !s->report.workbook(s->output, why))
      s->error = why;
  }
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
