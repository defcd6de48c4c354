// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The report of the record of answers for the page's progress view: the
// same code as `kalvo --report`, built into a small module of its own that
// the page loads when the view opens, beside the program. The page hands
// each record over in pieces it has put on the module's heap (a record may
// be any size; nothing goes through the stack), then asks for the report.
#include <emscripten.h>

#include <string>
#include <vector>

#include "report/report.h"

namespace {

struct Session {
  report::ReportChoice choice;
  std::string format = "html";
  report::Records records;
  std::string name, text;  // the file being handed over
  std::vector<std::string> warnings;
  std::string output;
};

void end_file(Session& s) {
  if (s.name.empty()) return;
  std::string why = report::add_records(s.text, s.records);
  if (!why.empty()) s.warnings.push_back(s.name + ": " + why);
  s.name.clear();
  std::string().swap(s.text);
}

}  // namespace

extern "C" {

// A new report. `options`: lines "key=value" (format, lang, from, to, days,
// child, today); keys the report does not know are ignored.
EMSCRIPTEN_KEEPALIVE Session* kalvo_report_start(const char* options) {
  auto* s = new Session;
  std::string_view rest(options);
  while (!rest.empty()) {
    auto nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "format")
      s->format = value;
    else if (key == "today")
      s->choice.today = value;
    else if (key == "child")
      s->choice.child = std::string(value);
    else if (key == "days")
      s->choice.days = std::atoi(std::string(value).c_str());
  }
  return s;
}

// The next file (a record file, or one child's record the page keeps).
EMSCRIPTEN_KEEPALIVE void kalvo_report_file(Session* s, const char* name) {
  end_file(*s);
  s->name = name;
}

// The next `size` bytes of the file's UTF-8 text.
EMSCRIPTEN_KEEPALIVE void kalvo_report_chunk(Session* s, const char* bytes, int size) {
  s->text.append(bytes, static_cast<std::size_t>(size));
}

// The report, made once every file is handed over: its UTF-8 text stays
// with the session, `kalvo_report_size` bytes long.
EMSCRIPTEN_KEEPALIVE const char* kalvo_report_finish(Session* s) {
  end_file(*s);
  s->output = s->format == "text" ? report::report_text(s->records, s->choice)
                                  : report::report_html(s->records, s->choice);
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
