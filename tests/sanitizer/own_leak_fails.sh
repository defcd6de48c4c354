#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A leak of our own code fails a sanitized run, suppressions or not: the
# program that loses its own blocks must exit non-zero with LeakSanitizer's
# report naming the function that allocated them.
#   own_leak_fails.sh OWN_LEAK_PROGRAM
set -u
err=$("$1" 2>&1 >/dev/null)
status=$?
printf '%s\n' "$err"
[ "$status" -ne 0 ] || { echo "the run ended with 0 although it lost its own blocks"; exit 1; }
printf '%s\n' "$err" | grep -q 'ERROR: LeakSanitizer: detected memory leaks' ||
  { echo "exit $status, but no leak report"; exit 1; }
printf '%s\n' "$err" | grep -q 'lose_blocks' ||
  { echo "the leak report does not name the function that lost the blocks"; exit 1; }
