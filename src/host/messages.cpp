// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/messages.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#if !defined(__EMSCRIPTEN__)
#include <libintl.h>
#endif

namespace platform {

void start_messages(const std::vector<DataPlace>& places) {
#if !defined(__EMSCRIPTEN__)
  std::setlocale(LC_MESSAGES, "");
  std::vector<std::string> tried;
  std::string dir = first_readable_folder(places, tried);
  if (!dir.empty()) bindtextdomain("kalvo", dir.c_str());
  bind_textdomain_codeset("kalvo", "UTF-8");
#else
  (void)places;  // the page's messages go to the console as they are
#endif
}

std::string message(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  // A path or a name given on the command line has no length limit.
  std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

const char* _(const char* english) {
#if defined(__EMSCRIPTEN__)
  return english;
#else
  return dgettext("kalvo", english);
#endif
}

}  // namespace platform
