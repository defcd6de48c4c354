# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Completes the site after emscripten has written kalvo.html, .js, .wasm and
# .data and the report's module: copies the page's own files (PAGE_FILES,
# comma-separated) and icons beside them, writes the web app manifests
# (Hebrew and English) and the service worker, which keeps exactly this
# build's files under a name made from their content, and puts a compressed
# copy beside each file that is not compressed already (NAME.gz, and
# NAME.br where Debian's brotli is installed), for a server to send in its
# place (see the README).
#   cmake -DSITE=DIR -DSOURCE=DIR -DPAGE_FILES=a.js,b.css -P site.cmake
foreach(var SITE SOURCE PAGE_FILES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "site.cmake: ${var} is not set")
  endif()
endforeach()

string(REPLACE "," ";" page_files "${PAGE_FILES}")
set(icons kalvo-192.png kalvo-512.png)
foreach(f ${page_files})
  file(COPY_FILE "${SOURCE}/${f}" "${SITE}/${f}" ONLY_IF_DIFFERENT)
endforeach()
foreach(f ${icons})
  file(COPY_FILE "${SOURCE}/icons/${f}" "${SITE}/${f}" ONLY_IF_DIFFERENT)
endforeach()

# One manifest a language; the page links the one of its own language.
function(write_manifest lang dir name description)
  set(json [=[{
  "id": "kalvo.html",
  "name": "@name@",
  "short_name": "KALVO",
  "description": "@description@",
  "lang": "@lang@",
  "dir": "@dir@",
  "start_url": "kalvo.html",
  "scope": "./",
  "display": "fullscreen",
  "orientation": "any",
  "background_color": "#000000",
  "theme_color": "#000000",
  "icons": [
    { "src": "kalvo-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any" },
    { "src": "kalvo-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any" }
  ]
}
]=])
  file(CONFIGURE OUTPUT "${SITE}/kalvo-${lang}.webmanifest" CONTENT "${json}" @ONLY)
endfunction()
write_manifest(he rtl "KALVO · חשבון לכיתות א׳–ב׳"
               "תרגול חשבון לכיתות א׳ ו־ב׳: זיהוי מספרים, יחסים, חיבור, חיסור, כפל וחילוק")
write_manifest(en ltr "KALVO · arithmetic for grades 1–2"
               "Arithmetic drill for the first and second grades: numbers, relations, addition, subtraction, multiplication and division")

# Every file of the site with its SHA-256; the set's own name is the hash of
# that list, so any change to any file makes a new set.
# The source archive beside them is a download, not part of the page.
set(files kalvo.html kalvo.js kalvo.wasm kalvo.data kalvo_report.js kalvo_report.wasm ${page_files}
          ${icons} kalvo-he.webmanifest kalvo-en.webmanifest)
set(list "")
set(entries "")
foreach(f ${files})
  if(NOT EXISTS "${SITE}/${f}")
    message(FATAL_ERROR "site.cmake: ${SITE}/${f} is missing")
  endif()
  file(SHA256 "${SITE}/${f}" sum)
  string(APPEND list "${f} ${sum}\n")
  if(entries)
    string(APPEND entries ", ")
  endif()
  string(APPEND entries "\"${f}\": \"${sum}\"")
endforeach()
string(SHA256 set_hash "${list}")
string(SUBSTRING "${set_hash}" 0 16 KALVO_SITE_HASH)
# One line of JSON: sw.js reads it as a string.
set(KALVO_SITE_FILES "{${entries}}")
configure_file("${SOURCE}/sw.js" "${SITE}/sw.js" @ONLY)
message(STATUS "kalvo: site files kept as kalvo-${KALVO_SITE_HASH}")

# The copies a server sends in place of a file to a browser that takes
# them: gzip at its best (-n: no name or time in it, so the same build
# gives the same bytes), and Brotli at its best. A copy left from an
# earlier build that this one cannot make again goes, so that no server
# sends an old file under a new name.
find_program(KALVO_GZIP gzip REQUIRED)
find_program(KALVO_BROTLI brotli)
foreach(f ${files} sw.js)
  if(f MATCHES "\\.png$")
    continue()  # compressed already
  endif()
  execute_process(COMMAND "${KALVO_GZIP}" -9nc "${SITE}/${f}" OUTPUT_FILE "${SITE}/${f}.gz"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "site.cmake: gzip could not compress ${f}")
  endif()
  if(KALVO_BROTLI)
    execute_process(COMMAND "${KALVO_BROTLI}" -q 11 -f -o "${SITE}/${f}.br" "${SITE}/${f}"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "site.cmake: brotli could not compress ${f}")
    endif()
  else()
    file(REMOVE "${SITE}/${f}.br")
  endif()
endforeach()
