#!/bin/sh
# Makes sure the Debian packages that building KALVO needs are installed.
# As root it installs what is missing with apt-get; otherwise it prints the
# one apt-get line to run and stops.
#   scripts/deps.sh          what building and running needs
#   scripts/deps.sh --tests  also what the tests and benchmarks need
set -eu

packages="g++ cmake ninja-build pkg-config libsdl2-dev libx11-dev libadplug-dev libpng-dev"
if [ "${1:-}" = "--tests" ]; then
  packages="$packages libgtest-dev googletest libbenchmark-dev"
fi

missing=""
for p in $packages; do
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
