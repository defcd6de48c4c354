// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/gather.h"

#include <cstdlib>

#include "record/answer_line.h"
#include "record/file_name.h"
#include "report/words.h"

namespace report {
namespace {

using platform::record::kColumnsLine;
using platform::record::kFormatLine;
using platform::record::kFormatPrefix;

// No answer line is anywhere near this long: a longer one is damaged.
constexpr std::size_t kLongestLine = 1 << 16;

std::uint64_t digest(std::string_view text) {
  std::uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a, then a finalising mix
  for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  return h ^ (h >> 33);
}

}  // namespace

bool ByMenu::operator()(const std::string& a, const std::string& b) const {
  auto ra = activity_rank(a), rb = activity_rank(b);
  return ra != rb ? ra < rb : a < b;
}

// Each slot: 56 bits of the line's digest and, in the low byte, a tag:
// the current file's number when the line first came in it, so that a line
// that one file holds twice (the same exercise answered alike twice in one
// second) counts twice, and a line of an earlier file counts once. The
// files are numbered 2 to 255 in turn; before a number comes round again
// every tag is made 1 (an earlier file's), so that however many files are
// read no earlier file's line is taken for the current file's.
void LineSet::next_file() {
  if (++file_ <= 0xFF) return;
  for (std::uint64_t& s : slots_)
    if (s != 0) s = (s & ~0xFFull) | 1;
  file_ = 2;
}

bool LineSet::seen_before(std::string_view line) {
  if (4 * (used_ + 1) > 3 * slots_.size()) {
    std::vector<std::uint64_t> old(slots_.size() < 1024 ? 1024 : 2 * slots_.size());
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
  const std::size_t mask = slots_.size() - 1;
  const std::uint64_t key = digest(line) & ~0xFFull;
  for (std::size_t i = (key >> 8) & mask;; i = (i + 1) & mask) {
    if (slots_[i] == 0) {
      slots_[i] = key | file_;
      ++used_;
      return false;
    }
    if ((slots_[i] & ~0xFFull) == key) return (slots_[i] & 0xFF) != file_;
  }
}

// A child is one however the name was typed: by the name as the record
// keeps it. Names are few, so each is made canonical once.
const std::string& Reader::name_of(std::string_view child) {
  if (last_.name == nullptr || child != last_.typed_child) {
    auto [it, added] = names_.try_emplace(std::string(child));
    if (added) it->second = platform::record::canonical_name(it->first);
    last_.typed_child = child;
    last_.name = &it->second;
  }
  return *last_.name;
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
  lines_.next_file();
}

void Reader::feed(std::string_view bytes) {
  while (!bytes.empty() && state_ != State::kRefused) {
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

ActivityTally& Reader::activity_of(std::string_view child, std::string_view activity) {
  if (last_.activity_tally == nullptr || child != last_.child || activity != last_.activity) {
    last_.child_tally = &g_.children[std::string(child)];
    last_.activity_tally = &last_.child_tally->activities[std::string(activity)];
    last_.child = child;
    last_.activity = activity;
    last_.item_tally = nullptr;
  }
  return *last_.activity_tally;
}

ItemTally& Reader::item_of(ActivityTally& act, std::string_view item) {
  if (last_.item_tally == nullptr || item != last_.item) {
    last_.item_tally = &act.items[std::string(item)];
    last_.item = item;
  }
  return *last_.item_tally;
}

void Reader::answer(std::string_view text) {
  auto a = platform::record::parse_line_in_place(text);
  if (!a) {
    ++g_.damaged;
    return;
  }
  if (dedupe_ && lines_.seen_before(text)) {
    ++g_.repeated;
    return;
  }
  // The line that marks the way out answers nothing.
  if (a->result != "left") ++g_.lines;
  const std::string& name = name_of(a->child);
  if (child_ && name != *child_) return;
  const long day = a->day;
  if (day > period_.last) return;
  ActivityTally& act = activity_of(name, a->activity);
  ChildTally& c = *last_.child_tally;
  c.last_day = std::max(c.last_day, day);
  act.last_day = std::max(act.last_day, day);
  const bool score = a->result == "score";
  // A line of its own says that the empty answer before it ended the activity.
  if (a->result == "left") {
    if (period_.before(day)) act.before.leave();
    if (!period_.holds(day)) return;
    act.period.leave();
    item_of(act, a->item).days.leave(day);
    return;
  }
  Count one;
  if (!score) {
    const bool quick =
        !a->typed.empty() && a->seconds < kQuickSeconds && a->activity != "quick-game";
    (quick                  ? one.quick
     : a->result == "right" ? one.right
     : a->typed.empty()     ? one.empty
                            : one.wrong) = 1;
  }
  if (period_.before(day)) act.before.add(one);
  if (!period_.holds(day)) return;
  act.period.add(one);
  ItemTally& item = item_of(act, a->item);
  if (score) {
    ++item.games;
    item.best_score =
        std::max(item.best_score, std::strtol(std::string(a->typed).c_str(), nullptr, 10));
    return;
  }
  item.days.add(day, one);
  if (one.answers() == 0) return;
  // The time of a wrong answer counts as much as a right one's: a child who
  // answers at once and wrong is as much to be seen as one who is slow.
  item.times.add(a->seconds);
  if (one.wrong) item.wrong.add(a->exercise);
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
