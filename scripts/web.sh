#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds KALVO for a web browser: build-web/site/ then holds kalvo.html with
# its .js, .wasm and .data, ready for any static web server.
#   scripts/web.sh         build the page
#   scripts/web.sh --test  build it and play it through headless Chromium, on a
#                          desktop, on touch devices of many sizes, and as a
#                          class shares its devices, read the guides as the
#                          browser lays them out, and make the guide's
#                          pictures of the page again, and send a class's
#                          answers to a WebDAV server on the loopback
# The libraries it links (SDL, libpng, zlib, AdPlug's OPL emulator) are built
# once from their Debian source packages into a cache outside this tree:
# ${KALVO_WEB_CACHE:-~/.cache/kalvo-web}.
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

# The source packages come through a private apt configuration, so the
# system's own sources and lists stay as they are.
apt_private() {
  mkdir -p "$cache/apt/lists/partial" "$cache/apt/archives/partial"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
    >"$cache/apt/sources.list"
  set -- -o Dir::Etc::SourceList="$cache/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$cache/apt/lists" -o Dir::Cache="$cache/apt" "$@"
  [ "$(id -u)" -eq 0 ] && set -- -o APT::Sandbox::User=root "$@"
  apt-get "$@"
}

# Unpacks a source package (name, or name=version) once; prints its folder.
fetch() {
  name=${1%%=*}
  dir=$(find "$cache/src" -maxdepth 1 -type d -name "$name-*" | head -n 1)
  if [ -z "$dir" ]; then
    # Fresh lists for every fetch: a point release replaces the files they name.
    apt_private update -qq
    (cd "$cache/src" && apt_private source -qq "$1" >/dev/null)
    dir=$(find "$cache/src" -maxdepth 1 -type d -name "$name-*" | head -n 1)
  fi
  echo "$dir"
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

if [ ! -f "$prefix/zlib.done" ]; then
  d=$(fetch zlib=1:1.2.13.dfsg-1)
  cflags="-DHAVE_UNISTD_H -DHAVE_STDARG_H"
  archive z "$d" adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c \
    infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
  cp "$d/zlib.h" "$d/zconf.h" "$prefix/include/"
  touch "$prefix/zlib.done"
fi

if [ ! -f "$prefix/png.done" ]; then
  d=$(fetch libpng1.6)
  cp "$d/scripts/pnglibconf.h.prebuilt" "$d/pnglibconf.h"
  cflags="-I$prefix/include"
  archive png16 "$d" png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c \
    pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c
  cp "$d/png.h" "$d/pngconf.h" "$d/pnglibconf.h" "$prefix/include/"
  touch "$prefix/png.done"
fi

# Of AdPlug the program uses only its OPL emulators: Woody's, Tatsuyuki's,
# MAME's and Nuked's.
if [ ! -f "$prefix/adplug-emulators.done" ]; then
  d=$(fetch adplug)/src
  cflags=""
  archive adplug "$d" nukedopl.c nemuopl.cpp fmopl.c emuopl.cpp temuopl.cpp woodyopl.cpp
  mkdir -p "$prefix/include/adplug"
  for h in opl nemuopl nukedopl emuopl temuopl fmopl wemuopl woodyopl; do
    cp "$d/$h.h" "$prefix/include/adplug/"
  done
  cat >"$prefix/lib/pkgconfig/adplug.pc" <<EOF
prefix=$prefix
Name: adplug
Description: AdPlug's OPL emulators, built for the browser
Version: 2.3.3
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib -ladplug
EOF
  touch "$prefix/adplug-emulators.done"
fi

if [ ! -f "$prefix/sdl.done" ]; then
  d=$(fetch libsdl2)
  emcmake cmake -S "$d" -B "$cache/obj/sdl" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >/dev/null
  cmake --build "$cache/obj/sdl" -j "$jobs" >/dev/null
  cmake --install "$cache/obj/sdl" >/dev/null
  touch "$prefix/sdl.done"
fi

cmake -S . -B build-web -G Ninja -DCMAKE_TOOLCHAIN_FILE="$tree/web/toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DKALVO_WERROR=ON -DKALVO_TESTS=OFF -DKALVO_BENCHMARKS=OFF >/dev/null
cmake --build build-web -j "$jobs"
scripts/web_source.sh build-web/site "$cache/src"
echo "kalvo: the page is in $tree/build-web/site (serve it, then open kalvo.html)"

if $test_too; then
  # The page links its source, and the source holds the project and every
  # library's source package.
  grep -q 'href="kalvo-source.tar.gz"' build-web/site/kalvo.html
  members=$(tar -tzf build-web/site/kalvo-source.tar.gz)
  for m in '/COPYING$' '/scripts/web.sh$' 'debian-sources/libsdl2_.*\.dsc$' \
           'debian-sources/adplug_.*\.orig\.tar' 'debian-sources/libpng1.6_.*\.debian\.tar' \
           'debian-sources/zlib_.*\.dsc$' 'licences/emscripten.copyright$'; do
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
  node tests/web/file_name_test.js
  NODE_PATH="$npm_dir/node_modules" node tests/web/browser_test.js build-web/site tests/golden build-web/browser-test
  NODE_PATH="$npm_dir/node_modules" node tests/web/rest_test.js build-web/site tests/golden
  NODE_PATH="$npm_dir/node_modules" node tests/web/devices_test.js build-web/site tests/golden build-web/devices-test
  NODE_PATH="$npm_dir/node_modules" node tests/web/class_test.js build-web/site tests/golden build-web/class-test
  NODE_PATH="$npm_dir/node_modules" node tests/web/guide_test.js build-web/guide-test
  # The guide's pictures of the page, and of the report page the program
  # itself makes, so with the program built for this machine.
  cmake -S . -B build-web/native -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALVO_TESTS=OFF \
    -DKALVO_BENCHMARKS=OFF >/dev/null
  cmake --build build-web/native -j "$jobs" --target kalvo >/dev/null
  NODE_PATH="$npm_dir/node_modules" node tests/web/guide_page_test.js build-web/site build-web/native/kalvo \
    build-web/guide-page
  # The share: the page, the desktop and the teacher's report on one Apache httpd.
  NODE_PATH="$npm_dir/node_modules" node tests/web/share_test.js build-web/site build-web/native/kalvo \
    tests/golden build-web/share-test
fi
exit 0
}
