# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the GNU Unifont glyphs of the scripts a child's name may be written
# in that the program's own font lacks (Arabic and its presentation forms,
# Hebrew, Greek, Cyrillic, with Latin for what a name mixes in) as C++
# table rows, {code point, width, "hex rows"}, sorted by code point.
#   cmake -DHEX=/usr/share/unifont/unifont.hex -DOUT=unifont_glyphs.inc -P unifont_table.cmake
file(STRINGS "${HEX}" lines REGEX
  "^(00[2-7A-F][0-9A-F]|0(3[7-9A-F]|4[0-9A-F]|5[9A-F]|6[0-9A-F])[0-9A-F]|F(B[5-9A-F]|C[0-9A-F]|D[0-9A-F]|E[7-9A-F])[0-9A-F]):[0-9A-F]+$")
list(LENGTH lines n)
if(n LESS 1000)
  message(FATAL_ERROR "${HEX}: only ${n} glyphs of the scripts wanted")
endif()
set(rows "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^([0-9A-F]+):([0-9A-F]+)$" "\\1;\\2" parts "${line}")
  list(GET parts 0 cp)
  list(GET parts 1 bits)
  string(LENGTH "${bits}" size)
  math(EXPR width "${size} / 4")  # 16 rows of 8 or 16 pixels
  string(APPEND rows "{0x${cp}, ${width}, \"${bits}\"},\n")
endforeach()
file(CONFIGURE OUTPUT "${OUT}" CONTENT "${rows}" @ONLY)
