// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The share in a run of the program: set by --share URL or the share file
// (a window run), or by --share alone (a headless run, whose spool lies
// beside its --record file); each answer the record keeps goes to it too.
#pragma once

#include <string>
#include <vector>

namespace share {

// What the command line says of the share.
struct RunShare {
  bool headless = false, no_record = false;
  std::string share;   // --share URL
  std::string record;  // --record FILE
};

#ifdef __EMSCRIPTEN__
// In a browser page the page itself sends and reads the share (web/share_*.js).
inline bool start_sharing(const RunShare&, std::string&) {
  return true;
}
inline void stop_sharing() {}
inline bool report_sources(const std::vector<std::string>& operands,
                           std::vector<std::string>& files) {
  files = operands;
  return true;
}
#else
// Before the program starts: false, with why, when the share is set but
// unfit (the run is refused); true when it is set and started, or not set.
bool start_sharing(const RunShare& o, std::string& why);
// At the end of the run: one last try, of a few seconds, to send what waits.
void stop_sharing();

// The report's operands as files to read: a class folder's address is
// looked at (its files kept in the cache), a folder gives every record
// under it, a file is itself. Messages go to standard error; false when
// an address could not be read at all and nothing of it is kept.
bool report_sources(const std::vector<std::string>& operands, std::vector<std::string>& files);
#endif

}  // namespace share
