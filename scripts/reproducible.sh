#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the Debian package is reproducible: builds the commit checked
# out here twice, in two clones with different names and depths, one after
# the other under a different umask, time zone and locale, and compares the
# two packages byte for byte.
#   scripts/reproducible.sh         build twice and compare
#   scripts/reproducible.sh --lint  also check the first package with lintian
{
set -eu
cd "$(dirname "$0")/.."
tree=$(pwd)
scripts/deps.sh --release
rev=$(git rev-parse HEAD)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Builds the commit in a fresh clone at $1 (the remaining arguments go to
# scripts/package.sh); prints the package's path.
build() {
  dir=$1
  shift
  mkdir -p "$(dirname "$dir")"
  git clone -q --shared --no-checkout "$tree" "$dir"
  git -C "$dir" checkout -q --detach "$rev"
  "$dir/scripts/package.sh" "$@" >"$dir.log" 2>&1 || { cat "$dir.log"; exit 1; }
  grep -v '^\[' "$dir.log" | grep -v '^ninja:' >&2 || true
  echo "$dir/$(sed -n 's|^\(build-package/kalvo_.*\.deb\)$|\1|p' "$dir.log")"
}

first=$(build "$work/one" "$@")
second=$( (umask 077 && TZ=Pacific/Kiritimati LANG=he_IL.UTF-8 \
  build "$work/elsewhere/a-longer-folder-name/two") )
sum1=$(sha256sum <"$first" | cut -d' ' -f1)
sum2=$(sha256sum <"$second" | cut -d' ' -f1)
echo "$sum1  first build"
echo "$sum2  second build"
if [ "$sum1" != "$sum2" ]; then
  echo "the two builds of $rev differ:" >&2
  for d in "$first" "$second"; do dpkg-deb -c "$d" >"$d.list"; done
  diff "$first.list" "$second.list" >&2 || true
  mkdir -p "$work/x1" "$work/x2"
  dpkg-deb -R "$first" "$work/x1" && dpkg-deb -R "$second" "$work/x2"
  diff -r "$work/x1" "$work/x2" >&2 || true
  exit 1
fi
echo "reproducible: $(basename "$first") of $rev is the same from both builds"
exit 0
}
