// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "share/curl_library.h"

#include <dlfcn.h>

#include <mutex>

#include "host/messages.h"
#include "host/printable.h"

namespace share {

using platform::_;
using platform::message;

namespace {

// The soname of libcurl built with OpenSSL (Debian's libcurl4), whose
// headers the share is built with.
constexpr const char* kName = "libcurl.so.4";

// Finds one function by name and stores it with the type of the given field, so a table entry has
// the signature <curl/curl.h> declares. Of several missing names only the first is kept, for the
// message.
template <typename F>
bool find(void* library, const char* name, F& function, std::string& missing) {
  void* address = dlsym(library, name);
  if (address == nullptr) {
    if (missing.empty()) missing = name;
    return false;
  }
  function = reinterpret_cast<F>(address);
  return true;
}

struct Loaded {
  CurlLibrary functions{};
  bool ok = false;
  std::string why;
};

// Fills the table and runs curl_global_init. ok turns true only at the very end, so a table with a
// null entry is never handed out by curl_library().
Loaded load() {
  Loaded l;
  auto fail = [&](const std::string& what) {
    l.why = message(_("the share needs libcurl (%s), which cannot be loaded: %s"), kName,
                    platform::printable(what).c_str());
    return l;
  };
  // Kept for the whole run: a client may be made again at any time.
  void* library = dlopen(kName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* error = dlerror();
    return fail(error != nullptr ? error : kName);
  }
  // Not part of the table, as it is called once, here.
  decltype(&curl_global_init) global_init = nullptr;
  CurlLibrary& f = l.functions;
  std::string missing;
  // Joined with &= and not &&, so each lookup runs whatever came before, and one failure leaves
  // all false.
  bool all = find(library, "curl_global_init", global_init, missing);
  all &= find(library, "curl_easy_init", f.easy_init, missing);
  all &= find(library, "curl_easy_setopt", f.easy_setopt, missing);
  all &= find(library, "curl_easy_getinfo", f.easy_getinfo, missing);
  all &= find(library, "curl_easy_perform", f.easy_perform, missing);
  all &= find(library, "curl_easy_reset", f.easy_reset, missing);
  all &= find(library, "curl_easy_cleanup", f.easy_cleanup, missing);
  all &= find(library, "curl_easy_strerror", f.easy_strerror, missing);
  all &= find(library, "curl_slist_append", f.slist_append, missing);
  all &= find(library, "curl_slist_free_all", f.slist_free_all, missing);
  if (!all) {
    l.why = message(_("the share needs libcurl (%s), which has no function %s"), kName,
                    missing.c_str());
    return l;
  }
  // Comes after the check above because its failure message already calls easy_strerror through
  // the table.
  if (CURLcode code = global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
    return fail(std::string("curl_global_init: ") + f.easy_strerror(code));
  l.ok = true;
  return l;
}

}  // namespace

// call_once lets one caller load while others wait for the result. A failure is kept like a
// success, so loading is not tried again in this run. The returned table is static: callers may
// hold the pointer and must not free it.
const CurlLibrary* curl_library(std::string& why) {
  static std::once_flag once;
  static Loaded loaded;
  std::call_once(once, [] { loaded = load(); });
  if (!loaded.ok) {
    why = loaded.why;
    return nullptr;
  }
  return &loaded.functions;
}

}  // namespace share
