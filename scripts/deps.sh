#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes sure the Debian packages that building KALVO needs are installed.
# As root it installs what is missing with apt-get; otherwise it prints the
# one apt-get line to run and stops.
#   scripts/deps.sh          what building and running needs
#   scripts/deps.sh --tests  also what the tests and benchmarks need
#   scripts/deps.sh --fuzz   also what the fuzz targets need
#   scripts/deps.sh --web    what the browser build needs (scripts/web.sh)
#   scripts/deps.sh --web-test  also what its browser test needs
set -eu

packages="g++ cmake ninja-build pkg-config libsdl2-dev libx11-dev libadplug-dev libpng-dev"
case "${1:-}" in
  --tests) packages="$packages libgtest-dev googletest libbenchmark-dev clang libx11-dev xvfb" ;;
  --fuzz) packages="$packages clang" ;;
  --web) packages="cmake ninja-build pkg-config emscripten dpkg-dev" ;;
  --web-test) packages="cmake ninja-build pkg-config emscripten dpkg-dev chromium npm" ;;
esac

missing=""
for p in $packages; do
  # A Node.js from elsewhere brings its own npm (and conflicts with Debian's).
  [ "$p" = npm ] && command -v npm >/dev/null 2>&1 && continue
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  case "$status" in
    *"install ok installed"*) ;;
    *) missing="$missing $p" ;;
  esac
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || true
  apt-get install -y -qq $missing
else
  echo "KALVO needs these Debian packages:$missing" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get install -y$missing" >&2
  exit 1
fi
