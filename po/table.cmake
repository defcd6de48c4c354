# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the catalogue's entries as C++ table rows, {"English", "Hebrew"},
# for the report, which has the same words in the page without gettext.
#   cmake -DPO=he.po -DOUT=report_he.inc -P table.cmake
# Each entry is one msgid line and one msgstr line; an entry with a plural
# is msgid, msgid_plural, msgstr[0] and msgstr[1], one line each, and gives
# two rows: the singular's text for one, the plural's for any other number
# (the catalogue's rule, which the report's trn() follows).
file(READ "${PO}" po)
string(REPLACE ";" "\\073" po "${po}")  # CMake's list separator, as a C escape
# The header entry, up to the first empty line, is not a text; it says the rule.
string(FIND "${po}" "\n\n" header_end)
string(SUBSTRING "${po}" 0 ${header_end} header)
string(FIND "${header}" "Plural-Forms: nplurals=2\\073 plural=(n != 1)\\073" rule)
if(rule EQUAL -1)
  message(FATAL_ERROR "${PO}: the report knows the plural rule nplurals=2; plural=(n != 1) only")
endif()
string(SUBSTRING "${po}" ${header_end} -1 po)
if(po MATCHES "\n\"")
  message(FATAL_ERROR "${PO}: write each msgid and msgstr on one line")
endif()
set(q "\"([^\"\\\\]|\\\\.)*\"")
string(REGEX MATCHALL "\nmsgid ${q}\n(msgstr ${q}|msgid_plural ${q}\nmsgstr\\[0\\] ${q}\nmsgstr\\[1\\] ${q})\n"
       entries "${po}")
string(REGEX MATCHALL "\nmsgid " ids "${po}")
list(LENGTH entries n)
list(LENGTH ids expected)
if(NOT n EQUAL expected)
  message(FATAL_ERROR "${PO}: ${n} entries read of ${expected}")
endif()
set(rows "")
foreach(e IN LISTS entries)
  if(e MATCHES "\nmsgid_plural ")
    string(REGEX REPLACE "^\nmsgid (${q})\nmsgid_plural (${q})\nmsgstr\\[0\\] (${q})\nmsgstr\\[1\\] (${q})\n$"
           "{\\1, \\5},\n{\\3, \\7}," row "${e}")
  else()
    string(REGEX REPLACE "^\nmsgid (${q})\nmsgstr (${q})\n$" "{\\1, \\3}," row "${e}")
  endif()
  string(APPEND rows "${row}\n")
endforeach()
file(CONFIGURE OUTPUT "${OUT}" CONTENT "${rows}" @ONLY)
