#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The report on a large record: makes a record of about MB megabytes (30
# children, every activity and level, a school year of days) and reports
# the time and the most memory resident that `kalvo --report` takes on it,
# as text and as a page. A figure to read, never a pass or fail.
# With the record and a copy of it, as from two devices, each line's digest
# is kept to count the lines they share once: 8 bytes a slot, up to 16 a line.
#   bench/report_size.sh [KALVO] [MB]   (default: build-check/kalvo, 200)
set -eu
kalvo=${1:-build-check/kalvo}
mb=${2:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
record=$work/class.tsv
awk -v bytes=$((mb * 1000000)) 'BEGIN {
  printf "# kalvo answers, format 1\ndate\ttime\tchild\tactivity\titem\texercise\texpected\ttyped\tresult\tseconds\n"
  split("addition-practice subtraction-practice multiplication-practice division-practice missing-number column-addition", act, " ")
  split("up-to-9 up-to-16 up-to-24", lvl, " ")
  srand(1)
  for (n = 0; size < bytes; ++n) {
    a = int(rand() * 9); b = int(rand() * 9); day = n % 300
    right = rand() < 0.7
    line = sprintf("2026-%02d-%02d\t%02d:%02d:%02d\tchild-%02d\t%s\t%s\t%d+%d=\t%d\t%s\t%s\t%.1f\n",
                   1 + int(day / 28) % 12, 1 + day % 28, 8 + n % 10, n % 60, (n * 7) % 60, n % 30,
                   act[1 + n % 6], lvl[1 + int(n / 7) % 3], a, b, a + b,
                   right ? a + b : (rand() < 0.2 ? "" : a + b + 1), right ? "right" : "wrong",
                   rand() * 20)
    printf "%s", line
    size += length(line)
  }
}' >"$record"
printf "record: %s MB, %s answers\n" $(($(wc -c <"$record") / 1000000)) $(($(wc -l <"$record") - 2))
# The same record from a second device: every line in both files, so each
# line's digest is kept to count it once.
cp "$record" "$work/copy.tsv"
for what in text html "text of two copies"; do
  set -- "$record"
  [ "$what" != html ] || set -- --html "$work/class.html" "$record"
  [ "$what" = text ] || [ "$what" = html ] || set -- "$record" "$work/copy.tsv"
  /usr/bin/time -f "$what report: %e s, %M kB resident at most" \
    "$kalvo" --report --lang en --from 2026-06-01 --to 2026-12-31 "$@" >/dev/null
done
