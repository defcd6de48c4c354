#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every include of the C++ in src/ and web/ runs down the
# house's layers (scripts/layers.txt): the program reaches the machine only
# through its units, the machine never sees its devices or the record, the
# record and the report never the machine. Every library shares src/ as its
# include root, so the compiler alone would take an include that runs back
# up; this refuses it, and the build runs it.
#   scripts/check_layers.sh [--table FILE] [--count] [ROOT]
# --count prints, per layer, its files, lines and includes that run back
# up, and exits 0 whatever it finds (to measure a tree laid out otherwise,
# with a table of its own).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
table="$here/layers.txt"
count=0
while [ $# -gt 0 ]; do
  case "$1" in
    --table) table="$2"; shift 2 ;;
    --count) count=1; shift ;;
    *) break ;;
  esac
done
root=${1:-"$here/.."}
cd "$root"
find src web -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) 2>/dev/null | LC_ALL=C sort |
  awk -v table="$table" -v count="$count" '
  function room_of(path,   best, p) {
    best = ""
    for (p in room)
      if (substr(path, 1, length(p)) == p && length(p) > length(best)) best = p
    return best == "" ? "" : room[best]
  }
  BEGIN {
    while ((getline line < table) > 0) {
      n = split(line, w, /[ \t]+/)
      if (w[1] == "room") room[w[2]] = w[3]
      if (w[1] == "layer") {
        uses[w[2], w[2]] = 1
        order[++layers] = w[2]
        for (i = 3; i <= n; ++i) uses[w[2], w[i]] = 1
      }
    }
    bad = 0
  }
  {
    file = $0
    rel = file
    sub(/^src\//, "", rel)
    layer = room_of(rel)
    files[layer]++
    n = 0
    while ((getline text < file) > 0) {
      ++n
      lines[layer]++
      if (text !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
      target = text
      sub(/^[^"]*"/, "", target)
      sub(/".*$/, "", target)
      if (index(target, "/") == 0 || layer == "") continue
      to = room_of(target)
      if (to == "" || (layer, to) in uses) continue
      ups[layer]++
      bad++
      if (!count) printf "%s:%d: includes %s: %s may not use %s\n", file, n, target, layer, to
    }
    close(file)
  }
  END {
    if (count) {
      printf "%-10s %6s %7s %9s\n", "layer", "files", "lines", "back up"
      for (i = 1; i <= layers; ++i) {
        l = order[i]
        printf "%-10s %6d %7d %9d\n", l, files[l], lines[l], ups[l]
        total += ups[l]
      }
      printf "%-10s %6d %7d %9d\n", "(none)", files[""], lines[""], 0
      printf "includes that run back up: %d\n", total
      exit 0
    }
    exit bad > 0
  }'
