#!/bin/sh
# The window backend under ThreadSanitizer: the program thread hands sound
# to the audio device's thread while the title tune plays on the sound card
# and on the speaker, the feedback beeps and a clip is spoken, and the quick
# game polls the keyboard. SDL's dummy drivers, so no display or sound card is needed.
# Any report fails the run.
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
run() {
  name=$1
  keys=$2
  shift 2
  printf '%s\n' "$keys" >"$work/$name.keys"
  # A run that hangs must fail, not block CI; the script's last Escape ends
  # the program at the main menu.
  failed=0
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TSAN_OPTIONS="halt_on_error=1 exitcode=66" \
    timeout 120 build-tsan/kalvo --keys "$work/$name.keys" --trace "$work/$name.trace" \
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
# The tune on the speaker.
run speaker "2 <wait 5000> x <Esc>" /S
# The quick game polling the keyboard; every digit in turn finds the answer,
# which is praised with its beeps.
run quick "2 0 1 0 1 2 3 4 5 6 7 8 9 <wait 3000> <Esc> x <Esc>"
exit $status
