# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiles KALVO to WebAssembly with Debian's emscripten, against the
# SDL, libpng, zlib and OPL emulator that scripts/web.sh builds into the
# prefix named by the environment variable KALVO_WEB_PREFIX.
set(KALVO_EMSCRIPTEN_ROOT "/usr/share/emscripten" CACHE PATH "Where emscripten is installed")
include("${KALVO_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

set(KALVO_WEB_PREFIX "$ENV{KALVO_WEB_PREFIX}")
if(NOT KALVO_WEB_PREFIX)
  message(FATAL_ERROR "KALVO_WEB_PREFIX names no prefix: build with scripts/web.sh")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${KALVO_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${KALVO_WEB_PREFIX}")
# Emscripten's own SDL2 package would fetch SDL from the internet at build time.
set(SDL2_DIR "${KALVO_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "" FORCE)
set(PNG_LIBRARY "${KALVO_WEB_PREFIX}/lib/libpng16.a" CACHE FILEPATH "" FORCE)
set(PNG_PNG_INCLUDE_DIR "${KALVO_WEB_PREFIX}/include" CACHE PATH "" FORCE)
set(ZLIB_LIBRARY "${KALVO_WEB_PREFIX}/lib/libz.a" CACHE FILEPATH "" FORCE)
set(ZLIB_INCLUDE_DIR "${KALVO_WEB_PREFIX}/include" CACHE PATH "" FORCE)
set(ENV{PKG_CONFIG_LIBDIR} "${KALVO_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The program ends its run by throwing, which emscripten leaves out by default.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
