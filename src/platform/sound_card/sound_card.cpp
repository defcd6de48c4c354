// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/sound_card/sound_card.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace platform {
namespace {

// Empty until the first call of sound_card() or reload_sound_card().
std::optional<SoundCardConfig> g_card;

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter: std::tolower is undefined for a negative char.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::optional<std::uint16_t> parse_number(std::string_view digits, int base,
                                          std::size_t max_digits) {
  // The digit limit also keeps the result within 16 bits: four hex digits reach 0xFFFF at most,
  // two decimal ones 99.
  if (digits.empty() || digits.size() > max_digits) return std::nullopt;
  unsigned value = 0;
  for (char c : digits) {
    const auto u = static_cast<unsigned char>(c);
    int d = -1;
    if (std::isdigit(u))
      d = u - '0';
    else if (base == 16 && std::isxdigit(u))
      d = std::tolower(u) - 'a' + 10;
    if (d < 0) return std::nullopt;
    // "220" in base 16 builds up as 0x2, 0x22, 0x220.
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
  }
  return static_cast<std::uint16_t>(value);
}

bool card_irq(std::uint16_t irq) {
  return irq == 2 || irq == 3 || irq == 5 || irq == 7;
}

}  // namespace

SoundCardConfig parse_blaster(const char* value) {
  SoundCardConfig card;
  if (value == nullptr) return card;
  std::string_view rest(value);
  auto is_space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  bool port_seen = false;
  bool irq_seen = false;
  std::size_t fields = 0;
  while (!rest.empty()) {
    while (!rest.empty() && is_space(rest.front())) rest.remove_prefix(1);
    std::size_t end = 0;
    while (end < rest.size() && !is_space(rest[end])) ++end;
    const std::string_view field = rest.substr(0, end);
    rest.remove_prefix(end);
    // Trailing white space leaves an empty last field, which must be dropped before field[0] is
    // read below.
    if (field.empty()) continue;
    ++fields;
    // "none" counts only when it stands alone; in "none A220" it is passed over as an unknown
    // field and the port is still read.
    if (fields == 1 && rest.find_first_not_of(" \t\r\n") == std::string_view::npos &&
        equals_ignoring_case(field, "none")) {
      card.present = false;
      return card;
    }
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(field[0])));
    if (letter == 'A' && !port_seen) {
      // Marked before parsing, so a malformed first field still uses up the turn: "A22G A240"
      // leaves the port at 0x220.
      port_seen = true;
      if (auto port = parse_number(field.substr(1), 16, 4)) card.port = *port;
    } else if (letter == 'I' && !irq_seen) {
      irq_seen = true;
      // "I9" parses but is not a line the card has, so the default of 7 stays.
      if (auto irq = parse_number(field.substr(1), 10, 2); irq && card_irq(*irq)) card.irq = *irq;
    }
  }
  return card;
}

// The reference stays good across reload_sound_card(), which assigns into the same object, so a
// holder sees the new values.
const SoundCardConfig& sound_card() {
  if (!g_card) reload_sound_card();
  return *g_card;
}

void reload_sound_card() {
  g_card = parse_blaster(std::getenv("BLASTER"));
}

}  // namespace platform
