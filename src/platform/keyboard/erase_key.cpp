// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/keyboard/erase_key.h"

#include <string>

namespace platform {
namespace {

// Holds a copy of the last field state reported and, from it, chooses the codes that replace an
// erase key at the queue's front.
constexpr std::uint8_t kBackspace = 8, kLeft = 75, kDelete = 83;

bool g_open = false;
std::string g_text;
int g_cursor = 1;
int g_width = 0;

}  // namespace

void field_cursor(std::string_view text, int cursor, int width) {
  g_open = true;
  g_text.assign(text);
  g_cursor = cursor;
  g_width = width;
}

void field_closed() {
  g_open = false;
}

std::vector<std::uint8_t> erase_codes(std::string_view text, int cursor, int width) {
  // A full field keeps its cursor on the last character typed.
  const bool on_last = cursor == width && cursor >= 1 &&
                       static_cast<std::size_t>(cursor) <= text.size() && text[cursor - 1] != ' ';
  // With "abc", width 3 and cursor 3, Left first would make Delete take the b, not the c.
  if (on_last) return {0, kDelete};
  if (cursor > 1) return {0, kLeft, 0, kDelete};
  return {kBackspace};
}

// Must run before pop(), which would cut the mark 0x100 to a plain 0.
void settle_erase(KeyQueue& queue) {
  if (!queue.erase_first()) return;
  queue.replace_erase(g_open ? erase_codes(g_text, g_cursor, g_width)
                             : std::vector<std::uint8_t>{kBackspace});
}

}  // namespace platform
