// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/record_choice.h"

#include "record/recorder.h"

namespace platform::record {

void choose_record(const RecordChoice& o) {
  std::string child = o.child.value_or(login_name());
  if (o.no_record)
    keep_nothing();
  else if (!o.file.empty())
    keep_in_file(child, o.file, o.headless);
  else if (o.headless)
    keep_nothing();  // tests and replays stay as they are
  else
    keep_by_default(child);
}

}  // namespace platform::record
