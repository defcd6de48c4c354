// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "share/share_run.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "host/messages.h"
#include "host/printable.h"
#include "record/recorder.h"
#include "share/class_folder.h"
#include "share/sender.h"

namespace share {

using platform::_;
using platform::message;
using platform::printable;

namespace {

// Null means this run shares nothing. start_sharing fills it and hooks it to the record, each kept
// answer then passes through the hook to it, and stop_sharing unhooks and destroys it in that
// order.
std::unique_ptr<Sender> g_sender;

// The end of a run waits this long at most for the last send.
constexpr long kLastTrySeconds = 10;

}  // namespace

bool start_sharing(const RunShare& o, std::string& why) {
  if (o.no_record) return true;  // nothing is kept, so nothing is sent
  // A headless run sends only when told to, so that runs stay alike.
  if (o.headless && o.share.empty()) return true;
  auto settings = settings_for(o.share, why);
  // No settings with an empty why means that no share is set, so the run goes on; with a why, the
  // run is refused.
  if (!settings) return why.empty();
  std::string spool;
  if (o.headless) {
    if (o.record.empty()) return why = _("--share needs --record FILE in a headless run"), false;
    spool = o.record + ".share";
  } else {
    spool = platform::record::state_folder() + "/share";
  }
  g_sender = std::make_unique<Sender>(*settings, spool);
  // The hook uses g_sender without a null check, so the sender must exist before it is set and
  // until it is cleared.
  platform::record::on_answer_kept([](std::string_view line) { g_sender->answer(line); });
  return true;
}

void stop_sharing() {
  if (!g_sender) return;
  platform::record::on_answer_kept(nullptr);
  g_sender->stop(kLastTrySeconds);
  g_sender.reset();
}

// Operands are tried as an address, then as a folder; whatever is left, a missing path included,
// goes on unchanged. A failing operand only turns the result false: the later ones are still
// gathered, in the order given.
bool report_sources(const std::vector<std::string>& operands, std::vector<std::string>& files) {
  bool ok = true;
  for (const std::string& operand : operands) {
    struct stat st {};
    if (looks_like_address(operand)) {
      std::string why;
      auto settings = settings_to_read(operand, why);
      if (!settings) {
        std::fprintf(stderr, "kalvo: --report %s\n", why.c_str());
        ok = false;
        continue;
      }
      Look look;
      if (!look_at_class(*settings, look, why)) {
        std::fprintf(stderr, _("kalvo: the share %s cannot be read: %s\n"),
                     printable(settings->address.folder).c_str(), why.c_str());
        ok = false;
        continue;
      }
      // A warning alone leaves the result true, and the files that came with it are still used.
      if (!look.warning.empty()) std::fprintf(stderr, "kalvo: %s\n", look.warning.c_str());
      files.insert(files.end(), look.files.begin(), look.files.end());
    } else if (stat(operand.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      std::vector<std::string> under = records_under(operand);
      if (under.empty()) {
        std::fprintf(stderr, _("kalvo: %s: no record (*.tsv) in this folder\n"),
                     printable(operand).c_str());
        ok = false;
      }
      files.insert(files.end(), under.begin(), under.end());
    } else {
      files.push_back(operand);
    }
  }
  return ok;
}

}  // namespace share
