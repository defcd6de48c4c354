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
#
# With --page it makes the pictures of the page instead, one for each line of
# docs/shots/page.states, in headless Chromium through playwright-core (as the
# page's tests run it; NODE_PATH finds it, by default in the page's cache),
# and the report pages from docs/shots/report.tsv by KALVO --report --html:
#   tools/make_guide_shots.sh --page SITE_DIR [KALVO [OUT_DIR [TEXT_DIR]]]
# SITE_DIR is the built page (build-web/site). The same Chromium on the same
# machine draws the same pictures; another Chromium may set the words a
# pixel or two apart, and another machine's fonts may differ. TEXT_DIR, if
# given, gets a mask of each picture's words under the same name, for the
# test that compares the pictures; KALVO_PAGE_STATES names another list of
# states than docs/shots/page.states (the test's list of changed pages).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
site=""
if [ "${1:-}" = "--page" ]; then
  site=${2:?make_guide_shots: --page needs the site folder}
  shift 2
fi
kalvo=${1:-build/kalvo}
out=${2:-$root/docs/images}
[ -x "$kalvo" ] || { echo "make_guide_shots: no program at $kalvo (build it first)" >&2; exit 2; }
mkdir -p "$out"

if [ -n "$site" ]; then
  [ -f "$site/kalvo.html" ] || { echo "make_guide_shots: no page in $site (scripts/web.sh builds it)" >&2; exit 2; }
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # One report page in each language, up to the record's last day and made
  # on it, so that it says the same on any day it is made.
  for lang in he en; do
    KALVO_TODAY=2026-12-24 "$kalvo" --report --to 2026-12-24 --lang "$lang" --html "$work/report-$lang.html" \
      "$root/docs/shots/report.tsv" >/dev/null
  done
  if [ -z "${NODE_PATH:-}" ]; then
    cache=${KALVO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kalvo-web}
    NODE_PATH=$(ls -d "$cache"/npm-*/node_modules 2>/dev/null | tail -n 1)
    export NODE_PATH
  fi
  node "$root/tools/make_page_shots.js" "$site" "$work" "${KALVO_PAGE_STATES:-$root/docs/shots/page.states}" \
    "$root/tests/golden" "$out" ${3:+"$3"}
  exit 0
fi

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
