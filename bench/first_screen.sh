#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# How long KALVO takes to show its first screen: with a class list of thirty
# names (the choice of child), and without one (the sound question, after
# the second of the delay's calibration). Each run starts the program with a
# key script that takes a picture at the first screen; the time is from the
# start until the picture is there (median of RUNS runs, in ms). Headless
# runs in virtual time; the window runs on SDL's dummy drivers, or on
# DISPLAY when it is set.
#   bench/first_screen.sh [BUILD_DIR] [RUNS]
set -eu
build=${1:-build}
runs=${2:-10}
kalvo=$(cd "$build" && pwd)/kalvo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy XDG_STATE_HOME="$work/state"
export XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/config"
[ -n "${DISPLAY:-}" ] || export SDL_VIDEODRIVER=dummy

i=1
while [ "$i" -le 30 ]; do
  if [ "$i" -le 25 ]; then echo "תלמיד $i כיתה א"; else echo "Child $i"; fi
  i=$((i + 1))
done > "$work/class.txt"
echo '<shot first> <Esc>' > "$work/choice.keys"
echo '<shot first> 2 <Esc>' > "$work/sound.keys"

# One run: prints the ms until the picture, then waits for the program.
first_screen() {
  rm -f "$work/first.png"
  start=$(date +%s%N)
  "$kalvo" --shot-dir "$work" "$@" >/dev/null 2>&1 &
  pid=$!
  while [ ! -e "$work/first.png" ]; do sleep 0.001; done
  end=$(date +%s%N)
  wait "$pid" || true
  echo $(((end - start) / 1000000))
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

measure() {
  label=$1
  shift
  n=0
  while [ "$n" -lt "$runs" ]; do
    first_screen "$@"
    n=$((n + 1))
  done | median | sed "s/^/$label: /; s/\$/ ms/"
}

measure "headless, choice of 30 names" --headless --class "$work/class.txt" --keys "$work/choice.keys"
measure "headless, no class list      " --headless --keys "$work/sound.keys"
measure "window, choice of 30 names   " --class "$work/class.txt" --keys "$work/choice.keys"
measure "window, no class list        " --keys "$work/sound.keys"
