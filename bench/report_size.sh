#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The report on large records: the time, the most memory resident and the
# bytes out of `kalvo --report` as text, CSV and a page, beside `cat` and
# mawk counting the same record by child, activity, level and day in the
# same run (by child and activity alone, as the overview counts, and as the
# report counts). A figure to read, never a pass or fail.
# The records: a class of 30's school year of 100,000 and of 1,000,000
# answers, its page alone; a class's school year (bench/class_record.awk:
# 120 children, every activity and level, every school day; reported
# whole) of each size given; and the kinder record of earlier figures (30 children, six
# activities, seven months of a year of 300 days cut by --from), of the
# largest size. With the record and a copy of it, as from two devices, each
# line's digest is kept to count the lines they share once; and with the
# record cut into a file per child, as the page hands a class over.
#   bench/report_size.sh [KALVO] [MB...]   (default: build-check/kalvo, 20 200)
set -eu
kalvo=${1:-build-check/kalvo}
[ $# -gt 0 ] && shift
[ $# -gt 0 ] || set -- 20 200
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The earlier record: one line after another, every answer of a made-up day.
old_record() {
  mawk -v bytes=$(($1 * 1000000)) 'BEGIN {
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
}'
}

# What the report counts, counted by mawk: per child, activity, level and
# day the answers right, wrong and left empty, the exercises wrong and the
# best score; with -v once=1 a line that came before counts once.
group_by='NR > 2 && $1 >= from && $1 <= to && (!once || !seen[$0]++) {
  k = $3 SUBSEP $4 SUBSEP $5 SUBSEP $1
  if ($9 == "right") right[k]++
  else if ($9 == "score") { if ($8 + 0 > best[$3 SUBSEP $4 SUBSEP $5]) best[$3 SUBSEP $4 SUBSEP $5] = $8 + 0 }
  else if ($8 == "") empty[k]++
  else { wrong[k]++; often[$3 SUBSEP $4 SUBSEP $5 SUBSEP $6]++ }
}
END { for (k in right) n++; print n }'

# The overview's counts alone: per child and activity.
overview='NR > 2 && $1 >= from && $1 <= to && $9 != "score" {
  k = $3 SUBSEP $4
  if ($9 == "right") right[k]++
  else if ($8 == "") empty[k]++
  else wrong[k]++
}
END { for (k in right) n++; print n }'

# One row: what, seconds, kB resident at most, bytes out.
measure() {
  what=$1 out=$2
  shift 2
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/stdout"
  [ "$out" != - ] || out=$work/stdout
  read -r seconds kb <"$work/time"
  printf "  %-38s %7s s %9s kB %12s bytes out\n" "$what" "$seconds" "$kb" "$(wc -c <"$out")"
}

cases() {
  record=$1 from=$2 to=$3
  # The report's "today": the period's end, so that no figure moves with the date.
  export KALVO_TODAY="$to"
  printf "%s: %s MB, %s answers, %s to %s\n" "$4" $(($(wc -c <"$record") / 1000000)) \
    $(($(wc -l <"$record") - 2)) "$from" "$to"
  set -- --report --lang en --from "$from" --to "$to"
  measure "cat" - cat "$record"
  measure "mawk, by child and activity" - \
    mawk -F '\t' -v from="$from" -v to="$to" "$overview" "$record"
  measure "mawk, by child, activity, level, day" - \
    mawk -F '\t' -v from="$from" -v to="$to" "$group_by" "$record"
  measure "kalvo text" - "$kalvo" "$@" "$record"
  measure "kalvo CSV" "$work/out.csv" "$kalvo" "$@" --csv "$work/out.csv" "$record"
  measure "kalvo HTML" "$work/out.html" "$kalvo" "$@" --html "$work/out.html" "$record"
  # The same record from a second device: every line in both files.
  cp "$record" "$work/copy.tsv"
  measure "mawk, two copies, each line once" - \
    mawk -F '\t' -v from="$from" -v to="$to" -v once=1 "$group_by" "$record" "$work/copy.tsv"
  measure "kalvo text, two copies" - "$kalvo" "$@" "$record" "$work/copy.tsv"
  rm -f "$work/copy.tsv"
  # Each child's lines a file of its own, as the page hands a class over.
  mkdir "$work/each"
  mawk -F '\t' -v dir="$work/each" 'NR <= 2 { head = head $0 "\n"; next }
    !($3 in file) { file[$3] = dir "/" ++n ".tsv"; printf "%s", head >file[$3] }
    { print >file[$3] }' "$record"
  measure "kalvo text, a file per child" - "$kalvo" "$@" "$work"/each/*.tsv
  rm -rf "$work/each" "$work/out.csv" "$work/out.html"
}

# The page of a class of 30's year in either language: its bytes follow the
# class, not the days (a bar a week in its charts, the last weeks listed).
export KALVO_TODAY=2026-06-30
for answers in 100000 1000000; do
  mawk -v answers=$answers -v children=30 -f "$here/class_record.awk" >"$work/class.tsv"
  printf "a class of 30's school year: %s answers, %s MB\n" $answers \
    $(($(wc -c <"$work/class.tsv") / 1000000))
  for lang in he en; do
    measure "kalvo HTML, $lang" "$work/out.html" "$kalvo" --report \
      --lang $lang --html "$work/out.html" "$work/class.tsv"
  done
  rm -f "$work/out.html"
done

largest=0
for mb in "$@"; do
  mawk -v bytes=$((mb * 1000000)) -f "$here/class_record.awk" >"$work/class.tsv"
  cases "$work/class.tsv" 2025-09-01 2026-06-30 "a class's school year"
  [ "$mb" -le "$largest" ] || largest=$mb
done
old_record "$largest" >"$work/class.tsv"
cases "$work/class.tsv" 2026-06-01 2026-12-31 "the earlier record, seven months of it"
