// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Hebrew the grown-ups read: the catalogue's messages and report words
// (po/he.po), the page's words (web/words.js, web/from_disk.js) and the desktop's and the
// store's lines (dist/). In each, a Latin word is only a name (KALVO, WAV,
// UTF-8, …) or stands in a left-to-right isolate, as every option, switch,
// path and command does; the isolates pair up; and a Hebrew letter takes a
// geresh (׳), not an ASCII apostrophe. How the isolates read, laid out right
// to left, the browser test tests/web/messages_test.js checks.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "host/utf8.h"

namespace {

const std::string kTree = KALVO_SOURCE_DIR;

std::string read(const std::string& path) {
  std::ifstream in(kTree + "/" + path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool hebrew(const std::string& text) {
  // The letters U+05D0 to U+05EA: D7 90 to D7 AA.
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (static_cast<unsigned char>(text[i]) == 0xD7 &&
        static_cast<unsigned char>(text[i + 1]) >= 0x90 &&
        static_cast<unsigned char>(text[i + 1]) <= 0xAA)
      return true;
  return false;
}

// A C, PO or JavaScript string's text, escapes read.
std::string unescape(const std::string& body) {
  std::string out;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '\\' || i + 1 == body.size()) {
      out += body[i];
      continue;
    }
    char c = body[++i];
    if (c == 'n')
      out += '\n';
    else if (c == 't')
      out += '\t';
    else if (c == 'u' && i + 4 < body.size()) {
      platform::append_utf8(out,
                            static_cast<char32_t>(std::stoul(body.substr(i + 1, 4), nullptr, 16)));
      i += 4;
    } else
      out += c;
  }
  return out;
}

struct Text {
  std::string where, text;
};

std::vector<Text> catalogue() {
  std::vector<Text> out;
  std::istringstream po(read("po/he.po"));
  std::string line, id;
  for (int n = 1; std::getline(po, line); ++n) {
    static const std::regex entry(R"re(^(msgid|msgstr(\[\d\])?) "(.*)"$)re");
    std::smatch m;
    if (!std::regex_match(line, m, entry)) continue;
    if (m[1] == "msgid")
      id = m[3];
    else if (!m[3].str().empty())
      out.push_back({"po/he.po:" + std::to_string(n) + " (" + id + ")", unescape(m[3])});
  }
  return out;
}

// The page's Hebrew: its table's words from "he: {" to "en: {", and the
// Hebrew strings of the page opened from the disk, which has words of its own.
std::vector<Text> page_words() {
  std::vector<Text> out;
  static const std::regex word(R"re('((?:[^'\\\n]|\\.)*)')re");
  auto strings = [&](const std::string& file, const std::string& text) {
    for (std::sregex_iterator it(text.begin(), text.end(), word), end; it != end; ++it)
      out.push_back({file, unescape((*it)[1])});
  };
  const std::string js = read("web/words.js");
  auto from = js.find("he: {"), to = js.find("en: {", from);
  EXPECT_NE(to, std::string::npos) << "web/words.js has no Hebrew table";
  if (to != std::string::npos) strings("web/words.js", js.substr(from, to - from));
  strings("web/from_disk.js", read("web/from_disk.js"));
  return out;
}

std::vector<Text> dist_lines() {
  std::vector<Text> out;
  static const std::regex xml(R"re(xml:lang="he">([^<]*)<)re"), desktop(R"re(\[he\]=(.*))re");
  for (const auto& [file, pattern] :
       {std::pair{"dist/org.kalvo.Kalvo.metainfo.xml", &xml},
        std::pair{"dist/org.kalvo.Kalvo.desktop", &desktop}, std::pair{"web/site.cmake", &xml}}) {
    const std::string text = read(file);
    for (std::sregex_iterator it(text.begin(), text.end(), *pattern), end; it != end; ++it)
      out.push_back({file, (*it)[1]});
  }
  // The page's manifest and the site's lines are written from site.cmake's quotes.
  const std::string site = read("web/site.cmake");
  static const std::regex quoted(R"re("([^"]*)")re");
  for (std::sregex_iterator it(site.begin(), site.end(), quoted), end; it != end; ++it)
    if (hebrew((*it)[1])) out.push_back({"web/site.cmake", (*it)[1]});
  return out;
}

const std::string kOpen[] = {"\u2066", "\u2067", "\u2068"};
const std::string kClose = "\u2069";

// What a text says outside its isolates; empty with `why` when they do not pair up.
std::string outside_isolates(const std::string& text, std::string& why) {
  std::string out;
  int depth = 0;
  for (std::size_t i = 0; i < text.size();) {
    bool opens = false;
    for (const std::string& o : kOpen) opens = opens || text.compare(i, o.size(), o) == 0;
    if (opens) {
      ++depth, i += 3;
    } else if (text.compare(i, kClose.size(), kClose) == 0) {
      if (--depth < 0) why = "an isolate closes that never opened";
      i += 3;
      out += ' ';
    } else {
      if (depth == 0) out += text[i];
      ++i;
    }
  }
  if (depth > 0) why = "an isolate is never closed";
  return out;
}

TEST(HebrewText, LatinOnlyInIsolatesOrAsANameAndGereshNotApostrophe) {
  std::vector<Text> texts = catalogue();
  for (auto* more : {page_words, dist_lines})
    for (Text& t : more()) texts.push_back(std::move(t));
  ASSERT_GT(texts.size(), 150u);
  // Names: the program's, DOS, file formats, the FM chip, the X server.
  static const std::regex latin(R"re([A-Za-z][A-Za-z0-9_]*)re");
  static const std::regex names(R"re(KALVO|kalvo|DOS|WAV|UTF|FM|X)re");
  static const std::regex option(R"re((^|[\s(\[])(--?[A-Za-z]|/[A-Za-z~.]))re");
  static const std::regex directive(R"re(%(%|[0-9]*(l|ll|z)?[sdu]))re");
  int checked = 0;
  for (const Text& t : texts) {
    if (!hebrew(t.text)) continue;
    ++checked;
    SCOPED_TRACE(t.where + ": " + t.text);
    std::string why;
    std::string outside = std::regex_replace(outside_isolates(t.text, why), directive, " ");
    EXPECT_EQ(why, "");
    for (std::sregex_iterator it(outside.begin(), outside.end(), latin), end; it != end; ++it)
      EXPECT_TRUE(std::regex_match((*it)[0].str(), names))
          << "a Latin word outside an isolate: " << (*it)[0];
    std::smatch m;
    EXPECT_FALSE(std::regex_search(outside, m, option))
        << "an option or a path outside an isolate at " << m.position(0);
    // An apostrophe after a Hebrew letter is a geresh written in ASCII.
    for (std::size_t i = 1; i < t.text.size(); ++i)
      if (t.text[i] == '\'' && static_cast<unsigned char>(t.text[i - 1]) >= 0x90 &&
          static_cast<unsigned char>(t.text[i - 1]) <= 0xAA && i >= 2 &&
          static_cast<unsigned char>(t.text[i - 2]) == 0xD7)
        ADD_FAILURE() << "an ASCII apostrophe for a geresh";
  }
  EXPECT_GT(checked, 150);
}

}  // namespace
