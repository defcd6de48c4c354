// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libcurl, loaded when the share first needs it. The program does not link
// it: libcurl brings TLS, Kerberos, LDAP and SSH libraries with it, which a
// linked program maps and relocates at every start (some 17 MB resident, a
// report's whole budget) though only a run with a share and a report of a
// class folder ever send a request. <curl/curl.h> still gives the types and
// constants; the functions are called through the table below.
#pragma once

#include <curl/curl.h>

#include <string>

namespace share {

// The functions of libcurl the share calls, found in the loaded library.
struct CurlLibrary {
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_perform) easy_perform;
  decltype(&curl_easy_reset) easy_reset;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
};

// The library, loaded and curl_global_init run once, by the first call:
// make it before any thread makes a client. Null, with why in the
// locale's language, when the library cannot be loaded (every later call
// says the same).
const CurlLibrary* curl_library(std::string& why);

}  // namespace share
