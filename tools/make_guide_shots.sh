#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the guide's screenshots: runs each key script docs/shots/NAME.keys
# through the headless runner, which saves the screen as NAME.png where the
# script says <shot NAME>. Headless runs keep virtual time from a fixed
# clock, so the same program gives the same pictures on every run; a test
# makes them again and compares them with the committed docs/images.
#   tools/make_guide_shots.sh [KALVO [OUT_DIR]]
# KALVO is the built program (default build/kalvo), OUT_DIR where the
# pictures go (default docs/images).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
kalvo=${1:-build/kalvo}
out=${2:-$root/docs/images}
[ -x "$kalvo" ] || { echo "make_guide_shots: no program at $kalvo (build it first)" >&2; exit 2; }
mkdir -p "$out"
count=0
for script in "$root"/docs/shots/*.keys; do
  name=$(basename "$script" .keys)
  rm -f "$out/$name.png"
  status=0
  "$kalvo" --headless --clock 08:00:00.00 --data "$root/data" --keys "$script" \
    --shot-dir "$out" >/dev/null || status=$?
  if [ "$status" -ne 0 ]; then
    echo "make_guide_shots: $name.keys: the program ended with exit code $status" >&2
    exit 1
  fi
  if [ ! -f "$out/$name.png" ]; then
    echo "make_guide_shots: $name.keys made no $name.png (its <shot> must be named $name)" >&2
    exit 1
  fi
  count=$((count + 1))
done
echo "make_guide_shots: $count screenshots in $out"
