#!/bin/sh
# CPU and memory of the window waiting at the main menu: starts KALVO under
# Xvfb, chooses no sound, waits for the menu, then samples the process for
# SECONDS seconds. Needs xvfb (xvfb-run) besides the build.
#   bench/window_idle.sh [BUILD_DIR] [SECONDS]
set -eu
build=${1:-build}
seconds=${2:-10}
keys=$(mktemp)
# No key is typed after the sound choice, so the program waits at the menu.
printf '2\n' > "$keys"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
xvfb-run -a -s "-screen 0 1920x1080x24" "$build/kalvo" --keys "$keys" &
runner=$!
pid=""
for _ in $(seq 50); do
  pid=$(pgrep -n -x kalvo || true)
  [ -n "$pid" ] && break
  sleep 0.1
done
[ -n "$pid" ] || { echo "kalvo did not start" >&2; exit 1; }
sleep 6  # calibration and title
ticks=$(getconf CLK_TCK)
t0=$(awk '{print $14 + $15}' /proc/"$pid"/stat)
sleep "$seconds"
t1=$(awk '{print $14 + $15}' /proc/"$pid"/stat)
rss=$(awk '/VmRSS/ {print $2}' /proc/"$pid"/status)
kill "$pid" 2>/dev/null || true
wait "$runner" 2>/dev/null || true
rm -f "$keys"
awk -v a="$t0" -v b="$t1" -v s="$seconds" -v hz="$ticks" -v rss="$rss" 'BEGIN {
  printf "cpu at the main menu: %.2f%% of one core over %d s\n", (b - a) / hz / s * 100, s;
  printf "resident memory: %.1f MB\n", rss / 1024 }'
