#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The full random-key soak: KEYS random keys in all (default 100000), headless,
# under AddressSanitizer and UndefinedBehaviorSanitizer, six runs at a time.
#   scripts/soak.sh [KEYS [SEED]]
# A failing run prints its key script, --clock and seed; the logs stay in
# build-sanitize/soak-*.log.
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh --tests
keys=${1:-100000}
seed=${2:-1}
generator=""
command -v ninja >/dev/null 2>&1 && generator="-G Ninja"
cmake -S . -B build-sanitize $generator -DCMAKE_BUILD_TYPE=Debug -DKALVO_SANITIZE=ON \
  -DKALVO_BENCHMARKS=OFF >/dev/null
cmake --build build-sanitize -j6 --target kalvo replay_tests
start=$(date +%s)
pids=""
for shard in 0 1 2 3 4 5; do
  KALVO_SOAK_KEYS=$keys KALVO_SOAK_SEED=$seed ASAN_OPTIONS=detect_leaks=1 \
    UBSAN_OPTIONS=print_stacktrace=1 build-sanitize/tests/replay_tests \
    --gtest_filter="Shards/Soak.*/$shard" >"build-sanitize/soak-$shard.log" 2>&1 &
  pids="$pids $!"
done
status=0
for p in $pids; do wait "$p" || status=1; done
end=$(date +%s)
grep -h '^soak shard' build-sanitize/soak-*.log
# Right and wrong answers, by the main-menu key each run started with.
awk '/^soak answers/ { for (i = 7; i <= NF; ++i) { split($i, f, "[:/]"); r[f[1]] += f[2]; w[f[1]] += f[3] } }
     END { printf "answers right/wrong by first key:"; for (k = 0; k < 10; ++k) printf " %d:%d/%d", k, r[k], w[k]; printf "\n" }' \
  build-sanitize/soak-*.log
awk '/^soak shard/ { runs += $4; keys += $6; early += $9; practice += $16 }
     END { printf "in all: %d runs, %d keys taken, %d ended early, %d left in the column practice\n",
           runs, keys, early, practice }' \
  build-sanitize/soak-*.log
echo "seed $seed, $((end - start)) s"
if [ $status -ne 0 ]; then
  grep -l FAILED build-sanitize/soak-*.log | while read -r log; do
    echo "== $log"
    cat "$log"
  done
fi
exit $status
