#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a staging directory and runs the installed program
# from an unrelated directory: it must find its own data, not the source
# tree's, and the desktop files must be where a desktop looks for them.
#   staged_install.sh BUILD_DIR
set -eu
build=$1
stage=$(mktemp -d)
elsewhere=$(mktemp -d)
trap 'rm -rf "$stage" "$elsewhere"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
usr="$stage/usr"
for f in bin/kalvo share/kalvo/pc1.dat share/kalvo/pc36.dat share/kalvo/tov.voc \
         share/kalvo/taut.voc share/kalvo/fl14.pic share/applications/org.kalvo.Kalvo.desktop \
         share/metainfo/org.kalvo.Kalvo.metainfo.xml share/man/man6/kalvo.6 \
         share/icons/hicolor/64x64/apps/kalvo.png share/icons/hicolor/256x256/apps/kalvo.png; do
  [ -f "$usr/$f" ] || { echo "not installed: $f"; exit 1; }
done

# The manual page names the data folder under the prefix it was installed to.
grep -qx '\.I /usr/share/kalvo/' "$usr/share/man/man6/kalvo.6" \
  || { echo "the manual page does not name /usr/share/kalvo/"; exit 1; }
! grep -q '@[A-Z_]*@' "$usr/share/man/man6/kalvo.6" \
  || { echo "the manual page keeps a placeholder"; exit 1; }

cd "$elsewhere"
printf '2 <wait 200> <shot title> <Esc>\n' > keys.txt
"$usr/bin/kalvo" --headless --keys keys.txt --shot-dir "$elsewhere" \
  || { echo "installed program failed: exit $?"; exit 1; }
[ -f title.png ] || { echo "no screenshot from the installed program"; exit 1; }

# A damaged installed picture must stop the installed program: proof that it
# reads the installed data, not the source tree's.
head -c 100 "$usr/share/kalvo/pc1.dat" > short && mv short "$usr/share/kalvo/pc1.dat"
status=0
"$usr/bin/kalvo" --headless --keys keys.txt --shot-dir "$elsewhere" 2>/dev/null || status=$?
[ "$status" -eq 100 ] || { echo "installed program did not read its own data (exit $status)"; exit 1; }
echo "staged install runs from another directory"
