// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/file_name.h"

#include <utf8proc.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "host/messages.h"
#include "host/utf8.h"

namespace platform::record {
namespace {

void append_percent(std::string& out, std::string_view bytes) {
  for (char c : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
    out += hex;
  }
}

// Signs a shell reads as its own, or that another system refuses in a file
// name (records travel between computers), and '%', which escapes.
constexpr std::string_view kEscapedSigns = "/\\:*?\"<>|%$`'!&;()[]{}#~^";

// Characters that show nothing, or look like a space, or turn the text's
// direction: kept, they would make two names look alike or a listing lie.
struct Range {
  char32_t first, last;
};
constexpr Range kInvisible[] = {
    {0x00A0, 0x00A0}, {0x00AD, 0x00AD}, {0x034F, 0x034F},   {0x061C, 0x061C}, {0x115F, 0x1160},
    {0x1680, 0x1680}, {0x17B4, 0x17B5}, {0x180B, 0x180F},   {0x2000, 0x200F}, {0x2028, 0x202F},
    {0x205F, 0x206F}, {0x3000, 0x3000}, {0x3164, 0x3164},   {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFFF}, {0xE0000, 0xE0FFF},
};

bool kept_in_file_name(char32_t cp, bool first, bool last) {
  if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) return false;
  if (cp < 0x80) {
    const char c = static_cast<char>(cp);
    if (kEscapedSigns.find(c) != std::string_view::npos) return false;
    // No hidden file, no name an option could be taken for, no blank or
    // dot at the end that some systems drop.
    if (first && (c == '.' || c == '-' || c == ' ')) return false;
    return !(last && (c == ' ' || c == '.'));
  }
  for (const Range& r : kInvisible)
    if (cp >= r.first && cp <= r.last) return false;
  return true;
}

}  // namespace

std::string file_name_for(std::string_view child) {
  std::string name;
  for (std::size_t i = 0; i < child.size();) {
    const std::size_t at = i;
    const std::optional<char32_t> cp = decode_utf8(child, i);
    if (!cp) {  // not UTF-8: the byte alone
      append_percent(name, child.substr(i++, 1));
      continue;
    }
    const std::string_view bytes = child.substr(at, i - at);
    if (kept_in_file_name(*cp, at == 0, i == child.size()))
      name += bytes;
    else
      append_percent(name, bytes);
  }
  return name + ".tsv";
}

std::string legacy_file_name_for(std::string_view child) {
  std::string name;
  for (char c : child) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_')
      name += c;
    else
      append_percent(name, std::string_view(&c, 1));
  }
  return name + ".tsv";
}

std::string canonical_name(std::string_view child) {
  // ASCII is composed and holds no format character: most names are.
  bool ascii = true;
  for (unsigned char c : child) ascii = ascii && c < 0x80;
  if (ascii || !is_utf8(child)) return std::string(child);
  std::string kept;
  for (std::size_t i = 0; i < child.size();) {
    const std::size_t at = i;
    const char32_t cp = *decode_utf8(child, i);
    if (utf8proc_category(static_cast<utf8proc_int32_t>(cp)) != UTF8PROC_CATEGORY_CF)
      kept.append(child.substr(at, i - at));
  }
  utf8proc_uint8_t* composed = nullptr;
  const utf8proc_ssize_t n =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(kept.data()),
                   static_cast<utf8proc_ssize_t>(kept.size()), &composed,
                   static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(composed, &std::free);
  if (n < 0) return kept;  // out of memory: the marks are gone at least
  return std::string(reinterpret_cast<const char*>(composed), static_cast<std::size_t>(n));
}

std::size_t letters_in(std::string_view child) {
  std::size_t letters = 0;
  for (std::size_t i = 0; i < child.size();) {
    const std::optional<char32_t> cp = decode_utf8(child, i);
    // A byte that is not UTF-8 counts as a letter; a mark or a format
    // character (Unicode's M and Cf) as none.
    if (!cp) ++i;
    if (!cp) {
      ++letters;
      continue;
    }
    const auto category = utf8proc_category(static_cast<utf8proc_int32_t>(*cp));
    letters += category != UTF8PROC_CATEGORY_MN && category != UTF8PROC_CATEGORY_ME &&
               category != UTF8PROC_CATEGORY_MC && category != UTF8PROC_CATEGORY_CF;
  }
  return letters;
}

// The callers translate what this says (the page's report has no catalogue).
bool valid_child_name(std::string_view given, std::string& error) {
  const std::string child = canonical_name(given);
  if (child.empty())
    error = N_("a child's name cannot be empty");
  else if (letters_in(child) > kMostLetters)
    error = N_("a child's name is at most 40 letters (points and accents not counted)");
  else if (file_name_for(child).size() > kMostFileNameBytes)
    error = N_("a child's name is too long for a file name");
  else
    return true;
  return false;
}

}  // namespace platform::record
