// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The report of the record of answers for the page's progress view: the
// same code as `kalvo --report --html`, built into a small module of its own
// that the page loads when the view opens, beside the program.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/record/report.h"

namespace {

char* copy_out(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out != nullptr) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

}  // namespace

// The page's records (each child's TSV text, one after the other) as the
// report's page, for the day `today` (YYYY-MM-DD). The caller frees the
// result. A text that is no record gives the reason, starting with "!".
extern "C" EMSCRIPTEN_KEEPALIVE char* kalvo_report_html(const char* records, const char* today) {
  platform::record::Records r;
  std::string text = records;
  // Each child's text starts with its own header.
  const std::string header(platform::record::kFormatLine);
  for (std::size_t from = 0; from < text.size();) {
    std::size_t next = text.find("\n" + header, from);
    std::size_t end = next == std::string::npos ? text.size() : next + 1;
    std::string why =
        platform::record::add_records(std::string_view(text).substr(from, end - from), r);
    if (!why.empty()) return copy_out("!" + why);
    from = end;
  }
  return copy_out(platform::record::report_html(r, {std::nullopt, 0, today}));
}
