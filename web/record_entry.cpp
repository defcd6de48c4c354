// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The record's rules for the page, by the desktop's own code: the file name
// of a child's record, what a child's name may be, and the class list read
// from its text. Built into the report's module beside the report. Texts
// come as UTF-8 bytes with their length, so a NUL in a name stays a byte of
// it; what comes back stays valid until the next call.
#include <emscripten.h>

#include <memory>
#include <string>
#include <string_view>

#include "record/class_list_text.h"
#include "record/file_name.h"

namespace {

std::string returned;

std::string_view bytes_of(const char* bytes, int size) {
  return {bytes, static_cast<std::size_t>(size)};
}

const char* fault_name(platform::ClassListFault fault) {
  switch (fault) {
    case platform::ClassListFault::none:
      return "";
    case platform::ClassListFault::too_long:
      return "too_long";
    case platform::ClassListFault::not_utf8:
      return "not_utf8";
    case platform::ClassListFault::control_character:
      return "control_character";
    case platform::ClassListFault::bad_name:
      return "bad_name";
  }
  return "";
}

}  // namespace

extern "C" {

// "NAME.tsv", as the desktop names the child's record file.
EMSCRIPTEN_KEEPALIVE const char* kalvo_record_file_name(const char* child, int size) {
  returned = platform::record::file_name_for(bytes_of(child, size));
  return returned.c_str();
}

// Why the name is none a child may have, or "" when it is one.
EMSCRIPTEN_KEEPALIVE const char* kalvo_record_name_fault(const char* child, int size) {
  returned.clear();
  platform::record::valid_child_name(bytes_of(child, size), returned);
  return returned.c_str();
}

// The class list of a text: its names, or why and at which line it is refused.
EMSCRIPTEN_KEEPALIVE platform::ClassListText* kalvo_class_list_read(const char* text, int size) {
  auto list = std::make_unique<platform::ClassListText>();
  std::string why;  // the page words the fault itself
  platform::parse_class_list(bytes_of(text, size), *list, why);
  return list.release();
}
EMSCRIPTEN_KEEPALIVE const char* kalvo_class_list_fault(const platform::ClassListText* list) {
  return fault_name(list->fault);
}
EMSCRIPTEN_KEEPALIVE int kalvo_class_list_line(const platform::ClassListText* list) {
  return list->line;
}
EMSCRIPTEN_KEEPALIVE int kalvo_class_list_names(const platform::ClassListText* list) {
  return static_cast<int>(list->names.size());
}
EMSCRIPTEN_KEEPALIVE const char* kalvo_class_list_name(const platform::ClassListText* list, int i) {
  return list->names[static_cast<std::size_t>(i)].c_str();
}
EMSCRIPTEN_KEEPALIVE void kalvo_class_list_end(platform::ClassListText* list) {
  delete list;
}

}  // extern "C"
