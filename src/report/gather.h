// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reads record files a piece at a time and keeps only what the report
// counts: per child, activity, item and day, the answers right, wrong and
// left empty, the seconds of the answers judged (as a histogram), the
// exercises most often wrong and the quick game's best score. Memory grows
// with those, never with the size of the files.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/answer_line.h"
#include "report/answer_times.h"
#include "report/count.h"
#include "report/day_counts.h"
#include "report/interned.h"
#include "report/period.h"
#include "report/words.h"
#include "report/wrong_counts.h"

namespace report {

// An answer typed sooner than this after its question was shown cannot
// have been read (the quick game aside, where speed is the point).
inline constexpr double kQuickSeconds = 0.5;

struct ItemTally {
  DayCounts days;                   // day number -> answers that day
  WrongCounts wrong;                // exercise -> times wrong (not left empty)
  AnswerTimes times;                // the answers right or wrong, not left empty
  long best_score = -1, games = 0;  // the quick game
};

// The activities in the order of the main menu's keys 1 to 9 and 0.
struct ByMenu {
  bool operator()(const std::string& a, const std::string& b) const;
};

struct ActivityTally {
  std::map<std::string, ItemTally, ByLevel> items;  // in the period
  Count period, before;                             // all items, in the period and the one before
  long last_day = -1;  // the day last practised, up to the period's end
};

struct ChildTally {
  std::map<std::string, ActivityTally, ByMenu> activities;
  long last_day = -1;
};

struct Gathered {
  std::map<std::string, ChildTally> children;  // by the name as the record keeps it
  long files = 0, lines = 0, damaged = 0, repeated = 0;
  std::vector<std::string> warnings;  // the files skipped, and why (the name as given)
  // The exercises answered wrong, each once, shared by every level's counts.
  std::shared_ptr<Interned> exercises = std::make_shared<Interned>();
};

// A set of line digests, 8 bytes each: which lines an earlier file held.
// While the lines are all of one file they are only kept, one after
// another (a file's own lines never count as repeated); the table to look
// them up in is made when a second file's lines come.
class LineSet {
 public:
  // Whether the line came in a file before the `file`th (counted from 1 as
  // the files are read, each after the one before); adds it when new.
  bool seen_before(std::string_view line, std::uint64_t file);
  std::size_t bytes() const { return (kept_.capacity() + slots_.size()) * sizeof(std::uint64_t); }

 private:
  void grow();

  std::vector<std::uint64_t> kept_;  // the digests of the lines of the first file
  std::uint64_t first_file_ = 0;     // the file they came in
  std::vector<std::uint64_t> slots_;
  std::size_t used_ = 0;
  std::uint64_t round_ = 0;  // which 254 files the tags are of
};

class Reader {
 public:
  // Only `child`'s answers (as given, unescaped), in `period`; `files`: how
  // many will be read (lines two files share count once).
  Reader(std::optional<std::string> child, Period period, int files);

  void begin(std::string name);
  void feed(std::string_view bytes);
  // Whether it was a record; if not it is counted as skipped, with why.
  bool end();
  // False once the file being read is known to be no record: read no more.
  bool wants_more() const { return state_ != State::kRefused; }
  // Why the file last ended was no record (in English, as the catalogue has it).
  const std::string& why() const { return why_; }

  Gathered& gathered() { return g_; }
  std::size_t line_set_bytes() const;

 private:
  enum class State { kStart, kRecord, kRefused };
  // A child's name as some record spells it (its number that of names_).
  struct Spelling {
    std::string name;             // as the record keeps it: canonical_name()
    bool wanted = true;           // the child asked for, or every child
    ChildTally* tally = nullptr;  // once an answer of it is counted
    LineSet lines;                // the lines of it read (of several files)
  };
  // Where the answers of a run go: a record comes in runs of one child's
  // answers to one activity and level on one day, and an answer of the same
  // run finds them by one comparison (the maps' nodes stay put; the day is
  // the last of the item's days). Each tally is looked up when first needed.
  struct Run {
    std::string key;  // the line's bytes from the child to the level, as they came
    std::uint32_t spelling = 0, activity = 0, item = 0;
    std::uint32_t place = 0;  // the number of the child's spelling and activity
    ActivityTally* activity_tally = nullptr;
    ItemTally* item_tally = nullptr;
  };

  void line(std::string_view text);
  void overlong();
  void answer(std::string_view text);
  // Counts the answer line `text`, read into answer_.
  void count(std::string_view text);
  // The run of the answer's child, activity and level.
  void run_of(std::string_view key, std::string_view child, std::string_view activity,
              std::string_view item);
  ActivityTally& activity_tally();
  ItemTally& item_tally();

  std::optional<std::string> child_;
  Period period_;
  bool dedupe_;
  Gathered g_;
  // The texts of the answers' children, activities and levels, each once.
  Interned names_, activities_, items_;
  std::vector<Spelling> spellings_;  // by the number of the name in names_
  std::vector<bool> quick_game_;     // by the number of the activity
  // A child's spelling and activity: its number, and its tally once needed.
  struct Place {
    std::uint32_t number = 0;  // from 1
    ActivityTally* tally = nullptr;
  };
  ByNumber<Place> places_;             // by spelling and activity
  ByNumber<ItemTally*> item_tallies_;  // by place and level
  std::uint32_t places_made_ = 0;
  // The line being read: kept from line to line, made anew by each.
  platform::record::AnswerView answer_;
  Run run_;
  bool in_run_ = false;
  std::uint64_t file_ = 0;  // the number of the file being read, from 1
  std::string name_, partial_, why_;
  State state_ = State::kStart;
  bool overlong_ = false;
};

}  // namespace report
