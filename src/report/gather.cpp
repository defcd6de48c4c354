// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/gather.h"

#include <cctype>
#include <charconv>
#include <climits>

#include "record/answer_line.h"
#include "record/file_name.h"
#include "report/hash.h"
#include "report/words.h"

namespace report {
namespace {

using platform::record::kColumnsLine;
using platform::record::kFormatLine;
using platform::record::kFormatPrefix;

// No answer line is anywhere near this long: a longer one is damaged.
constexpr std::size_t kLongestLine = 1 << 16;

}  // namespace

bool ByMenu::operator()(const std::string& a, const std::string& b) const {
  auto ra = activity_rank(a), rb = activity_rank(b);
  return ra != rb ? ra < rb : a < b;
}

// Each slot: 56 bits of the line's digest and, in the low byte, a tag:
// the number of the file the line first came in (2 to 255, the file's
// number in its round of 254), so that a line that one file holds twice
// (the same exercise answered alike twice in one second) counts twice, and
// a line of an earlier file counts once. When a file of a later round
// comes, every tag is made 1 (an earlier file's), so that however many
// files are read no earlier file's line is taken for the current file's.
void LineSet::grow() {
  std::vector<std::uint64_t> old(slots_.size() < 16 ? 16 : 2 * slots_.size());
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (std::uint64_t s : old)
    if (s != 0)
      for (std::size_t i = (s >> 8) & mask;; i = (i + 1) & mask)
        if (slots_[i] == 0) {
          slots_[i] = s;
          break;
        }
}

bool LineSet::seen_before(std::string_view line, std::uint64_t file) {
  const std::uint64_t key = hash_bytes(line) & ~0xFFull;
  if (slots_.empty()) {
    if (kept_.empty() || file == first_file_) {
      kept_.push_back(key);
      first_file_ = file;
      return false;
    }
    // A second file: the first one's lines go into the table, as an earlier file's.
    for (std::uint64_t k : kept_) {
      if (4 * (used_ + 1) > 3 * slots_.size()) grow();
      const std::size_t mask = slots_.size() - 1;
      for (std::size_t i = (k >> 8) & mask;; i = (i + 1) & mask) {
        if (slots_[i] == 0) {
          slots_[i] = k | 1;
          ++used_;
          break;
        }
        if ((slots_[i] & ~0xFFull) == k) break;
      }
    }
    std::vector<std::uint64_t>().swap(kept_);
  }
  if (file / 254 != round_) {
    for (std::uint64_t& s : slots_)
      if (s != 0) s = (s & ~0xFFull) | 1;
    round_ = file / 254;
  }
  const std::uint64_t tag = 2 + file % 254;
  if (4 * (used_ + 1) > 3 * slots_.size()) grow();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = (key >> 8) & mask;; i = (i + 1) & mask) {
    if (slots_[i] == 0) {
      slots_[i] = key | tag;
      ++used_;
      return false;
    }
    if ((slots_[i] & ~0xFFull) == key) return (slots_[i] & 0xFF) != tag;
  }
}

Reader::Reader(std::optional<std::string> child, Period period, int files)
    : child_(child
                 ? std::optional(platform::record::escape(platform::record::canonical_name(*child)))
                 : std::nullopt),
      period_(period),
      dedupe_(files > 1) {}

void Reader::begin(std::string name) {
  name_ = std::move(name);
  partial_.clear();
  why_.clear();
  state_ = State::kStart;
  overlong_ = false;
  ++file_;
}

std::size_t Reader::line_set_bytes() const {
  std::size_t n = 0;
  for (const Spelling& s : spellings_) n += s.lines.bytes();
  return n;
}

void Reader::feed(std::string_view bytes) {
  while (!bytes.empty() && state_ != State::kRefused) {
    // An answer line, whole in this piece, read in the pass that finds its end.
    std::size_t size;
    if (state_ == State::kRecord && partial_.empty() && !overlong_ &&
        platform::record::parse_next_line(bytes, answer_, size) && size <= kLongestLine) {
      count(bytes.substr(0, size));
      bytes.remove_prefix(size + 1);
      continue;
    }
    auto nl = bytes.find('\n');
    std::string_view piece = bytes.substr(0, nl);
    bytes = nl == std::string_view::npos ? std::string_view() : bytes.substr(nl + 1);
    if (partial_.empty() && !overlong_ && nl != std::string_view::npos &&
        piece.size() <= kLongestLine) {
      line(piece);  // a whole line in this piece: read where it lies
      continue;
    }
    if (partial_.size() + piece.size() > kLongestLine) {
      overlong_ = true;
      partial_.clear();
    } else if (!overlong_) {
      partial_.append(piece);
    }
    if (nl == std::string_view::npos) return;
    if (overlong_)
      overlong();
    else
      line(partial_);
    partial_.clear();
    overlong_ = false;
  }
}

// A line longer than any answer's: damaged, or, first, no header at all.
void Reader::overlong() {
  if (state_ == State::kRecord) {
    ++g_.damaged;
  } else if (state_ == State::kStart) {
    state_ = State::kRefused;
    why_ = N_("not a KALVO record of answers");
  }
}

void Reader::line(std::string_view text) {
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);  // saved on Windows
  if (state_ == State::kStart) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark
    if (text.empty()) return;  // nothing yet: an empty file is an empty record
    if (text == kFormatLine) {
      state_ = State::kRecord;
    } else {
      state_ = State::kRefused;
      why_ = text.starts_with(kFormatPrefix)
                 ? N_("a record in a newer format than this KALVO reads")
                 : N_("not a KALVO record of answers");
    }
    return;
  }
  // Records joined one after another bring their header along.
  if (text.empty() || text == kColumnsLine || text == kFormatLine) return;
  answer(text);
}

// A child is one however the name was typed: by the name as the record
// keeps it, made canonical once for each spelling.
void Reader::run_of(std::string_view key, std::string_view child, std::string_view activity,
                    std::string_view item) {
  run_.key = key;
  run_.spelling = names_.id(child);
  if (run_.spelling == spellings_.size()) {
    Spelling& s = spellings_.emplace_back();
    s.name = platform::record::canonical_name(child);
    s.wanted = !child_ || s.name == *child_;
  }
  run_.activity = activities_.id(activity);
  if (run_.activity == quick_game_.size()) quick_game_.push_back(activity == "quick-game");
  run_.item = items_.id(item);
  Place& place = places_[std::uint64_t{run_.spelling} << 32 | run_.activity];
  if (place.number == 0) place.number = ++places_made_;
  run_.place = place.number;
  run_.activity_tally = place.tally;
  run_.item_tally = nullptr;
  in_run_ = true;
}

ActivityTally& Reader::activity_tally() {
  if (run_.activity_tally == nullptr) {
    Spelling& s = spellings_[run_.spelling];
    if (s.tally == nullptr) s.tally = &g_.children[s.name];
    run_.activity_tally = &s.tally->activities[std::string(activities_.text(run_.activity))];
    places_[std::uint64_t{run_.spelling} << 32 | run_.activity].tally = run_.activity_tally;
  }
  return *run_.activity_tally;
}

ItemTally& Reader::item_tally() {
  if (run_.item_tally == nullptr) {
    ItemTally*& t = item_tallies_[std::uint64_t{run_.place} << 32 | run_.item];
    if (t == nullptr) {
      t = &activity_tally().items[std::string(items_.text(run_.item))];
      t->wrong.keep_in(g_.exercises);
    }
    run_.item_tally = t;
  }
  return *run_.item_tally;
}

namespace {

// The score as strtol() reads it: blanks skipped, a sign, the digits that
// follow (none: 0), and a number too big for a long made the biggest.
long score_of(std::string_view typed) {
  while (!typed.empty() && std::isspace(static_cast<unsigned char>(typed.front())))
    typed.remove_prefix(1);
  const bool minus = !typed.empty() && typed.front() == '-';
  if (!typed.empty() && (typed.front() == '-' || typed.front() == '+')) typed.remove_prefix(1);
  unsigned long n = 0;
  if (std::from_chars(typed.data(), typed.data() + typed.size(), n).ec ==
      std::errc::result_out_of_range)
    n = ULONG_MAX;
  constexpr auto most = static_cast<unsigned long>(LONG_MAX);
  if (!minus) return n > most ? LONG_MAX : static_cast<long>(n);
  return n > most ? LONG_MIN : -static_cast<long>(n);
}

}  // namespace

void Reader::answer(std::string_view text) {
  if (!platform::record::parse_line_in_place(text, answer_)) {
    ++g_.damaged;
    return;
  }
  count(text);
}

void Reader::count(std::string_view text) {
  using platform::record::Result;
  const platform::record::AnswerView& a = answer_;
  // The child's, activity's and level's fields lie one after another.
  const std::string_view key(
      a.child.data(), static_cast<std::size_t>(a.item.data() + a.item.size() - a.child.data()));
  if (!in_run_ || !same_bytes(key, run_.key)) run_of(key, a.child, a.activity, a.item);
  Spelling& who = spellings_[run_.spelling];
  if (dedupe_ && who.lines.seen_before(text, file_)) {
    ++g_.repeated;
    return;
  }
  // The line that marks the way out answers nothing.
  if (a.kind != Result::kLeft) ++g_.lines;
  if (!who.wanted) return;
  const long day = a.day;
  if (day > period_.last) return;
  ActivityTally& act = activity_tally();
  ChildTally& c = *who.tally;
  c.last_day = std::max(c.last_day, day);
  act.last_day = std::max(act.last_day, day);
  // A line of its own says that the empty answer before it ended the activity.
  if (a.kind == Result::kLeft) {
    if (period_.before(day)) act.before.leave();
    if (!period_.holds(day)) return;
    act.period.leave();
    item_tally().days.leave(day);
    return;
  }
  const bool score = a.kind == Result::kScore;
  Count one;
  if (!score) {
    const bool quick = !a.typed.empty() && a.seconds < kQuickSeconds && !quick_game_[run_.activity];
    (quick                      ? one.quick
     : a.kind == Result::kRight ? one.right
     : a.typed.empty()          ? one.empty
                                : one.wrong) = 1;
  }
  if (period_.before(day)) act.before.add(one);
  if (!period_.holds(day)) return;
  act.period.add(one);
  ItemTally& item = item_tally();
  if (score) {
    ++item.games;
    item.best_score = std::max(item.best_score, score_of(a.typed));
    return;
  }
  item.days.add(day, one);
  if (one.answers() == 0) return;
  // The time of a wrong answer counts as much as a right one's: a child who
  // answers at once and wrong is as much to be seen as one who is slow.
  item.times.add(a.seconds);
  if (one.wrong) item.wrong.add(a.exercise);
}

bool Reader::end() {
  // The last line, without its newline (a file saved so, or cut short).
  if (overlong_)
    overlong();
  else if (!partial_.empty() && state_ != State::kRefused)
    line(partial_);
  partial_.clear();
  if (state_ == State::kRefused) {
    g_.warnings.push_back(name_ + ": " + why_);
    return false;
  }
  ++g_.files;  // an empty file is an empty record
  return true;
}

}  // namespace report
