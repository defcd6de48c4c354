#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a staging directory and runs the installed program
# from an unrelated directory: it must find its own data, not the source
# tree's, and the desktop files must be where a desktop looks for them.
#   staged_install.sh BUILD_DIR SOURCE_DIR
set -eu
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
stage=$(mktemp -d)
elsewhere=$(mktemp -d)
trap 'rm -rf "$stage" "$elsewhere"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
usr="$stage/usr"
for f in bin/kalvo share/kalvo/pc1.dat share/kalvo/pc36.dat share/kalvo/tov.voc \
         share/kalvo/taut.voc share/kalvo/fl14.pic share/applications/org.kalvo.Kalvo.desktop \
         share/metainfo/org.kalvo.Kalvo.metainfo.xml share/man/man6/kalvo.6 \
         share/locale/he/LC_MESSAGES/kalvo.mo \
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

# The installed program knows no build tree: neither folder's name is in it.
# GCC's AddressSanitizer names each global's source file in full, whatever
# the prefix map says; a sanitizer build is never installed, so there the
# check is left to the release builds (the package's reproducibility check).
if [ "${KALVO_SANITIZED:-}" = 1 ]; then
  echo "sanitizer build: not checked for build paths"
elif strings -a "$usr/bin/kalvo" | grep -F -e "$source" -e "$build"; then
  echo "the installed program holds a build path"; exit 1
fi

# A moved prefix keeps bin/ and share/kalvo side by side: the program still
# finds its data.
moved="$stage/moved"
mv "$usr" "$moved"
rm -f title.png
"$moved/bin/kalvo" --headless --keys keys.txt --shot-dir "$elsewhere" \
  || { echo "program in a moved prefix failed: exit $?"; exit 1; }
[ -f title.png ] || { echo "no screenshot from the program in a moved prefix"; exit 1; }

# Its messages come from its own catalogue, found beside it.
LC_ALL=C.UTF-8 LANGUAGE=he "$moved/bin/kalvo" --report "$elsewhere/none.tsv" 2>&1 |
  grep -q 'לא היה אפשר לקרוא' || { echo "the moved program speaks no Hebrew"; exit 1; }

# A damaged installed picture must stop the installed program: proof that it
# reads the installed data, not the source tree's.
head -c 100 "$moved/share/kalvo/pc1.dat" > short && mv short "$moved/share/kalvo/pc1.dat"
status=0
"$moved/bin/kalvo" --headless --keys keys.txt --shot-dir "$elsewhere" 2>/dev/null || status=$?
[ "$status" -eq 100 ] || { echo "installed program did not read its own data (exit $status)"; exit 1; }

# A data folder that lacks a file is still the data folder: the program runs
# with what is there, as with a missing file in any data folder.
rm "$moved/share/kalvo/pc1.dat"
"$moved/bin/kalvo" --headless --keys keys.txt --shot-dir "$elsewhere" 2>/dev/null ||
  { echo "a data folder without pc1.dat was not taken (exit $?)"; exit 1; }

# With its data folder gone, it says where it looked and ends with 2, rather
# than running without pictures and voice.
rm -r "$moved/share/kalvo"
status=0
"$moved/bin/kalvo" --headless --keys keys.txt 2>err.txt || status=$?
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
if [ -d "$prefix/share/kalvo" ]; then
  # The program rightly finds the data at the prefix it was configured for.
  echo "note: $prefix/share/kalvo exists on this computer; not checked without data"
else
  [ "$status" -eq 2 ] || { echo "no data folder: exit $status, not 2"; cat err.txt; exit 1; }
  grep -q "found no folder with the program's pictures" err.txt &&
    grep -q -F "  $moved/share/kalvo" err.txt && grep -q -F "  $prefix/share/kalvo" err.txt ||
    { echo "no data folder: the message does not name the folders tried"; cat err.txt; exit 1; }
fi
echo "staged install runs from another directory and from a moved prefix"
