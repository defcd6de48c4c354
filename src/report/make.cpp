// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/make.h"

#include <algorithm>

#include "record/answer_line.h"
#include "record/file_name.h"
#include "report/workbook.h"

namespace report {

// Carries a report from its options to its outputs. start() settles the period and makes a fresh
// reader, so it must succeed before records pass through begin(), feed() and end(). Each output is
// then drawn from a View built anew over what the reader has gathered, while records that failed
// wait in skipped_. make() runs the record steps over a list of sources.
bool Report::start(const Options& options, int files, std::string& error) {
  options_ = options;
  skipped_.clear();
  auto period =
      period_of(options.from, options.to, options.days, options.today, error, options.say);
  if (!period) return false;
  period_ = *period;
  reader_ = std::make_unique<Reader>(options.child, period_, files);
  return true;
}

void Report::skip_unreadable(std::string name, std::string why) {
  skipped_.push_back({std::move(name), std::move(why), true});
}

void Report::begin(std::string name) {
  // Copied before the move below, since end() needs the name if the record is skipped.
  name_ = name;
  reader_->begin(std::move(name));
}

void Report::feed(std::string_view bytes) {
  reader_->feed(bytes);
}

bool Report::wants_more() const {
  return reader_->wants_more();
}

bool Report::end() {
  if (reader_->end()) return true;
  // The third field stays false here: the record was opened, but was none.
  skipped_.push_back({name_, reader_->why()});
  return false;
}

long Report::records() const {
  return reader_->gathered().files;
}

View Report::view() const {
  const Gathered& g = reader_->gathered();
  // The marks for no practice count back from the period's end, or today
  // when that comes first; with neither, from the last day recorded.
  long end = period_.last;
  if (auto today = day_number(options_.today)) end = std::min(end, *today);
  // Still the default means an open period and no known today. The latest last_day among the
  // children then serves, or 0 when there are none.
  if (end == Period{}.last) {
    end = 0;
    for (const auto& [child, c] : g.children) end = std::max(end, c.last_day);
  }
  View view{g, period_, end, options_.lang};
  view.class_name = options_.class_name;
  if (auto today = day_number(options_.today)) view.made_day = *today;
  // The list's names as the record keeps them, to meet their records.
  if (!options_.child)
    for (const std::string& name : options_.class_list)
      view.class_list.push_back(platform::record::canonical_name(platform::record::escape(name)));
  return view;
}

std::string Report::output(Format format) const {
  std::string out;
  write(format, [&](std::string_view piece) { out += piece; });
  return out;
}

void Report::write(Format format, const Sink& sink) const {
  const View view = this->view();
  switch (format) {
    case Format::kText:
      return report_text(view, sink);
    case Format::kCsv:
      return report_csv(view, sink);
    case Format::kHtml:
      return report_html(view, sink);
  }
}

bool Report::workbook(std::string& bytes, std::string& error) const {
  return report_xlsx(view(), bytes, error);
}

bool make(const Options& options, std::vector<Source> sources, Report& report,
          const std::function<void(const Skipped&)>& skipped, std::string& error) {
  if (!report.start(options, static_cast<int>(sources.size()), error)) return false;
  // One buffer of 64 KiB, kept off the stack and shared by all calls, so two must not overlap.
  static char buffer[1 << 16];
  for (Source& source : sources) {
    std::string why;
    if (!source.open(why)) {
      report.skip_unreadable(source.name, why);
      skipped(report.skipped().back());
    } else {
      report.begin(source.name);
      // wants_more() is asked before each read, so a record found to be none costs no further
      // reading; end() is called either way and settles whether it is skipped.
      for (std::size_t n; report.wants_more() && (n = source.read(buffer, sizeof buffer)) > 0;)
        report.feed(std::string_view(buffer, n));
      if (!report.end()) skipped(report.skipped().back());
    }
    // Inside the loop, so that one source's functions are destroyed before the next source is
    // opened.
    source = Source{};
  }
  return true;
}

}  // namespace report
