// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where this executable looks for its data files, after --data and the
// current directory. Built once for each executable: the program in the
// build tree finds the source tree it was built from; the installed program
// looks beside itself (so that a moved prefix still works) and at the prefix
// it was configured for, and holds no path of any build tree. The same for
// the message catalogues.
#include "launcher/data_places.h"

std::vector<platform::DataPlace> platform::data_places() {
#if defined(KALVO_SOURCE_DATA_DIR)
  return {{KALVO_SOURCE_DATA_DIR, false}};
#elif defined(KALVO_DATA_BESIDE_EXE) && defined(KALVO_PREFIX_DATA_DIR)
  return {{KALVO_DATA_BESIDE_EXE, true}, {KALVO_PREFIX_DATA_DIR, false}};
#else
  return {};  // the page: its data is preloaded into the current directory
#endif
}

std::vector<platform::DataPlace> platform::locale_places() {
#if defined(KALVO_SOURCE_LOCALE_DIR)
  return {{KALVO_SOURCE_LOCALE_DIR, false}};
#elif defined(KALVO_LOCALE_BESIDE_EXE) && defined(KALVO_PREFIX_LOCALE_DIR)
  return {{KALVO_LOCALE_BESIDE_EXE, true}, {KALVO_PREFIX_LOCALE_DIR, false}};
#else
  return {};
#endif
}
