#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of KALVO into build-package/.
#   scripts/package.sh         build kalvo_VERSION_ARCH.deb
#   scripts/package.sh --lint  also check it with lintian: any error or
#                              warning fails
#   scripts/package.sh --try   also install it with apt-get (as root), run the
#                              installed program headless from another
#                              directory, check its desktop entry, and remove it
# The package is reproducible: the same commit gives the same bytes in any
# folder at any time (scripts/reproducible.sh checks it). Its dates are the
# commit's (SOURCE_DATE_EPOCH), its archives are sorted and owned by root,
# and the program holds no path of the folder it was built in.
{ # Read whole before it runs, so that an edit during a run cannot change it.
set -eu
cd "$(dirname "$0")/.."
tree=$(pwd)
if [ "${1:-}" = --lint ]; then scripts/deps.sh --release; else scripts/deps.sh --package; fi
umask 022
export LC_ALL=C.UTF-8 TZ=UTC
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || date +%s)
fi
export SOURCE_DATE_EPOCH

# Debian's hardening flags, as a Debian package build would use them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

out=build-package
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DKALVO_TESTS=OFF -DKALVO_BENCHMARKS=OFF >/dev/null
cmake --build "$out"

stage=$tree/$out/stage
rm -rf "$stage"
DESTDIR="$stage" cmake --install "$out" --strip >/dev/null
doc=$stage/usr/share/doc/kalvo
mkdir -p "$doc" "$stage/DEBIAN"
cp dist/debian/copyright "$doc/copyright"
gzip -9n <dist/debian/changelog >"$doc/changelog.Debian.gz"
gzip -9n "$stage/usr/share/man/man6/kalvo.6"
mkdir -p "$stage/usr/share/lintian/overrides"
grep -v '^# SPDX-' dist/debian/lintian-overrides >"$stage/usr/share/lintian/overrides/kalvo"
# What Debian's own packaging strips besides: the compilers' version notes.
objcopy --remove-section=.comment "$stage/usr/bin/kalvo"

# The libraries the program links, as dpkg-shlibdeps finds them; it wants a
# source package's control file to read.
shlibs=$tree/$out/shlibs
mkdir -p "$shlibs/debian"
printf 'Source: kalvo\n\nPackage: kalvo\nArchitecture: any\n' >"$shlibs/debian/control"
depends=$(cd "$shlibs" && dpkg-shlibdeps -O -e"$stage/usr/bin/kalvo" 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')
# The share opens libcurl itself when it first sends (src/share/curl_library.h
# says why), so dpkg-shlibdeps cannot see it: the package that holds
# libcurl.so.4 here (libcurl4, the runtime of libcurl4-openssl-dev), from
# the version that knows every option the share sets (CURLOPT_PROTOCOLS_STR).
libcurl=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/libcurl.so.4
curl_package=$(dpkg-query -S "$libcurl" | sed -n '1s/[:,].*//p')
[ -n "$curl_package" ] || { echo "no package holds $libcurl: install libcurl4-openssl-dev" >&2; exit 1; }
depends="$depends, $curl_package (>= 7.85.0)"
version=$(sed -n '1s/^kalvo (\([^)]*\)).*/\1/p' dist/debian/changelog)
arch=$(dpkg --print-architecture)
size=$(du -sk --apparent-size "$stage/usr" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@SIZE@/$size/" \
  -e "s/@DEPENDS@/$depends/" dist/debian/control >"$stage/DEBIAN/control"
(cd "$stage" && find usr -type f | sort | xargs md5sum >DEBIAN/md5sums)

# Every file and folder with the usual modes and dated as the commit,
# whatever the checkout's umask and times.
find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$stage/usr/bin/kalvo"
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
deb=$out/kalvo_${version}_$arch.deb
rm -f "$out"/kalvo_*.deb
# One compressor thread: xz splits its stream by the number of threads.
dpkg-deb --root-owner-group -Zxz --threads-max=1 --build "$stage" "$deb" >/dev/null
echo "$deb"
dpkg-deb -f "$deb" Depends

case "${1:-}" in
  --lint)
    status=0
    lintian --fail-on error,warning "$deb" >"$out/lintian.txt" 2>&1 || status=$?
    # As root lintian says that it would rather not be; the package is built already.
    grep -v '^running with root privileges' "$out/lintian.txt" || true
    [ "$status" -eq 0 ] || { echo "lintian rejects $deb" >&2; exit 1; }
    echo "lintian: no error, no warning"
    exit 0 ;;
  --try) ;;
  *) exit 0 ;;
esac

[ "$(id -u)" -eq 0 ] || { echo "--try installs the package: run it as root" >&2; exit 1; }
export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=600 install -y -qq "./$deb" >/dev/null
trap 'apt-get -o DPkg::Lock::Timeout=600 remove -y -qq kalvo >/dev/null' EXIT
dir=$(mktemp -d)
cd "$dir"
printf '2 <wait 200> <shot title> <Esc>\n' > keys.txt
/usr/bin/kalvo --headless --keys keys.txt
[ -f title.png ]
command -v desktop-file-validate >/dev/null 2>&1 &&
  desktop-file-validate /usr/share/applications/org.kalvo.Kalvo.desktop
grep -q '^Exec=kalvo$' /usr/share/applications/org.kalvo.Kalvo.desktop
man -w kalvo >/dev/null 2>&1 || [ -f /usr/share/man/man6/kalvo.6.gz ]
cd / && rm -rf "$dir"
echo "installed, ran from $dir, and removed"
exit 0
}
