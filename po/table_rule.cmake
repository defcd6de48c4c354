# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The rule that makes the report's table of Hebrew words from po/he.po.
function(kalvo_report_words dir)
  add_custom_command(
    OUTPUT "${dir}/report_he.inc"
    COMMAND "${CMAKE_COMMAND}" -DPO=${CMAKE_SOURCE_DIR}/po/he.po -DOUT=${dir}/report_he.inc
            -P "${CMAKE_SOURCE_DIR}/po/table.cmake"
    DEPENDS "${CMAKE_SOURCE_DIR}/po/he.po" "${CMAKE_SOURCE_DIR}/po/table.cmake"
    COMMENT "Writing the report's Hebrew words from he.po"
    VERBATIM)
endfunction()
