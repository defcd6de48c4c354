// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "launcher/keyscript.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "host/cp862.h"
#include "host/host_file.h"
#include "host/messages.h"
#include "host/printable.h"

namespace platform {
namespace {

// About eleven days: far beyond any real run.
constexpr std::int64_t kMaxMs = 1'000'000'000;
// All the waits of a script together, about 31 years: program time in
// microseconds, and the timer's ticks counted from it, stay far from
// overflowing however the waits are spread.
constexpr std::int64_t kMaxTotalMs = 1000 * kMaxMs;
// Real scripts are a few kilobytes.
constexpr std::size_t kMaxScriptBytes = 1 << 20;
// Leaves room for ".png" within the usual 255-byte file name limit.
constexpr std::size_t kMaxNameLength = 200;

// A bracketed name and the step it becomes: bracket() passes code to ScriptStep::key or
// ScriptStep::extended, as kind says.
struct NamedKey {
  std::string_view name;
  ScriptStep::Kind kind;
  std::uint8_t code;
};

// Names match exactly, case included. Lt, Space, Enter and Tab need entries because in the script
// a bare '<' opens a bracket and bare blanks and line ends are skipped. The extended codes are
// numbered as INPUTSTRE reads them after a zero key: 59 for F1, 75 for Left.
constexpr NamedKey kNamedKeys[] = {
    {"Esc", ScriptStep::Kind::kKey, 27},
    {"Enter", ScriptStep::Kind::kKey, 13},
    {"Tab", ScriptStep::Kind::kKey, 9},
    {"Space", ScriptStep::Kind::kKey, 32},
    {"BS", ScriptStep::Kind::kKey, 8},
    {"lt", ScriptStep::Kind::kKey, '<'},
    {"F1", ScriptStep::Kind::kExtendedKey, 59},
    {"F2", ScriptStep::Kind::kExtendedKey, 60},
    {"F3", ScriptStep::Kind::kExtendedKey, 61},
    {"F4", ScriptStep::Kind::kExtendedKey, 62},
    {"F5", ScriptStep::Kind::kExtendedKey, 63},
    {"F6", ScriptStep::Kind::kExtendedKey, 64},
    {"F7", ScriptStep::Kind::kExtendedKey, 65},
    {"F8", ScriptStep::Kind::kExtendedKey, 66},
    {"F9", ScriptStep::Kind::kExtendedKey, 67},
    {"F10", ScriptStep::Kind::kExtendedKey, 68},
    {"Home", ScriptStep::Kind::kExtendedKey, 71},
    {"Up", ScriptStep::Kind::kExtendedKey, 72},
    {"PgUp", ScriptStep::Kind::kExtendedKey, 73},
    {"Left", ScriptStep::Kind::kExtendedKey, 75},
    {"Right", ScriptStep::Kind::kExtendedKey, 77},
    {"End", ScriptStep::Kind::kExtendedKey, 79},
    {"Down", ScriptStep::Kind::kExtendedKey, 80},
    {"PgDn", ScriptStep::Kind::kExtendedKey, 81},
    {"Ins", ScriptStep::Kind::kExtendedKey, 82},
    {"Del", ScriptStep::Kind::kExtendedKey, 83},
};

// The newline is left out: run() tests for it separately, and bracket() never lets one reach
// split().
bool is_blank(char32_t c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Digits only, so a sign or a unit is refused. Ten digits, the length of kMaxMs, cannot overflow
// 64 bits; leading zeros count towards the ten.
std::optional<std::int64_t> parse_ms(std::string_view word) {
  if (word.empty() || word.size() > 10) return std::nullopt;
  std::int64_t value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // The length test alone lets 9999999999 through.
  if (value > kMaxMs) return std::nullopt;
  return value;
}

// One pass over the text, one run() per object, since the position and the wait totals are not
// reset. Waits make no step of their own as they are read; they collect in pending_ms_ until add()
// hands them to the next step. The text, steps and error must outlive the parser.
class Parser {
 public:
  Parser(std::string_view text, std::vector<ScriptStep>& steps, ParseError& error)
      : text_(text), steps_(steps), error_(error) {}

  bool run() {
    steps_.clear();
    // Skipped without next(), so the first visible character is still column 1.
    if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;  // editors on some systems add a BOM
    while (pos_ < text_.size()) {
      if (text_[pos_] == '<') {
        if (!bracket()) return false;
        continue;
      }
      // Taken before next() moves on, so that an error points at the character itself and can
      // quote its bytes.
      int column = column_;
      std::size_t at = pos_;
      std::optional<char32_t> c = next();
      if (!c) return fail(column, _("invalid UTF-8"));
      if (*c == '\n' || is_blank(*c)) continue;
      // Printable ASCII is its own code. Controls and 0x7F stay at -1 and are refused below, as is
      // a character for which the CP862 lookup gives a negative result.
      int code = *c >= 0x20 && *c < 0x7F ? static_cast<int>(*c) : -1;
      if (*c >= 0x80) code = cp862::to_byte(*c);
      if (code < 0) return fail(column, unsupported(*c, text_.substr(at, pos_ - at)));
      add(ScriptStep::key(static_cast<std::uint8_t>(code)));
    }
    // A wait at the very end has no later step to carry it, so it gets one: "a<wait 500>" gives
    // the key with no wait, then a wait step of 500 ms.
    if (wait_seen_) add(ScriptStep::wait(0));
    return true;
  }

 private:
  // Decodes the character at pos_ and moves past it, keeping line and column.
  std::optional<char32_t> next() {
    // On bad bytes pos_, line_ and column_ all stay where they were. Columns count code points, so
    // a two-byte Hebrew letter advances column_ by one.
    std::optional<char32_t> c = decode_utf8(text_, pos_);
    if (!c) return c;
    if (*c == '\n') {
      ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
    return c;
  }

  // Entered with pos_ on the '<'; on success pos_ is just past the '>'.
  bool bracket() {
    const int column = column_;
    // Stopping at a newline keeps a forgotten '>' an error of its own line instead of pairing it
    // with a bracket further down.
    std::size_t close = text_.find_first_of(">\n", pos_);
    if (close == std::string_view::npos || text_[close] != '>') {
      return fail(column, _("unterminated '<' (write <lt> for the key '<')"));
    }
    std::string_view inside = text_.substr(pos_ + 1, close - pos_ - 1);
    // Stepping through next() rather than jumping to close checks the UTF-8 inside and keeps
    // column_ right. No newline lies in between, so line_ still goes with the column saved above.
    while (pos_ <= close) {
      int at = column_;
      if (!next()) return fail(at, _("invalid UTF-8"));
    }
    std::vector<std::string_view> words = split(inside);
    std::string shown = std::string("<").append(inside).append(">");
    if (words.empty()) return fail(column, _("empty <>"));
    std::string_view head = words[0];
    auto arguments = [&](std::size_t n) { return words.size() == n + 1; };

    if (head == "wait") {
      if (!arguments(1))
        return fail(column, message(_("expected <wait MS>, got %s"), shown.c_str()));
      std::optional<std::int64_t> ms = parse_ms(words[1]);
      if (!ms) return fail(column, bad_number(words[1]));
      // Each wait is at most kMaxMs and the sum is checked every time, so it cannot overflow. The
      // MS of a snap is not counted here.
      total_ms_ += *ms;
      if (total_ms_ > kMaxTotalMs)
        return fail(column, message(_("the waits add up to more than %lld ms"),
                                    static_cast<long long>(kMaxTotalMs)));
      // Waits in a row add up: "<wait 200><wait 300>x" types x after 500 ms.
      pending_ms_ += *ms;
      wait_seen_ = true;
      return true;
    }
    if (head == "shot") {
      if (!arguments(1))
        return fail(column, message(_("expected <shot NAME>, got %s"), shown.c_str()));
      if (!valid_shot_name(words[1])) return fail(column, bad_name(words[1]));
      add(ScriptStep::shot(std::string(words[1])));
      return true;
    }
    if (head == "snap") {
      if (!arguments(2))
        return fail(column, message(_("expected <snap MS NAME>, got %s"), shown.c_str()));
      std::optional<std::int64_t> ms = parse_ms(words[1]);
      if (!ms) return fail(column, bad_number(words[1]));
      if (!valid_shot_name(words[2])) return fail(column, bad_name(words[2]));
      // The snap's own MS goes into the step; add() sets wait_ms separately from the waits before
      // it.
      add(ScriptStep::snap(*ms, std::string(words[2])));
      return true;
    }
    for (const NamedKey& key : kNamedKeys) {
      if (head != key.name) continue;
      if (!arguments(0))
        return fail(column, message(_("<%s> takes nothing more"), std::string(head).c_str()));
      add(key.kind == ScriptStep::Kind::kKey ? ScriptStep::key(key.code)
                                             : ScriptStep::extended(key.code));
      return true;
    }
    return fail(column, message(_("unknown key or command %s"), shown.c_str()));
  }

  // The views point into the script's text. Blanks at either end or in a row give no empty words,
  // and "< >" gives an empty list.
  static std::vector<std::string_view> split(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
      while (i < s.size() && is_blank(static_cast<unsigned char>(s[i]))) ++i;
      std::size_t start = i;
      while (i < s.size() && !is_blank(static_cast<unsigned char>(s[i]))) ++i;
      if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
  }

  static std::string unsupported(char32_t c, std::string_view bytes) {
    char code[16];
    // At least four digits, as in U+0007; the longest, U+10FFFF, takes nine bytes with its
    // terminator.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    // Controls are named by number alone, because printing them would show nothing readable.
    if (c < 0xA0) return message(_("character %s is not a key"), code);
    return message(_("character %s '%s' is not a key"), code, std::string(bytes).c_str());
  }

  static std::string bad_number(std::string_view word) {
    return message(_("bad number '%s' (milliseconds, 0..%lld)"), std::string(word).c_str(),
                   static_cast<long long>(kMaxMs));
  }

  static std::string bad_name(std::string_view word) {
    return message(_("bad picture name '%s' (letters, digits, '-', '_', '.'; no '..')"),
                   std::string(word).c_str());
  }

  // Every step is stored through here, which overwrites its wait_ms and clears the pending wait so
  // that it is spent once.
  void add(ScriptStep step) {
    step.wait_ms = pending_ms_;
    pending_ms_ = 0;
    wait_seen_ = false;
    steps_.push_back(std::move(step));
  }

  // Drops the steps read so far, so a caller never gets half a script, and returns false for
  // callers to pass on.
  bool fail(int column, std::string why) {
    error_ = ParseError{.line = line_, .column = column, .message = std::move(why)};
    steps_.clear();
    return false;
  }

  std::string_view text_;
  std::vector<ScriptStep>& steps_;
  ParseError& error_;
  // A byte offset, while line_ and column_ give the same place counted from 1.
  std::size_t pos_{0};
  int line_{1};
  int column_{1};
  std::int64_t pending_ms_{0};
  std::int64_t total_ms_{0};
  // Kept apart from pending_ms_ so that a closing <wait 0> still makes a step.
  bool wait_seen_{false};
};

}  // namespace

// No slash is allowed, so a name cannot contain a folder: "a.b" passes, "a/b" and "a..b" do not.
bool valid_shot_name(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

namespace {

// Reads a regular file only (a FIFO or a device may never end, or never
// begin), and at most kMaxScriptBytes of it: a huge file handed over by
// mistake is refused, not read until memory runs out.
bool read_capped(const std::string& path, std::string& text, std::string& error) {
  auto cannot = [&](const std::string& why) {
    error = message(_("%s: cannot read: %s"), path.c_str(), why.c_str());
    return false;
  };
  std::string why;
  HostFile f = open_for_reading(path, why);
  if (!f) return cannot(why);
  char chunk[4096];
  while (std::size_t n = std::fread(chunk, 1, sizeof chunk, f.get())) {
    // Tested before the append, so text never exceeds the cap; a file of exactly kMaxScriptBytes
    // is accepted.
    if (text.size() + n > kMaxScriptBytes) {
      error = message(_("%s: longer than %zu bytes"), path.c_str(), kMaxScriptBytes);
      return false;
    }
    text.append(chunk, n);
  }
  // fread returns 0 at the end and on an error alike; only ferror tells them apart.
  if (std::ferror(f.get())) return cannot(std::strerror(errno));
  return true;
}

}  // namespace

bool parse_key_script(std::string_view text, std::vector<ScriptStep>& steps, ParseError& error) {
  return Parser(text, steps, error).run();
}

// If the file cannot be read, steps keeps its old contents; a parse error leaves it empty.
bool load_key_script(const std::string& path, std::vector<ScriptStep>& steps, std::string& error) {
  std::string text;
  if (!read_capped(path, text, error)) return false;
  ParseError fault;
  if (parse_key_script(text, steps, fault)) return true;
  // FILE:LINE:COLUMN: as compilers write it, which editors jump to.
  error = message("%s:%d:%d: %s", path.c_str(), fault.line, fault.column, fault.message.c_str());
  return false;
}

}  // namespace platform
