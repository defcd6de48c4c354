#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds KALVO for a web browser: build-web/site/ then holds kalvo.html with
# its .js, .wasm and .data, ready for any static web server.
#   scripts/web.sh         build the page
#   scripts/web.sh --test  build it and play it through headless Chromium, on a
#                          desktop, on touch devices of many sizes, and as a
#                          class shares its devices, read the guides and the
#                          Hebrew messages as the browser lays them out, and
#                          make the guide's pictures of the page again, and
#                          send a class's answers to a WebDAV server on the
#                          loopback
# The libraries it links (SDL, libpng, zlib, AdPlug's OPL emulator,
# utf8proc and libxlsxwriter) are built once from their Debian source
# packages into a cache outside this tree:
# ${KALVO_WEB_CACHE:-~/.cache/kalvo-web}. apt fetches those source packages
# from the machine's own apt sources (their "deb" entries read as "deb-src"),
# each at the version set below.
{ # Read whole before it runs, so that an edit during a run cannot change it.
set -eu
cd "$(dirname "$0")/.."
tree=$(pwd)
test_too=false
[ "${1:-}" = "--test" ] && test_too=true

if $test_too; then scripts/deps.sh --web-test; else scripts/deps.sh --web; fi

cache=${KALVO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kalvo-web}
prefix=$cache/prefix
jobs=${KALVO_JOBS:-6}
# Debian's emscripten finds its JavaScript packages only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
export KALVO_WEB_PREFIX="$prefix"
mkdir -p "$cache/src" "$prefix/include" "$prefix/lib/pkgconfig"

# The Debian 12 source packages the page is built from, each at one version,
# so that the same tree builds the same page. A changed version here builds
# that library (and what is built on it) afresh.
zlib_version=1:1.2.13.dfsg-1
png_version=1.6.39-2+deb12u6
adplug_version=2.3.3+dfsg-2
sdl_version=2.26.5+dfsg-1
xlsxwriter_version=1.1.4-2
utf8proc_version=2.8.0-1

# The source packages come through a private apt configuration, so the
# system's own sources and lists stay as they are; its proxy and keys are
# the system's.
apt_private() {
  tool=$1
  shift
  set -- -o Dir::Etc::SourceList="$cache/apt/sources.list" -o Dir::Etc::SourceParts="$cache/apt/sources.list.d" \
    -o Dir::State::Lists="$cache/apt/lists" -o Dir::Cache="$cache/apt" "$@"
  [ "$(id -u)" -eq 0 ] && set -- -o APT::Sandbox::User=root "$@"
  "$tool" "$@"
}

# Fresh lists, once a run and only when a package is to be fetched: a point
# release replaces the files they name, and the machine's sources may have
# changed.
apt_ready=false
apt_lists() {
  $apt_ready && return 0
  mkdir -p "$cache/apt/lists/partial" "$cache/apt/archives/partial"
  scripts/deb_src.sh "$cache/apt"
  apt_private apt-get update -qq
  apt_ready=true
}

# Unpacks the source package NAME at VERSION once, in a folder of its own
# named by both (with its .dsc and archives); sets $src to the unpacked tree
# and adds the folder to $sources.
fetch() {
  name=$1 version=$2
  # As Debian names the files of a package: no epoch.
  home=$cache/src/${name}_${version#*:}
  if [ ! -d "$home" ]; then
    apt_lists
    if ! apt_private apt-cache showsrc --only-source "$name" 2>/dev/null | grep -qx "Version: $version"; then
      have=$(apt_private apt-cache showsrc --only-source "$name" 2>/dev/null | sed -n 's/^Version: //p' |
        sort -u | paste -sd ' ' -)
      echo "web.sh: the machine's apt sources offer no source package $name version $version" \
        "(they have: ${have:-none}); add a source that has it, or set the version in scripts/web.sh" >&2
      exit 1
    fi
    # Unpacked beside, then moved in whole: a fetch cut short leaves nothing
    # that a later run would take for the package.
    rm -rf "$home.part"
    mkdir -p "$home.part"
    (cd "$home.part" && apt_private apt-get source -qq "$name=$version" >/dev/null)
    mv "$home.part" "$home"
  fi
  src=$(find "$home" -mindepth 1 -maxdepth 1 -type d)
  if [ -z "$src" ] || [ "$(echo "$src" | wc -l)" -ne 1 ]; then
    echo "web.sh: $home holds no single unpacked source; remove it and build again" >&2
    exit 1
  fi
  sources="$sources $home"
}
sources=""

# Whether library LIB was built, whole, from the sources that KEY names.
built() {
  [ "$(cat "$prefix/$1.built" 2>/dev/null)" = "$2" ]
}

# Compiles C or C++ sources of a folder into one static library.
archive() {
  lib=$1 dir=$2
  shift 2
  objs=""
  mkdir -p "$cache/obj/$lib"
  for f in "$@"; do
    o="$cache/obj/$lib/$(basename "$f").o"
    case "$f" in
      *.c) emcc -O2 $cflags -c "$dir/$f" -o "$o" ;;
      *) em++ -O2 $cflags -c "$dir/$f" -o "$o" ;;
    esac
    objs="$objs $o"
  done
  rm -f "$prefix/lib/lib$lib.a"
  emar rcs "$prefix/lib/lib$lib.a" $objs
}

# Writes the pkg-config file NAME.pc of a library built for the browser, at
# the upstream part of its Debian VERSION (no epoch, no Debian revision, no
# "+dfsg"); CFLAGS and LIBS follow the prefix's own -I and -L.
pkg_config() {
  pc_name=$1 pc_description=$2 pc_version=${3#*:} pc_cflags=$4 pc_libs=$5
  cat >"$prefix/lib/pkgconfig/$pc_name.pc" <<EOF
prefix=$prefix
Name: $pc_name
Description: $pc_description
Version: ${pc_version%%[+-]*}
Cflags: -I\${prefix}/include$pc_cflags
Libs: -L\${prefix}/lib $pc_libs
EOF
}

# library LIB PACKAGE VERSION ALSO
# Fetches the source package PACKAGE at VERSION (once) whatever was built,
# since the page's source holds them all, and has build_LIB build library
# LIB from it ($src) again when the versions it was built from differ from
# VERSION and from those of the libraries it is compiled against, which
# ALSO names ("package version, ..."). The stamp goes first and comes back
# only once the build is whole, so that a build cut short is done again.
# The words stay positional: sh has no local variables, and what fetch and
# archive set would overwrite names of its own.
library() {
  fetch "$2" "$3"
  key="$2 $3${4:+, $4}"
  built "$1" "$key" && return 0
  rm -f "$prefix/$1.built"
  "build_$1"
  echo "$key" >"$prefix/$1.built"
}

build_zlib() {
  cflags="-DHAVE_UNISTD_H -DHAVE_STDARG_H"
  archive z "$src" adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c \
    infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
}

# libpng is compiled against zlib's headers.
build_png() {
  cp "$src/scripts/pnglibconf.h.prebuilt" "$src/pnglibconf.h"
  cflags="-I$prefix/include"
  archive png16 "$src" png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c \
    pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c
  cp "$src/png.h" "$src/pngconf.h" "$src/pnglibconf.h" "$prefix/include/"
}

# Of AdPlug the program uses only its OPL emulators: Woody's, Tatsuyuki's,
# MAME's and Nuked's.
build_adplug() {
  d=$src/src
  cflags=""
  archive adplug "$d" nukedopl.c nemuopl.cpp fmopl.c emuopl.cpp temuopl.cpp woodyopl.cpp
  rm -rf "$prefix/include/adplug"
  mkdir -p "$prefix/include/adplug"
  for h in opl nemuopl nukedopl emuopl temuopl fmopl wemuopl woodyopl; do
    cp "$d/$h.h" "$prefix/include/adplug/"
  done
  pkg_config adplug "AdPlug's OPL emulators, built for the browser" "$adplug_version" "" "-ladplug"
}

# libxlsxwriter, for the report's workbook, is compiled against zlib's
# headers; its own copy of minizip writes the archive.
build_xlsxwriter() {
  cflags="-I$prefix/include -I$src/include -DNOCRYPT -DNOUNCRYPT -DUSE_STANDARD_TMPFILE"
  archive xlsxwriter "$src" $(cd "$src" && ls src/*.c) third_party/minizip/ioapi.c \
    third_party/minizip/zip.c $(cd "$src" && ls third_party/md5/md5.c 2>/dev/null || true)
  rm -rf "$prefix/include/xlsxwriter"
  cp -r "$src/include/xlsxwriter" "$src/include/xlsxwriter.h" "$prefix/include/"
  pkg_config xlsxwriter "libxlsxwriter, built for the browser" "$xlsxwriter_version" "" "-lxlsxwriter -lz"
}

# utf8proc, by which children's names are compared in Unicode's composed
# form, on the page as on the desktop.
build_utf8proc() {
  cflags="-DUTF8PROC_STATIC"
  archive utf8proc "$src" utf8proc.c
  cp "$src/utf8proc.h" "$prefix/include/"
  pkg_config libutf8proc "utf8proc, built for the browser" "$utf8proc_version" " -DUTF8PROC_STATIC" \
    "-lutf8proc"
}

build_sdl() {
  # What another version installed goes first, and its build folder with it.
  if [ -f "$cache/obj/sdl/install_manifest.txt" ]; then
    xargs rm -f <"$cache/obj/sdl/install_manifest.txt"
  fi
  rm -rf "$cache/obj/sdl"
  emcmake cmake -S "$src" -B "$cache/obj/sdl" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >/dev/null
  cmake --build "$cache/obj/sdl" -j "$jobs" >/dev/null
  cmake --install "$cache/obj/sdl" >/dev/null
}

library zlib zlib "$zlib_version" ""
library png libpng1.6 "$png_version" "zlib $zlib_version"
library adplug adplug "$adplug_version" ""
library xlsxwriter libxlsxwriter "$xlsxwriter_version" "zlib $zlib_version"
library utf8proc utf8proc "$utf8proc_version" ""
library sdl libsdl2 "$sdl_version" ""

cmake -S . -B build-web -G Ninja -DCMAKE_TOOLCHAIN_FILE="$tree/web/toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DKALVO_WERROR=ON -DKALVO_TESTS=OFF -DKALVO_BENCHMARKS=OFF >/dev/null
cmake --build build-web -j "$jobs"
scripts/web_source.sh build-web/site $sources
echo "kalvo: the page is in $tree/build-web/site (serve it, then open kalvo.html)"

if $test_too; then
  # The page links its source, and the source holds the project and every
  # library's source package.
  grep -q 'href="kalvo-source.tar.gz"' build-web/site/kalvo.html
  members=$(tar -tzf build-web/site/kalvo-source.tar.gz)
  for m in '/COPYING$' '/scripts/web.sh$' 'debian-sources/libsdl2_.*\.dsc$' \
           'debian-sources/adplug_.*\.orig\.tar' 'debian-sources/libpng1.6_.*\.debian\.tar' \
           'debian-sources/zlib_.*\.dsc$' 'debian-sources/utf8proc_.*\.dsc$' \
           'licences/emscripten.copyright$'; do
    echo "$members" | grep -q "$m" || { echo "the page's source lacks $m" >&2; exit 1; }
  done
  # playwright-core drives the system's Chromium; it downloads no browser.
  # 1.61 is its last release that runs on Debian 12's Node.js 18.
  playwright=1.61.1
  npm_dir=$cache/npm-$playwright
  if [ ! -d "$npm_dir/node_modules/playwright-core" ]; then
    mkdir -p "$npm_dir"
    npm install --silent --no-audit --no-fund --prefix "$npm_dir" "playwright-core@$playwright"
  fi
  # The program built for this machine: the page's report is compared with
  # its report, and the guide's report page is made by it.
  cmake -S . -B build-web/native -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALVO_TESTS=OFF \
    -DKALVO_BENCHMARKS=OFF >/dev/null
  cmake --build build-web/native -j "$jobs" --target kalvo >/dev/null
  node tests/web/record_rules_test.js build-web/site
  node tests/web/report_bytes_test.js build-web/site build-web/native/kalvo
  NODE_PATH="$npm_dir/node_modules" node tests/web/browser_test.js build-web/site tests/golden build-web/browser-test
  NODE_PATH="$npm_dir/node_modules" node tests/web/rest_test.js build-web/site tests/golden
  NODE_PATH="$npm_dir/node_modules" node tests/web/devices_test.js build-web/site tests/golden build-web/devices-test
  NODE_PATH="$npm_dir/node_modules" node tests/web/class_test.js build-web/site tests/golden build-web/class-test
  NODE_PATH="$npm_dir/node_modules" node tests/web/corner_outputs_test.js build-web/site build-web/corner-outputs
  NODE_PATH="$npm_dir/node_modules" node tests/web/record_stream_test.js build-web/site build-web/native/kalvo
  NODE_PATH="$npm_dir/node_modules" node tests/web/guide_test.js build-web/guide-test
  NODE_PATH="$npm_dir/node_modules" node tests/web/messages_test.js
  # The guide's pictures of the page, and of the report page the program
  # itself makes.
  NODE_PATH="$npm_dir/node_modules" node tests/web/guide_page_test.js build-web/site build-web/native/kalvo \
    build-web/guide-page
  # The share: the page, the desktop and the teacher's report on one Apache httpd.
  NODE_PATH="$npm_dir/node_modules" node tests/web/share_test.js build-web/site build-web/native/kalvo \
    tests/golden build-web/share-test
fi
exit 0
}
