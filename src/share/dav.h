// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A WebDAV client (RFC 4918) of the few requests the share needs, through
// libcurl: PUT a whole file, MKCOL a folder, PROPFIND a folder's files one
// level down, GET a file unless its ETag is still the one kept. Every
// request has time limits, so no server keeps it waiting for good.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "share/settings.h"

typedef void CURL;

namespace share {

struct CurlLibrary;

// What came back: the transfer's fault (none when the server answered),
// the status and what the answer said of itself.
struct Reply {
  int transfer = 0;  // a CURLcode; 0: the server answered
  std::string transfer_error;
  long status = 0;
  std::string body, etag, content_type;
};

// What a reply means for the share.
enum class Fault {
  kNone,
  kUnreachable,   // no connection, a name that does not resolve: try later
  kTimeout,       // a slow server: try later
  kUnauthorized,  // 401: the user or the password is wrong; stop until they change
  kForbidden,     // 403: this user may not do that
  kFull,          // 507: no room on the server
  kTooLarge,      // 413: the server takes no file that large
  kNoFolder,      // 404 / 409: the folder is not there
  kNotDav,        // an answer that is not WebDAV (a captive portal's login page)
  kServer,        // any other answer: try later
};

struct Entry {
  std::string name;  // decoded, without the folder's path
  bool folder = false;
  std::string etag;
};

class Dav {
 public:
  explicit Dav(Settings settings);
  ~Dav();
  Dav(const Dav&) = delete;
  Dav& operator=(const Dav&) = delete;

  // At most `seconds` for the whole of each next request (0: the usual limits).
  void limit_to(long seconds) { limit_ = seconds; }
  // A request under way is given up once the steady clock passes
  // `*deadline` (in nanoseconds; 0: none), so that the end of a run never
  // waits on a slow server for longer than it means to.
  void give_up_at(const std::atomic<long long>* deadline) { deadline_ = deadline; }

  Reply put(const std::string& url, const std::string& body);
  Reply mkcol(const std::string& url);
  Reply propfind(const std::string& url);                      // Depth: 1
  Reply get(const std::string& url, const std::string& etag);  // If-None-Match when given

  const Settings& settings() const { return settings_; }

  // What the bytes sent and received came to, since the client was made.
  long long bytes_up() const { return up_; }
  long long bytes_down() const { return down_; }

 private:
  Reply request(const std::string& method, const std::string& url, const std::string* body,
                const std::vector<std::string>& headers);
  Settings settings_;
  const CurlLibrary* curl_ = nullptr;  // null: libcurl cannot be loaded, for why_
  std::string why_;
  CURL* handle_ = nullptr;
  long limit_ = 0;
  const std::atomic<long long>* deadline_ = nullptr;
  long long up_ = 0, down_ = 0;
};

// The fault of a reply to `method` (its usual answers count as none).
Fault fault_of(const std::string& method, const Reply& r);

// The folder's entries of a PROPFIND's answer, the folder itself left out;
// false when the answer is no multistatus.
bool parse_multistatus(const std::string& xml, const std::string& folder_path,
                       std::vector<Entry>& out);

// A plain message for the fault, in the locale's language.
std::string describe(Fault f, const Reply& r);

// libcurl loaded and curl_global_init run, once, before any thread makes a
// client; false, with why, when libcurl cannot be loaded.
bool start_network(std::string& why);

}  // namespace share
