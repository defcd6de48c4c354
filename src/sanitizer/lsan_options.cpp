// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into the sanitized programs only. LeakSanitizer asks for these
// options before it reads LSAN_OPTIONS, so every run of a sanitized build
// (ctest, the test programs run by hand, the soak, a window opened by hand)
// suppresses the system libraries' leaks in the tree's list, and a run's
// standard error holds nothing of them. LSAN_OPTIONS still has the last word.

#include <sanitizer/lsan_interface.h>

extern "C" const char* __lsan_default_options() {
  return "suppressions=\"" KALVO_LSAN_SUPPRESSIONS "\":print_suppressions=0";
}
