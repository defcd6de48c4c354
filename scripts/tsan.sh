#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The window backend under ThreadSanitizer: the program thread hands sound
# to the audio device's thread while the title tune plays on the sound card
# and on the speaker, the feedback beeps and a clip is spoken, the quick game
# polls the keyboard, and a stop signal ends a run with the tune playing.
# SDL's dummy drivers, so no display or sound card is needed. Any report, or
# an exit code other than 0, fails the run.
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh
generator=""
command -v ninja >/dev/null 2>&1 && generator="-G Ninja"
cmake -S . -B build-tsan $generator -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALVO_TSAN=ON \
  -DKALVO_TESTS=OFF -DKALVO_BENCHMARKS=OFF >/dev/null
cmake --build build-tsan -j6 --target kalvo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
# A run that hangs must fail, not block CI.
limit="timeout 120"
run() {
  name=$1
  keys=$2
  shift 2
  printf '%s\n' "$keys" >"$work/$name.keys"
  failed=0
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TSAN_OPTIONS="halt_on_error=1 exitcode=66" \
    $limit build-tsan/kalvo --keys "$work/$name.keys" --trace "$work/$name.trace" \
    --shot-dir "$work" "$@" 2>"$work/$name.err" || failed=1
  grep -q ThreadSanitizer "$work/$name.err" && failed=1
  if [ $failed -ne 0 ]; then
    status=1
    echo "== $name: failed"
    cat "$work/$name.err"
    return
  fi
  echo "== $name: no report ($(grep -c ' KIT SBFD_NOTE_ON' "$work/$name.trace") FM notes," \
    "$(grep -c ' SOUND ' "$work/$name.trace") tones, $(grep -c ' KIT CTVD_OUTPUT' "$work/$name.trace") clips)"
}
# The tune on the sound card through the title and the menu, then a wrong
# answer: fourteen beeps and the spoken correction.
run card "1 <wait 6000> 3 2 1 <wait 500> 0 <Enter> <wait 4000> <Esc> <Esc> <Esc>"
# The tune through each of the other FM emulators.
for opl in tatsuyuki mame; do
  run "card-$opl" "1 <wait 4000> <Esc>" --opl "$opl"
done
# The tune on the speaker.
run speaker "2 <wait 5000> x <Esc>" /S
# The quick game polling the keyboard; every digit in turn finds the answer,
# which is praised with its beeps.
run quick "2 0 1 0 1 2 3 4 5 6 7 8 9 <wait 3000> <Esc> x <Esc>"
# Stopped by SIGTERM while the tune plays at the main menu: the run ends
# with 0 and the sound is silenced from the program thread.
limit="timeout --preserve-status -k 10 -s TERM 5"
run stopped "1"
exit $status
