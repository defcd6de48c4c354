// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/machine/messages.h"

#include <clocale>
#include <string>
#include <vector>

#include "platform/machine/data_folder.h"

#if !defined(__EMSCRIPTEN__)
#include <libintl.h>
#endif

namespace platform {

// Picks the message language from the environment and binds the "kalvo" catalogue to the first
// readable folder, leaving gettext's default directory in place when none is found; under
// Emscripten, lookups return the English text unchanged.
void start_messages() {
#if !defined(__EMSCRIPTEN__)
  std::setlocale(LC_MESSAGES, "");
  std::vector<std::string> tried;
  std::string dir = first_readable_folder(locale_places(), tried);
  if (!dir.empty()) bindtextdomain("kalvo", dir.c_str());
  bind_textdomain_codeset("kalvo", "UTF-8");
#endif
}

const char* _(const char* english) {
#if defined(__EMSCRIPTEN__)
  return english;
#else
  return dgettext("kalvo", english);
#endif
}

}  // namespace platform
