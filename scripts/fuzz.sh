#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang's libFuzzer and runs each of them.
#   scripts/fuzz.sh [SECONDS] [TARGET...]   run each for SECONDS (default 60)
#   KALVO_FUZZ_RUNS=N scripts/fuzz.sh 0     run each for N executions instead
# New inputs go to build-fuzz/corpus/NAME (the committed seeds in
# fuzz/corpus/NAME stay as they are). An input that crashes, leaks or hangs
# is left as build-fuzz/NAME-crash-* (or leak-, timeout-): fix the fault,
# then keep the input in fuzz/regressions/NAME, which the tests replay.
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh --fuzz
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=${*:-"voc keyscript blaster tiles square command_line"}
generator=""
command -v ninja >/dev/null 2>&1 && generator="-G Ninja"
CC=clang CXX=clang++ cmake -S . -B build-fuzz $generator -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKALVO_FUZZ=ON -DKALVO_TESTS=OFF -DKALVO_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz --target $(for t in $targets; do printf '%s_fuzz ' "$t"; done)
status=0
for t in $targets; do
  mkdir -p "build-fuzz/corpus/$t"
  if [ "$seconds" -gt 0 ]; then limit="-max_total_time=$seconds"; else limit="-runs=${KALVO_FUZZ_RUNS:-1000000}"; fi
  echo "== $t"
  (cd build-fuzz && ./fuzz/"${t}_fuzz" $limit -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
     -artifact_prefix="$t-" "corpus/$t" "../fuzz/corpus/$t" 2>"$t.log") || status=1
  grep -E '^(#[0-9]+.*(DONE|pulse)|stat::number_of_executed_units|stat::peak_rss_mb)' "build-fuzz/$t.log" | tail -3
  grep -E 'cov: [0-9]+' -o "build-fuzz/$t.log" | tail -1
  [ $status -eq 0 ] || { echo "$t found a fault: see build-fuzz/$t.log"; tail -30 "build-fuzz/$t.log"; }
done
exit $status
