// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the share reads of addresses and of WebDAV servers' answers: the
// multistatus of Apache's mod_dav, Nextcloud's (other prefixes, whole URLs
// in its hrefs, properties it has not) and rclone's; and the faults a
// reply stands for.
#include <gtest/gtest.h>

#include "share/address.h"
#include "share/dav.h"

namespace {

TEST(ShareAddress, HttpsOrThisComputerOnly) {
  struct Case {
    const char* url;
    const char* folder;  // nullptr: refused
  } cases[] = {
      {"https://school.example/kalvo/2b", "https://school.example/kalvo/2b/"},
      {"https://school.example:8443/dav/2b/", "https://school.example:8443/dav/2b/"},
      {"http://localhost:8080/records/2b/", "http://localhost:8080/records/2b/"},
      {"http://127.0.0.1/r/", "http://127.0.0.1/r/"},
      {"http://[::1]:81/r", "http://[::1]:81/r/"},
      {"http://school.example/kalvo/2b/", nullptr},
      {"https://teacher:secret@school.example/2b/", nullptr},
      {"https://school.example/2b/?x=1", nullptr},
      {"https://school.example/my class/", nullptr},
      {"ftp://school.example/2b/", nullptr},
      {"https:///2b/", nullptr},
      {"https://school.example:port/2b/", nullptr},
  };
  for (const Case& c : cases) {
    std::string why;
    auto a = share::parse_address(c.url, why);
    if (c.folder == nullptr) {
      EXPECT_FALSE(a) << c.url;
      EXPECT_FALSE(why.empty()) << c.url;
    } else {
      ASSERT_TRUE(a) << c.url << ": " << why;
      EXPECT_EQ(a->folder, c.folder);
    }
  }
}

TEST(ShareAddress, SegmentsRoundTrip) {
  EXPECT_EQ(share::url_segment("כיתה ב/2"), "%D7%9B%D7%99%D7%AA%D7%94%20%D7%91%2F2");
  EXPECT_EQ(share::url_decoded(share::url_segment("כיתה ב/2")), "כיתה ב/2");
}

// Each server's answer to PROPFIND Depth 1 on /dav/2b/: a folder, a file, the folder itself.
TEST(ShareDav, ReadsEachServersMultistatus) {
  const char* apache = R"(<?xml version="1.0" encoding="utf-8"?>
<D:multistatus xmlns:D="DAV:" xmlns:ns0="DAV:">
<D:response xmlns:lp1="DAV:"><D:href>/dav/2b/</D:href><D:propstat><D:prop>
<lp1:resourcetype><D:collection/></lp1:resourcetype><lp1:getetag>"1000-5f"</lp1:getetag>
</D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>
<D:response xmlns:lp1="DAV:"><D:href>/dav/2b/tab-a/</D:href><D:propstat><D:prop>
<lp1:resourcetype><D:collection/></lp1:resourcetype></D:prop></D:propstat></D:response>
<D:response xmlns:lp1="DAV:"><D:href>/dav/2b/%D7%93%D7%A0%D7%94.tsv</D:href><D:propstat><D:prop>
<lp1:resourcetype/><lp1:getetag>W/"e3-64a&amp;b"</lp1:getetag></D:prop></D:propstat></D:response>
</D:multistatus>)";
  const char* nextcloud = R"(<?xml version="1.0"?>
<d:multistatus xmlns:d="DAV:" xmlns:oc="http://owncloud.org/ns">
<d:response><d:href>https://cloud.example/remote.php/dav/files/t/dav/2b/</d:href>
<d:propstat><d:prop><d:resourcetype><d:collection/></d:resourcetype></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
<d:response><d:href>https://cloud.example/remote.php/dav/files/t/dav/2b/tab-a/</d:href>
<d:propstat><d:prop><d:resourcetype><d:collection/></d:resourcetype></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>
<d:propstat><d:prop><d:getetag/></d:prop><d:status>HTTP/1.1 404 Not Found</d:status></d:propstat></d:response>
<d:response><d:href>https://cloud.example/remote.php/dav/files/t/dav/2b/%d7%93%d7%a0%d7%94.tsv</d:href>
<d:propstat><d:prop><d:resourcetype/><d:getetag>&quot;e3-64a&amp;b&quot;</d:getetag></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
<d:response><d:href>https://cloud.example/remote.php/dav/files/t/dav/2b/../x/</d:href></d:response>
</d:multistatus>)";
  struct Case {
    const char* xml;
    const char* folder;
    const char* etag;
  } cases[] = {{apache, "/dav/2b/", "W/\"e3-64a&b\""},
               {nextcloud, "/remote.php/dav/files/t/dav/2b/", "\"e3-64a&b\""}};
  for (const Case& c : cases) {
    std::vector<share::Entry> entries;
    ASSERT_TRUE(share::parse_multistatus(c.xml, c.folder, entries));
    ASSERT_EQ(entries.size(), 2u) << c.folder;
    EXPECT_EQ(entries[0].name, "tab-a");
    EXPECT_TRUE(entries[0].folder);
    EXPECT_EQ(entries[0].etag, "");
    EXPECT_EQ(entries[1].name, "דנה.tsv");
    EXPECT_FALSE(entries[1].folder);
    EXPECT_EQ(entries[1].etag, c.etag);
  }
  std::vector<share::Entry> entries;
  EXPECT_FALSE(share::parse_multistatus("<html><body>Log in</body></html>", "/dav/2b/", entries));
}

TEST(ShareDav, RepliesAreFaults) {
  using share::Fault;
  auto reply = [](long status, const char* type = "", const char* body = "") {
    share::Reply r;
    r.status = status;
    r.content_type = type;
    r.body = body;
    return r;
  };
  struct Case {
    const char* method;
    share::Reply reply;
    Fault fault;
  } cases[] = {
      {"PUT", reply(201, "text/html", "<h1>Created</h1>"), Fault::kNone},
      {"PUT", reply(204), Fault::kNone},
      {"PUT", reply(200, "text/html", "<html>Welcome</html>"), Fault::kNotDav},
      {"PUT", reply(302), Fault::kNotDav},
      {"PUT", reply(401), Fault::kUnauthorized},
      {"PUT", reply(403), Fault::kForbidden},
      {"PUT", reply(409), Fault::kNoFolder},
      {"PUT", reply(413), Fault::kTooLarge},
      {"PUT", reply(507), Fault::kFull},
      {"PUT", reply(503), Fault::kServer},
      {"MKCOL", reply(405), Fault::kNone},
      {"PROPFIND", reply(207, "application/xml", "<D:multistatus/>"), Fault::kNone},
      {"PROPFIND", reply(200, "text/html", "<html>Log in</html>"), Fault::kNotDav},
      {"GET", reply(304), Fault::kNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(share::fault_of(c.method, c.reply), c.fault) << c.method << " " << c.reply.status;
  share::Reply down;
  down.transfer = 7;  // CURLE_COULDNT_CONNECT
  EXPECT_EQ(share::fault_of("PUT", down), Fault::kUnreachable);
  down.transfer = 28;  // CURLE_OPERATION_TIMEDOUT
  EXPECT_EQ(share::fault_of("PUT", down), Fault::kTimeout);
}

}  // namespace
