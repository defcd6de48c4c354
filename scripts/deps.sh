#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes sure the Debian packages that building KALVO needs are installed.
# As root it installs what is missing with apt-get; otherwise it prints the
# one apt-get line to run and stops.
#   scripts/deps.sh          what building and running needs
#   scripts/deps.sh --tests  also what the tests and benchmarks need (the
#                            share's tests run Apache httpd and rclone)
#   scripts/deps.sh --fuzz   also what the fuzz targets need
#   scripts/deps.sh --package  also what the Debian package needs (scripts/package.sh)
#   scripts/deps.sh --release  also what checking a release needs: lintian,
#                            reuse (the tree's licences), git and clang-format
#   scripts/deps.sh --web    what the browser build needs (scripts/web.sh)
#   scripts/deps.sh --web-test  also what its browser test needs (with the
#                            program itself, for the guide's report page)
#   scripts/deps.sh --lint   what checking the page's JavaScript needs
#                            (scripts/lint_js.sh)
# The whole script is read before it runs (the braces): a shell reads a
# script as it goes, so an edit made while apt-get works would otherwise run
# the edited file's tail.
{
set -eu

packages="g++ cmake ninja-build pkg-config gettext libsdl2-dev libx11-dev libadplug-dev libpng-dev libutf8proc-dev libcurl4-openssl-dev libxlsxwriter-dev libfribidi-dev unifont"
case "${1:-}" in
  --tests) packages="$packages libgtest-dev googletest libbenchmark-dev clang libx11-dev xvfb faketime stress-ng mawk apache2 apache2-utils rclone python3" ;;
  --fuzz) packages="$packages clang" ;;
  --package) packages="$packages dpkg-dev" ;;
  --release) packages="$packages dpkg-dev lintian reuse git clang-format" ;;
  --web) packages="cmake ninja-build pkg-config emscripten dpkg-dev git brotli" ;;
  --web-test) packages="$packages emscripten dpkg-dev git brotli chromium npm cmark-gfm apache2 apache2-utils python3" ;;
  --lint) packages="npm" ;;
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
  # A fresh desktop often updates itself at first: wait up to ten minutes for
  # the package manager's locks rather than fail. apt-get install waits for
  # dpkg's by itself; the package lists' lock is waited for here.
  tries=0
  until err=$(apt-get update -qq 2>&1); do
    case "$err" in
      *"Could not get lock"*) [ "$tries" -lt 60 ] || break ;;
      *) break ;;
    esac
    [ "$tries" -gt 0 ] || echo "Waiting for another package manager to finish..."
    tries=$((tries + 1))
    sleep 10
  done
  [ -z "$err" ] || echo "$err" >&2
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq $missing
  exit 0
else
  echo "KALVO needs these Debian packages:$missing" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get install -y$missing" >&2
  exit 1
fi
}
