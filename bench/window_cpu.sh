#!/bin/sh
# CPU and memory of KALVO in a window, waiting at a screen that a key script
# leads to. Starts the program under Xvfb (package xvfb), lets it settle, then
# samples /proc for SECONDS seconds.
#   bench/window_cpu.sh [BUILD_DIR] [SECONDS]
# Scenarios: the main menu once the title tune has stopped, the main menu while the title tune
# plays on the FM chip, the answer field's blinking cursor, the quick game polling the
# keyboard between its delays, the number, relation, multiplication and division
# screens waiting for an answer once the cursor stands still, and the column
# tutor's blinking marker and answer line.
set -eu
build=${1:-build}
seconds=${2:-10}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

measure() {
  name=$1 keys=$2 settle=$3
  shift 3
  script=$(mktemp)
  printf '%s\n' "$keys" > "$script"
  xvfb-run -a -s "-screen 0 1920x1080x24" "$build/kalvo" --keys "$script" "$@" >/dev/null 2>&1 &
  runner=$!
  pid=""
  for _ in $(seq 100); do
    # Only the program this run started: other KALVO windows may be open.
    pid=$(pgrep -n -x kalvo -P "$runner" || true)
    [ -n "$pid" ] && break
    sleep 0.1
  done
  [ -n "$pid" ] || { echo "kalvo did not start" >&2; exit 1; }
  sleep "$settle"
  ticks=$(getconf CLK_TCK)
  t0=$(awk '{print $14 + $15}' /proc/"$pid"/stat)
  sleep "$seconds"
  t1=$(awk '{print $14 + $15}' /proc/"$pid"/stat)
  rss=$(awk '/VmRSS/ {print $2}' /proc/"$pid"/status)
  kill "$pid" 2>/dev/null || true
  wait "$runner" 2>/dev/null || true
  rm -f "$script"
  awk -v n="$name" -v a="$t0" -v b="$t1" -v s="$seconds" -v hz="$ticks" -v rss="$rss" 'BEGIN {
    printf "%-34s cpu %5.2f%% of one core, resident %5.1f MB\n", n, (b - a) / hz / s * 100, rss / 1024 }'
}

measure "main menu, after the tune stopped" "2 <wait 6000> x" 8
measure "main menu, title tune on FM" "1" 6
measure "main menu, title tune on speaker" "1" 6 /S
measure "answer field, cursor blinking" "2 <wait 4000> 3 <wait 300> 2 <wait 300> 1" 8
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
