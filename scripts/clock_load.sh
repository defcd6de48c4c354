#!/bin/sh
# SPDX-FileCopyrightText: 2027 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the tests that read the clock with the clock moved, and the window's
# real-time tests with every core busy, in a build made by ./check:
#   - the record, report and share tests a year ahead (Debian's faketime);
#   - the same from one second before local midnight in Israel on the night
#     the clocks go forward (2027-03-26 at 02:00), so that the run crosses a
#     midnight before a day of 23 hours;
#   - the window's tests, which play in real time, while stress-ng keeps
#     every core busy.
#   scripts/clock_load.sh [BUILD_DIR]   (default: build-check)
{
set -eu
cd "$(dirname "$0")/.."
build=${1:-build-check}
scripts/deps.sh --tests
jobs=$(nproc)

clocked='Report|Record|AnswerLine|ClassList|AnswerTimes|ChildChoice'
# The share's sender waits for its next try on the monotonic clock
# (std::condition_variable's wait_until on steady_clock, which is
# pthread_cond_clockwait). libfaketime moves CLOCK_MONOTONIC but does not
# wrap that wait, so a deadline reckoned on the moved clock lies as far
# ahead on the real one as the clock was moved: the sender tries again only
# at the end of the run. The share's tests thus run with the wall clock
# moved and the monotonic one real, as on a machine whose date is set wrong.
shared='^Share|/ShareTest\.'
# Runs those tests under faketime ARGS.
moved_clock() {
  faketime "$@" ctest --test-dir "$build" -R "$clocked" -j "$jobs" --output-on-failure
  FAKETIME_DONT_FAKE_MONOTONIC=1 faketime "$@" ctest --test-dir "$build" -R "$shared" -j "$jobs" \
    --output-on-failure
}
echo "== record, report and share tests, the clock a year ahead"
moved_clock -f '+365d'
echo "== record, report and share tests, from 23:59:59 before the clocks go forward in Israel"
(
  export TZ=Asia/Jerusalem
  moved_clock '2027-03-25 23:59:59'
)

echo "== the window's real-time tests with every core busy"
stress-ng --cpu "$jobs" --timeout 1800s --quiet &
load=$!
trap 'kill "$load" 2>/dev/null || true' EXIT
status=0
ctest --test-dir "$build" -R 'Window|Logout|CloseAtAWait|WindowEdges|RecordInAWindow' \
  -j "$jobs" --output-on-failure || status=$?
kill "$load" 2>/dev/null || true
wait "$load" 2>/dev/null || true
exit "$status"
}
