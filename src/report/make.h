// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One report, made by one set of rules for every face that asks for it:
// `kalvo --report` reads its files through make(); the page's module hands
// its records to a Report a piece at a time, as they come from JavaScript.
// The period, the records skipped, the day the marks count back from and
// the outputs are settled here, and nowhere else.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/gather.h"
#include "report/period.h"
#include "report/report.h"
#include "report/words.h"

namespace report {

enum class Format { kText, kHtml, kCsv };

struct Options {
  std::optional<std::string> child;  // one child's answers (the name as given); else all
  int days = 0;                      // the last days up to `to` or today; 0: not so
  std::string from, to;              // YYYY-MM-DD, each day kept; empty: open
  std::string today;                 // YYYY-MM-DD, the day of the report; empty: not known
  Lang lang = Lang::kEnglish;
  // The class list's names (as the list gives them): the overview's rows in
  // its order, every child on it, practised or not; those with records who
  // are not on it after them. Set aside for one child's report.
  std::vector<std::string> class_list;
  std::string class_name;  // the class's name, for the report's header
  // The words of what start() says is wrong with the period, for its English.
  Say say = [](std::string_view english) { return english; };
};

// A record that was not read, and why (in English, as the catalogue has it).
struct Skipped {
  std::string name, why;
  bool unreadable = false;  // it could not be opened at all
};

class Report {
 public:
  // Starts a report of `files` records: false with `error` (in English, as
  // the catalogue has it) when the options name no period.
  bool start(const Options& options, int files, std::string& error);

  // One more name of the class list, after those of the options, for a face
  // that hands the names over one at a time.
  void add_to_class_list(std::string name) { options_.class_list.push_back(std::move(name)); }
  void set_class_name(std::string name) { options_.class_name = std::move(name); }

  // A record that cannot be opened.
  void skip_unreadable(std::string name, std::string why);
  // A record's bytes, a piece at a time, between begin() and end().
  void begin(std::string name);
  void feed(std::string_view bytes);
  // False once the record is known to be none: read no more of it.
  bool wants_more() const;
  // Whether it was a record; if not, it is skipped.
  bool end();

  // The records skipped, in the order they came, and how many were read.
  const std::vector<Skipped>& skipped() const { return skipped_; }
  long records() const;

  // The report, once every record is in: whole, or to `sink` as it is made
  // (the page a piece at a time).
  std::string output(Format format) const;
  void write(Format format, const Sink& sink) const;
  // Its overview as an .xlsx workbook: false with `error` (in English) when
  // it cannot be made.
  bool workbook(std::string& bytes, std::string& error) const;

 private:
  View view() const;

  Options options_;
  Period period_;
  std::unique_ptr<Reader> reader_;
  std::vector<Skipped> skipped_;
  std::string name_;
};

// A record to read through make().
struct Source {
  std::string name;
  // Opens it: false with `error` (to show as it is) when it cannot be read.
  std::function<bool(std::string& error)> open;
  // Its next bytes into `buffer`: how many, 0 at its end.
  std::function<std::size_t(char* buffer, std::size_t size)> read;
};

// Reads every source into `report`, started with `options`, and tells
// `skipped` of each record skipped as it is. Each source is let go (and
// what it holds open with it) once it is read. False with `error` when the
// options name no period (nothing is read).
bool make(const Options& options, std::vector<Source> sources, Report& report,
          const std::function<void(const Skipped&)>& skipped, std::string& error);

}  // namespace report
