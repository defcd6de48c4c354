#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the page's complete source beside it, as SITE/kalvo-source.tar.gz: the
# project as the page was built from it, the Debian source packages of the
# libraries compiled into the page (their .dsc, original and Debian
# archives), and every licence. The GPL, and the LGPL of AdPlug's emulators,
# ask this of whoever serves the page.
#   scripts/web_source.sh SITE PACKAGE...
# Each PACKAGE is a folder where scripts/web.sh keeps one source package: its
# .dsc, the archives it names, and the tree unpacked from them.
{
set -eu
site=$1
shift
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
umask 022

# The commit, or (with changes not yet committed) the working tree's tracked
# files as they stand, which is what the page was built from.
rev=$(git rev-parse --short=12 HEAD)
epoch=$(git log -1 --format=%ct)
changed=$(git stash create 2>/dev/null || true)
name=kalvo-$rev
[ -z "$changed" ] || name=$name-modified
top=$work/kalvo-source
mkdir -p "$top/debian-sources" "$top/licences"
git -c tar.umask=022 archive --prefix="$name/" "${changed:-HEAD}" | tar -x -C "$top"

packages=""
for dir in "$@"; do
  set -- "$dir"/*.dsc
  [ $# -eq 1 ] && [ -f "$1" ] || { echo "web_source: $dir holds no single .dsc" >&2; exit 1; }
  dsc=$1
  cp "$dsc" "$top/debian-sources/"
  # The files of a source package follow the .dsc's "Files:" line, one a
  # line: checksum, size, name.
  for f in $(sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]* [0-9]* //p' "$dsc"); do
    cp "$dir/$f" "$top/debian-sources/"
  done
  package=$(sed -n 's/^Source: //p' "$dsc")
  version=$(sed -n 's/^Version: //p' "$dsc")
  unpacked=$(find "$dir" -mindepth 1 -maxdepth 1 -type d)
  cp "$unpacked/debian/copyright" "$top/licences/$package.copyright"
  packages="$packages
  $package $version"
done
# Emscripten's own runtime (its C and C++ libraries and the JavaScript that
# loads the program) is in the page too.
cp /usr/share/doc/emscripten/copyright "$top/licences/emscripten.copyright"

cat >"$top/README.txt" <<EOF
The source of the KALVO web page (kalvo.html and its .js, .wasm and .data).

$name/
  KALVO itself, free software under the GNU General Public License,
  version 3 or later (COPYING); LICENSES/ and .reuse/dep5 give the rights of
  every file. scripts/web.sh builds the page from it on Debian 12.
debian-sources/
  The Debian 12 source packages of the libraries compiled into the page,
  exactly as scripts/web.sh built them (unpack one with dpkg-source -x):$packages
  Of AdPlug the page holds only its OPL emulators.
licences/
  The copyright and licence of each of those packages, and of emscripten,
  whose runtime is compiled into the page as well.
EOF

# Sorted, owned by root and dated as the commit: the same bytes for the
# same source.
tar -C "$work" --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$epoch" \
  -cf - kalvo-source | gzip -9n >"$site/kalvo-source.tar.gz"
echo "kalvo: the page's source is $site/kalvo-source.tar.gz ($(du -k "$site/kalvo-source.tar.gz" | cut -f1) kB)"
exit 0
}
