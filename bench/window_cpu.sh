#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU and memory of KALVO in a window, waiting at a screen that a key script
# leads to. Starts the program under Xvfb (package xvfb), lets it settle, then
# samples /proc for SECONDS seconds: the whole process, and apart from it the
# program's own thread and SDL's audio thread. The time on the CPU is the
# scheduler's own count (schedstat, in ns): the tick-sampled counts in stat
# over-charge threads that wake briefly on a timer, as the audio thread does.
#   bench/window_cpu.sh [BUILD_DIR] [SECONDS] [RUNS]
# Scenarios: the title tune at the main menu on each output, a clip, the
# answer field's blinking cursor, screens that wait, and every activity
# waiting for an answer (the quick game polling between its delays, the
# column tutor's blinking marker and answer line).
# SDL_AUDIODRIVER=dummy by default; set it to alsa (with an ALSA null device)
# to measure a real device's thread.
set -eu
build=${1:-build}
seconds=${2:-10}
runs=${3:-1}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
root=$(cd "$(dirname "$0")/.." && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Voice clips that never end: each word repeated for ever by a repeat loop
# (block 6 with count FFFFh, then block 7) around the file's sound block, so
# a clip is still playing however long the sampling takes.
mkdir "$work/data"
cp "$root"/data/*.dat "$work/data/"
for voc in tov taut; do
  src="$root/data/$voc.voc"
  {
    head -c 26 "$src"
    printf '\006\002\000\000\377\377'
    tail -c +27 "$src" | head -c -1
    printf '\007\000\000\000\000'
  } > "$work/data/$voc.voc"
done

# Prints "thread-name ns-on-cpu" for every thread of process $1.
thread_times() {
  for t in /proc/"$1"/task/*; do
    printf '%s %s\n' "$(tr ' ' _ < "$t/comm")" "$(awk '{print $1}' "$t/schedstat")"
  done | sort
}

measure() {
  name=$1 keys=$2 settle=$3
  shift 3
  script="$work/keys.txt"
  printf '%s\n' "$keys" > "$script"
  xvfb-run -a -s "-screen 0 1920x1080x24" "$build/kalvo" --keys "$script" --data "$work/data" --no-record \
    "$@" >/dev/null 2>&1 &
  runner=$!
  # Our own kalvo, the child of this xvfb-run: others may be running theirs.
  pid=""
  for _ in $(seq 100); do
    pid=$(pgrep -P "$runner" -x kalvo || true)
    [ -n "$pid" ] && break
    sleep 0.1
  done
  if [ -z "$pid" ]; then
    printf '%-40s did not start\n' "$name"
    return
  fi
  sleep "$settle"
  thread_times "$pid" > "$work/before"
  sleep "$seconds"
  if ! kill -0 "$pid" 2>/dev/null; then
    printf '%-40s ended early\n' "$name"
    wait "$runner" 2>/dev/null || true
    return
  fi
  thread_times "$pid" > "$work/after"
  rss=$(awk '/VmRSS/ {print $2}' /proc/"$pid"/status)
  kill "$pid" 2>/dev/null || true
  wait "$runner" 2>/dev/null || true
  join "$work/before" "$work/after" | awk -v n="$name" -v s="$seconds" -v rss="$rss" '
    { d = ($3 - $2) / 1e9 / s * 100; total += d
      if ($1 == "kalvo") prog += d; else if ($1 ~ /^SDLAudio/) audio += d; else other += d }
    END { printf "%-40s %5.2f%%  (program %4.2f, audio %4.2f, other %4.2f)  %5.1f MB\n",
          n, total, prog, audio, other, rss / 1024 }'
}

echo "% of one core over $seconds s, $SDL_AUDIODRIVER audio"
for _ in $(seq "$runs"); do
  measure "main menu, title tune on FM" "1" 6
  measure "main menu, title tune on FM, --opl nuked" "1" 6 --opl nuked
  measure "main menu, title tune on speaker (/S)" "1" 6 /S
  measure "a clip playing" "1 3 2 1 5 <Enter>" 6
  measure "answer field, cursor blinking" "2 <wait 4000> 3 <wait 300> 2 <wait 300> 1" 8
  measure "example shown, waiting for Enter" "2 <wait 4000> 3 <wait 300> 1 <wait 300> 1" 8
  measure "sub-menu, waiting for a key" "2 <wait 4000> 3" 7
  measure "main menu, still (after the tune)" "2 <wait 6000> x" 8
  measure "quick game, speed 1, no key" "2 <wait 6000> 0 <wait 500> 1 <wait 400000> x" 10
  measure "multiplication example, waiting" "2 <wait 4000> 5 <wait 300> 3" 8
  measure "multiplication practice, answer typed" "2 <wait 4000> 5 <wait 300> 6 <wait 300> 1" 8
  measure "division example, waiting" "2 <wait 4000> 6 <wait 300> 3" 8
  measure "division practice, answer typed" "2 <wait 4000> 6 <wait 300> 6 <wait 300> 1" 8
  measure "column tutor, digit marker blinking" "2 <wait 6000> 8 1 1 2 x" 8
  measure "column tutor, answer line blinking" "2 <wait 6000> 8 1 1 2 1" 8
  measure "numbers, one-key answer" "2 <wait 4000> 1 <wait 300> 5" 8
  measure "numbers, typed answer, no blink" "2 <wait 4000> 1 <wait 300> 6 <wait 300> 1" 8
  measure "relation of pictures, sign" "2 <wait 4000> 2 <wait 300> 2" 8
  measure "relation of sums, sign" "2 <wait 4000> 9" 8
done
