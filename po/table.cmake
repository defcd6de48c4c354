# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the catalogue's entries as C++ table rows, {"English", "Hebrew"},
# for the report, which has the same words in the page without gettext.
#   cmake -DPO=he.po -DOUT=report_he.inc -P table.cmake
# Each entry is one msgid line and one msgstr line.
file(READ "${PO}" po)
string(REPLACE ";" "\\073" po "${po}")  # CMake's list separator, as a C escape
# The header entry, up to the first empty line, is not a text.
string(FIND "${po}" "\n\n" header_end)
string(SUBSTRING "${po}" ${header_end} -1 po)
if(po MATCHES "\n\"")
  message(FATAL_ERROR "${PO}: write each msgid and msgstr on one line")
endif()
string(REGEX MATCHALL "\nmsgid \"([^\"\\\\]|\\\\.)*\"\nmsgstr \"([^\"\\\\]|\\\\.)*\"\n" entries "${po}")
string(REGEX MATCHALL "\nmsgid " ids "${po}")
list(LENGTH entries n)
list(LENGTH ids expected)
if(NOT n EQUAL expected)
  message(FATAL_ERROR "${PO}: ${n} entries read of ${expected}")
endif()
set(rows "")
foreach(e IN LISTS entries)
  string(REGEX REPLACE "^\nmsgid (\"([^\"\\\\]|\\\\.)*\")\nmsgstr (\"([^\"\\\\]|\\\\.)*\")\n$" "{\\1, \\3}," row "${e}")
  string(APPEND rows "${row}\n")
endforeach()
file(CONFIGURE OUTPUT "${OUT}" CONTENT "${rows}" @ONLY)
