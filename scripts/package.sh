#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of KALVO into build-package/.
#   scripts/package.sh         build kalvo_VERSION_ARCH.deb
#   scripts/package.sh --try   also install it with apt-get (as root), run the
#                              installed program headless from another
#                              directory, check its desktop entry, and remove it
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh
command -v dpkg-shlibdeps >/dev/null 2>&1 || {
  if [ "$(id -u)" -eq 0 ]; then apt-get install -y -qq dpkg-dev; else
    echo "Packaging needs dpkg-dev: sudo apt-get install -y dpkg-dev" >&2; exit 1; fi; }
generator=""
command -v ninja >/dev/null 2>&1 && generator="-G Ninja"
cmake -S . -B build-package $generator -DCMAKE_BUILD_TYPE=Release -DKALVO_TESTS=OFF \
  -DKALVO_BENCHMARKS=OFF -DCPACK_STRIP_FILES=ON >/dev/null
cmake --build build-package
(cd build-package && cpack -G DEB >/dev/null)
deb=$(ls build-package/kalvo_*.deb)
echo "$deb"
dpkg-deb -f "$deb" Depends

[ "${1:-}" = "--try" ] || exit 0
[ "$(id -u)" -eq 0 ] || { echo "--try installs the package: run it as root" >&2; exit 1; }
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "./$deb" >/dev/null
trap 'apt-get remove -y -qq kalvo >/dev/null' EXIT
dir=$(mktemp -d)
cd "$dir"
printf '2 <wait 200> <shot title> <Esc>\n' > keys.txt
/usr/bin/kalvo --headless --keys keys.txt
[ -f title.png ]
command -v desktop-file-validate >/dev/null 2>&1 &&
  desktop-file-validate /usr/share/applications/org.kalvo.Kalvo.desktop
grep -q '^Exec=kalvo$' /usr/share/applications/org.kalvo.Kalvo.desktop
man -w kalvo >/dev/null 2>&1 || [ -f /usr/share/man/man6/kalvo.6 ]
cd / && rm -rf "$dir"
echo "installed, ran from $dir, and removed"
