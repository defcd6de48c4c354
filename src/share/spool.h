// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The device's own copy of what goes to the share: one file a day, in the
// record's format, of every answer this device kept that day (every child
// of it), and a note of what the share last took of each day. The lines
// wait here, in order, until the share takes them; the child's record stays
// the record, and nothing in it changes because it was sent.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace share {

struct Day {
  std::string date;   // YYYY-MM-DD
  std::string text;   // the whole file, header included
  bool sent = false;  // the share holds it as it is
  long waiting = 0;   // its lines the share has not taken
};

class Spool {
 public:
  // `folder`: made when missing, the user's alone.
  explicit Spool(std::string folder);

  // Appends the line (newline included) to its day's file; false with why.
  bool add(std::string_view line, std::string& why);

  // Every day, oldest first.
  std::vector<Day> days() const;
  // The share took the day's file as `text`.
  void sent(const std::string& date, const std::string& text);
  // How many lines wait, and when the share last took any (0: never).
  long waiting() const;
  std::time_t last_taken() const;

  // The settings the server last refused (a hash of them; 0: none), kept
  // so that later runs send nothing with them either.
  unsigned long long refused() const;
  void set_refused(unsigned long long settings);

  // This device's name: the one stored, else a short new one, stored.
  // `made` says it was made now.
  std::string device_name(bool& made);

  const std::string& folder() const { return folder_; }

 private:
  struct Mark {
    std::string date;
    std::size_t bytes = 0;
    unsigned long long hash = 0;
  };
  std::vector<Mark> marks() const;
  std::string folder_;
};

// The 64-bit FNV-1a of the bytes, for telling whether a day changed.
unsigned long long text_hash(std::string_view text);

}  // namespace share
