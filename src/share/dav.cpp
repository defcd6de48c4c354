// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "share/dav.h"

#include <chrono>
#include <cstring>
#include <mutex>

#include "host/messages.h"
#include "host/printable.h"
#include "share/curl_library.h"

namespace share {

using platform::_;
using platform::message;

namespace {

// libcurl hands over the body in pieces of size * n bytes, without a closing zero. The return
// value must be that same count: another number makes libcurl end the transfer with a write error.
std::size_t keep_body(char* data, std::size_t size, std::size_t n, void* out) {
  static_cast<std::string*>(out)->append(data, size * n);
  return size * n;
}

// Called once for each header line. The name is compared without regard to case, and the value
// keeps its quotes, because get() sends it back as it stands: from ETag: "a1" and its line end,
// "a1" with both quotes is kept.
std::size_t keep_header(char* data, std::size_t size, std::size_t n, void* out) {
  std::string_view line(data, size * n);
  auto* r = static_cast<Reply*>(out);
  if (line.size() > 5 && strncasecmp(line.data(), "etag:", 5) == 0) {
    line.remove_prefix(5);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
      line.remove_suffix(1);
    r->etag = line;
  }
  return size * n;
}

// libcurl calls this during a transfer, and a result other than 0 aborts it. fault_of() then sees
// a transfer error that is no timeout and reports kUnreachable. The deadline is atomic because
// another thread may set it while the request runs; 0 means none.
int past_deadline(void* deadline, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const long long at = static_cast<const std::atomic<long long>*>(deadline)->load();
  const long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
  return at != 0 && now > at ? 1 : 0;
}

// Either sign is enough, as a page may come without a fitting content type.
bool is_html(const Reply& r) {
  return r.content_type.find("html") != std::string::npos ||
         r.body.find("<html") != std::string::npos || r.body.find("<HTML") != std::string::npos;
}

// The local name of the element that starts at xml[at] ('<'), or empty.
std::string_view element_at(std::string_view xml, std::size_t at, bool& closing) {
  // For </D:href> closing becomes true, i moves past the slash, and the prefix up to the colon is
  // dropped, which leaves href. Servers choose their own prefixes, so only the local name is
  // compared.
  std::size_t i = at + 1;
  closing = i < xml.size() && xml[i] == '/';
  if (closing) ++i;
  std::size_t end = xml.find_first_of(" \t\r\n/>", i);
  // A tag cut off at the end of the text has no name.
  if (end == std::string_view::npos) return {};
  std::string_view name = xml.substr(i, end - i);
  if (auto colon = name.find(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
  return name;
}

// Each stretch of `xml` inside an element of local name `name`.
std::vector<std::string_view> inside(std::string_view xml, std::string_view name) {
  // The results are views into xml, so its text must outlive them. For the name href,
  // <D:href>/a/</D:href> gives /a/. One start is remembered at a time, which is enough for
  // elements that do not hold one of the same name.
  std::vector<std::string_view> out;
  std::size_t open = std::string_view::npos;
  for (std::size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1)) {
    bool closing = false;
    if (element_at(xml, at, closing) != name) continue;
    std::size_t gt = xml.find('>', at);
    if (gt == std::string_view::npos) break;
    if (!closing && xml[gt - 1] == '/') {
      out.push_back({});  // <name/>: there, and empty
    } else if (!closing) {
      open = gt + 1;
    } else if (open != std::string_view::npos) {
      out.push_back(xml.substr(open, at - open));
      open = std::string_view::npos;
    }
  }
  return out;
}

// Turns entities back into characters in a single pass, so what an entity yields is not read
// again: &amp;lt; becomes &lt; and stays so. A named entity other than the five is dropped, and an
// & with no semicolon after it is copied along with the rest.
std::string unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
      continue;
    }
    std::size_t semi = text.find(';', i);
    if (semi == std::string_view::npos) {
      out += text.substr(i);
      break;
    }
    std::string_view entity = text.substr(i + 1, semi - i - 1);
    if (entity == "amp")
      out += '&';
    else if (entity == "lt")
      out += '<';
    else if (entity == "gt")
      out += '>';
    else if (entity == "quot")
      out += '"';
    else if (entity == "apos")
      out += '\'';
    else if (!entity.empty() && entity[0] == '#') {
      // The number is hexadecimal after x, else decimal: &#x26; and &#38; both give 38, which is
      // &.
      unsigned long cp = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X')
                             ? std::strtoul(std::string(entity.substr(2)).c_str(), nullptr, 16)
                             : std::strtoul(std::string(entity.substr(1)).c_str(), nullptr, 10);
      if (cp < 0x80) out += static_cast<char>(cp);  // hrefs are percent-encoded beyond ASCII
    }
    i = semi;
  }
  return out;
}

// For a string of blanks alone the first erase removes everything; the second then starts at npos
// + 1, which is 0, and is harmless.
std::string trimmed(std::string s) {
  s.erase(0, s.find_first_not_of(" \t\r\n"));
  s.erase(s.find_last_not_of(" \t\r\n") + 1);
  return s;
}

// The path of an href, given as a path or a whole URL, decoded.
std::string path_of(std::string href) {
  if (auto scheme = href.find("://"); scheme != std::string::npos) {
    auto slash = href.find('/', scheme + 3);
    href = slash == std::string::npos ? "/" : href.substr(slash);
  }
  return url_decoded(href);
}

}  // namespace

bool start_network(std::string& why) {
  return curl_library(why) != nullptr;
}

// Does not throw when libcurl or a handle cannot be had: handle_ stays null, and request() answers
// with CURLE_FAILED_INIT. A handle must not be used by two threads at once, so neither must a Dav.
Dav::Dav(Settings settings) : settings_(std::move(settings)) {
  curl_ = curl_library(why_);
  if (curl_ != nullptr) handle_ = curl_->easy_init();
}

Dav::~Dav() {
  if (handle_ != nullptr) curl_->easy_cleanup(handle_);
}

// Every method goes through here, blocking until the transfer ends. A failure comes back in the
// Reply, for fault_of() to judge.
Reply Dav::request(const std::string& method, const std::string& url, const std::string* body,
                   const std::vector<std::string>& headers) {
  Reply r;
  if (handle_ == nullptr) {
    r.transfer = CURLE_FAILED_INIT;
    r.transfer_error = curl_ == nullptr ? why_ : "curl_easy_init";
    return r;
  }
  const CurlLibrary& c = *curl_;
  // Options stay on a handle until reset, so without this a body or header list of the last
  // request, whose memory may be gone, would be used again.
  c.easy_reset(handle_);  // the connection is kept for the next request
  // Starts empty, so that an error libcurl wrote no text for can be told below and gets the
  // general wording of its code.
  char error[CURL_ERROR_SIZE] = "";
  c.easy_setopt(handle_, CURLOPT_URL, url.c_str());
  c.easy_setopt(handle_, CURLOPT_ERRORBUFFER, error);
  c.easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);  // on a thread of its own
  c.easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, "http,https");
  c.easy_setopt(handle_, CURLOPT_CUSTOMREQUEST, method.c_str());
  // A server that does not answer within these is tried again later.
  c.easy_setopt(handle_, CURLOPT_CONNECTTIMEOUT, limit_ > 0 ? std::min(limit_, 10L) : 10L);
  // This bounds the whole transfer, connecting included: a limit of 30 allows 10 seconds to
  // connect and 30 in all, a limit of 3 allows 3 for both.
  c.easy_setopt(handle_, CURLOPT_TIMEOUT, limit_ > 0 ? limit_ : 120L);
  // Less than 1 byte a second for 30 seconds ends the transfer as a timeout, well before the 120
  // seconds are over.
  c.easy_setopt(handle_, CURLOPT_LOW_SPEED_LIMIT, 1L);
  c.easy_setopt(handle_, CURLOPT_LOW_SPEED_TIME, 30L);
  c.easy_setopt(handle_, CURLOPT_USERAGENT, "kalvo");
  if (deadline_ != nullptr) {
    c.easy_setopt(handle_, CURLOPT_XFERINFOFUNCTION, past_deadline);
    c.easy_setopt(handle_, CURLOPT_XFERINFODATA, deadline_);
    // libcurl calls the progress function only when NOPROGRESS is 0; without this line the
    // deadline would have no effect.
    c.easy_setopt(handle_, CURLOPT_NOPROGRESS, 0L);
  }
  if (!settings_.user.empty() || !settings_.password.empty()) {
    c.easy_setopt(handle_, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    c.easy_setopt(handle_, CURLOPT_USERNAME, settings_.user.c_str());
    c.easy_setopt(handle_, CURLOPT_PASSWORD, settings_.password.c_str());
  }
  curl_slist* list = nullptr;
  // slist_append copies each string, but the list itself is used during the transfer, so it is
  // freed only after easy_perform.
  for (const std::string& h : headers) list = c.slist_append(list, h.c_str());
  list = c.slist_append(list, "Expect:");  // no wait for "100 Continue"
  c.easy_setopt(handle_, CURLOPT_HTTPHEADER, list);
  if (body != nullptr) {
    // libcurl does not copy these bytes; the caller's string outlives the call, as easy_perform
    // returns only when done. POSTFIELDS alone would make it a POST, but the custom method set
    // above names it PUT or PROPFIND. The size is given so that a zero byte does not end the body.
    c.easy_setopt(handle_, CURLOPT_POSTFIELDS, body->data());
    c.easy_setopt(handle_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
  } else if (method == "GET") {
    c.easy_setopt(handle_, CURLOPT_HTTPGET, 1L);
  } else {
    c.easy_setopt(handle_, CURLOPT_NOBODY, 0L);
  }
  c.easy_setopt(handle_, CURLOPT_WRITEFUNCTION, keep_body);
  c.easy_setopt(handle_, CURLOPT_WRITEDATA, &r.body);
  c.easy_setopt(handle_, CURLOPT_HEADERFUNCTION, keep_header);
  c.easy_setopt(handle_, CURLOPT_HEADERDATA, &r);
  CURLcode code = c.easy_perform(handle_);
  c.slist_free_all(list);
  r.transfer = code;
  if (code != CURLE_OK) r.transfer_error = error[0] != '\0' ? error : c.easy_strerror(code);
  // Stays 0 when no answer came. It may be 200 although the transfer broke off later, which is why
  // fault_of() looks at the transfer first.
  c.easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &r.status);
  char* type = nullptr;
  if (c.easy_getinfo(handle_, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type != nullptr)
    r.content_type = type;
  // getinfo writes through the pointer it is given, so each variable must have the exact type of
  // its query: curl_off_t for the _T sizes, long for the header and request sizes.
  curl_off_t up = 0, down = 0, head = 0, req = 0;
  c.easy_getinfo(handle_, CURLINFO_SIZE_UPLOAD_T, &up);
  c.easy_getinfo(handle_, CURLINFO_SIZE_DOWNLOAD_T, &down);
  long h = 0, q = 0;
  c.easy_getinfo(handle_, CURLINFO_HEADER_SIZE, &h);
  c.easy_getinfo(handle_, CURLINFO_REQUEST_SIZE, &q);
  head = h;
  req = q;
  // Failed transfers count too, with what went over the line before they ended.
  up_ += up + req;
  down_ += down + head;
  return r;
}

Reply Dav::put(const std::string& url, const std::string& body) {
  return request("PUT", url, &body, {"Content-Type: text/tab-separated-values; charset=utf-8"});
}

Reply Dav::mkcol(const std::string& url) {
  return request("MKCOL", url, nullptr, {});
}

// Asks for the two properties parse_multistatus() reads, and no others. Depth 1 brings the folder
// itself along with its entries; the parser leaves it out.
Reply Dav::propfind(const std::string& url) {
  static const std::string ask =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:resourcetype/><D:getetag/></D:prop></D:propfind>\n";
  return request("PROPFIND", url, &ask,
                 {"Depth: 1", "Content-Type: application/xml; charset=utf-8"});
}

// With an ETag given, an unchanged file is answered by 304 and no content. fault_of() counts that
// as no fault, so the caller must look at the status before it takes the body for the file.
Reply Dav::get(const std::string& url, const std::string& etag) {
  if (etag.empty()) return request("GET", url, nullptr, {});
  return request("GET", url, nullptr, {"If-None-Match: " + etag});
}

// The order matters: the transfer is judged before the status, and the statuses that mean the same
// for every method before those that depend on it.
Fault fault_of(const std::string& method, const Reply& r) {
  if (r.transfer != CURLE_OK)
    return r.transfer == CURLE_OPERATION_TIMEDOUT ? Fault::kTimeout : Fault::kUnreachable;
  const long s = r.status;
  if (s == 401) return Fault::kUnauthorized;
  if (s == 403) return Fault::kForbidden;
  if (s == 507) return Fault::kFull;
  if (s == 413) return Fault::kTooLarge;
  // WebDAV answers a PUT or MKCOL whose parent folder is missing with 409. Sender makes the
  // folders when it sees this fault.
  if (s == 404 || s == 409) return Fault::kNoFolder;
  // A login page in the way answers with a page, or sends the browser to one.
  if ((s >= 300 && s < 400 && s != 304)) return Fault::kNotDav;
  if (method == "PROPFIND") {
    // 207 alone is not enough: the body must also mention a multistatus. Any other success means
    // something that does not understand PROPFIND has answered.
    if (s == 207)
      return r.body.find("multistatus") != std::string::npos ? Fault::kNone : Fault::kNotDav;
    return s >= 200 && s < 300 ? Fault::kNotDav : Fault::kServer;
  }
  if (method == "MKCOL" && s == 405) return Fault::kNone;  // already there
  if (s == 304 && method == "GET") return Fault::kNone;
  if (s == 201 || s == 204) return Fault::kNone;
  // 201 and 204 were accepted above without a look at the body; a plain 200 may be a login page,
  // so it is checked for HTML.
  if (s >= 200 && s < 300) return is_html(r) ? Fault::kNotDav : Fault::kNone;
  return Fault::kServer;
}

// With the folder /dav/class, made /dav/class/, the href /dav/class/pc1/ loses its last slash and
// gives the name pc1, marked as a folder. Hrefs that do not fit are skipped without failing the
// rest.
bool parse_multistatus(const std::string& xml, const std::string& folder_path,
                       std::vector<Entry>& out) {
  out.clear();
  if (inside(xml, "multistatus").empty()) return false;
  std::string folder = url_decoded(folder_path);
  // The closing slash keeps /dav/class2/x from passing as something inside /dav/class.
  if (folder.empty() || folder.back() != '/') folder += '/';
  for (std::string_view response : inside(xml, "response")) {
    auto hrefs = inside(response, "href");
    if (hrefs.empty()) continue;
    std::string path = path_of(trimmed(unescaped(hrefs[0])));
    Entry e;
    e.folder = !inside(response, "collection").empty();
    // A closing slash marks a folder even when the server sends no collection element. It is
    // removed so that the name has none.
    if (!path.empty() && path.back() == '/') {
      path.pop_back();
      e.folder = true;
    }
    // The folder's own entry has lost its slash by now, so it is one shorter than folder and drops
    // out here.
    if (path.size() <= folder.size() - 1 || path.compare(0, folder.size(), folder) != 0) continue;
    e.name = path.substr(folder.size());
    // The name must be a single step: deeper entries are left out, and so is a name with a slash
    // that appears only after decoding.
    if (e.name.empty() || e.name.find('/') != std::string::npos) continue;
    // A property the server has not for this entry comes in a 404 propstat:
    // take the etag only from one that holds a value.
    for (std::string_view etag : inside(response, "getetag")) {
      std::string value = trimmed(unescaped(etag));
      if (!value.empty()) e.etag = value;
    }
    out.push_back(std::move(e));
  }
  // True with no entries is a valid answer: the folder is empty.
  return true;
}

// Text that came from the server or from libcurl passes through printable() before it goes into a
// message.
std::string describe(Fault f, const Reply& r) {
  switch (f) {
    case Fault::kNone:
      return {};
    case Fault::kUnreachable:
      return message(_("the server cannot be reached (%s)"),
                     platform::printable(r.transfer_error).c_str());
    case Fault::kTimeout:
      return _("the server did not answer in time");
    case Fault::kUnauthorized:
      return _("the server refused the user name or the password (401)");
    case Fault::kForbidden:
      return _("the server does not let this user do that (403)");
    case Fault::kFull:
      return _("the server has no room left (507)");
    case Fault::kTooLarge:
      return _("the server takes no file that large (413)");
    case Fault::kNoFolder:
      return message(_("the folder is not on the server (%ld)"), r.status);
    case Fault::kNotDav:
      return message(_("the answer is no WebDAV server's (%ld%s%s): a login page of the network "
                       "in the way?"),
                     r.status, r.content_type.empty() ? "" : ", ",
                     platform::printable(r.content_type).c_str());
    case Fault::kServer:
      return message(_("the server answered %ld"), r.status);
  }
  return {};
}

}  // namespace share
