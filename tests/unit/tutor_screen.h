// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Driving the column tutor on the real screen: a typist that hands over one
// key at a time, a little after the tutor asks for it, and a reader of the
// size-2 text the tutor draws in its 16 x 16-pixel cells.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/units/font8x8.inc"
#include "platform/units/graph.h"

namespace tutor_test {

using platform::Framebuffer;
using platform::Micros;

// The character whose size-2 glyph fills the 16 x 16 pixels from (x, y)
// exactly, '?' when none does; an empty square reads as a blank.
inline char glyph_at(const Framebuffer& s, int x, int y) {
  auto lit = [&](int col, int row) {
    int px = x + 2 * col, py = y + 2 * row;
    return px < Framebuffer::kWidth && py < Framebuffer::kHeight && s.at(px, py) != Black;
  };
  for (int code = 0x20; code <= 0x9A; ++code) {
    if (code == 0x7F) code = 0x80;
    bool same = true;
    for (int row = 0; row < 8 && same; ++row)
      for (int col = 0; col < 8 && same; ++col)
        same = lit(col, row) == ((kFont8x8[code][row] & (0x80 >> col)) != 0);
    if (same) return static_cast<char>(code);
  }
  return '?';
}

inline std::string text_at(const Framebuffer& s, int x, int y, int length) {
  std::string out;
  for (int k = 0; k < length; ++k) out += glyph_at(s, x + 16 * k, y);
  return out;
}

// LENGTH characters from cell (COLUMN, ROW).
inline std::string cell_text(const Framebuffer& s, int column, int row, int length) {
  return text_at(s, 16 * column, 16 * row - 16, length);
}

// The colour of the first lit pixel of the cell, Black when it is empty.
inline int cell_colour(const Framebuffer& s, int column, int row) {
  for (int y = 16 * row - 16; y < 16 * row; ++y)
    for (int x = 16 * column; x < 16 * column + 16; ++x)
      if (s.at(x, y) != Black) return s.at(x, y);
  return Black;
}

// The number drawn in cells FIRST ... FIRST + LENGTH - 1 of ROW, blanks
// around it ignored; -1 when they hold anything else.
inline int cell_number(const Framebuffer& s, int first, int row, int length) {
  std::string t = cell_text(s, first, row, length);
  auto from = t.find_first_not_of(' '), to = t.find_last_not_of(' ');
  if (from == std::string::npos) return -1;
  t = t.substr(from, to - from + 1);
  if (t.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(t);
}

// Hands the program one key each time it asks for one and finds none,
// 100 ms after the request, so that whatever blinks while it waits has been
// drawn. NEXT sees the screen as it stands then and gives the key (an
// extended key as 0x100 + its scan code), or -1 when no key will come.
class Typist final : public platform::TimedDevice {
 public:
  using Next = std::function<int(const Framebuffer&)>;
  explicit Typist(Next next) : next_(std::move(next)) {
    platform::add_device(this);
    platform::set_key_request_hook([this](Micros now) {
      if (pending_) return true;
      if (done_) return false;
      pending_ = true;
      due_ = now + 100000;
      return true;
    });
  }
  ~Typist() override {
    platform::set_key_request_hook(nullptr);
    platform::remove_device(this);
  }
  void step(Micros now) override {
    if (!pending_ || now < due_) return;
    pending_ = false;
    int key = next_(platform::machine().screen);
    if (key < 0) {
      done_ = true;
      return;
    }
    auto& q = platform::machine().key_queue;
    if (key >= 0x100)
      q.push_extended(static_cast<std::uint8_t>(key - 0x100));
    else
      q.push_char(static_cast<std::uint8_t>(key));
  }
  Micros next_due() const override { return pending_ ? due_ : platform::Clock::kForever; }

 private:
  Next next_;
  bool pending_ = false, done_ = false;
  Micros due_ = 0;
};

// Runs TUTOR with the keys of NEXT; false when it asked for a key that NEXT
// would not give.
inline bool run_tutor(void (*tutor)(), Typist::Next next) {
  Typist typist(std::move(next));
  try {
    tutor();
  } catch (const platform::ProgramExit&) {
    return false;
  }
  return true;
}

// A fixed list of keys; a key with a label keeps the screen it was given at.
struct Script {
  struct Step {
    std::string label;
    int key;
  };
  std::vector<Step> steps;
  std::vector<std::pair<std::string, Framebuffer>> shots;
  std::size_t given = 0;

  Script& key(int k, std::string label = "") {
    steps.push_back({std::move(label), k});
    return *this;
  }
  Script& keys(const std::string& chars) {
    for (unsigned char c : chars) key(c);
    return *this;
  }
  const Framebuffer& shot(const std::string& label) const {
    for (const auto& [name, screen] : shots)
      if (name == label) return screen;
    ADD_FAILURE() << "no screen " << label;
    static const Framebuffer none{};
    return none;
  }
  bool run(void (*tutor)()) {
    return run_tutor(tutor, [this](const Framebuffer& screen) {
      if (given == steps.size()) return -1;
      const Step& s = steps[given++];
      if (!s.label.empty()) shots.emplace_back(s.label, screen);
      return s.key;
    });
  }
};

}  // namespace tutor_test
