// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <string_view>

#include "modes/addsub.h"
#include "platform/units/crt.h"
#include "platform/units/graph.h"
#include "platform/units/runtime.h"
#include "shell/kl1var.h"

void DRAW_ADDSUB_CHOICES() {
  SETTEXTSTYLE(DefaultFont, HorizDir, 3);
  SETCOLOR(LightRed);
  OUTTEXTXY(150, 100, "<1>... תואמגוד"_cp);
  OUTTEXTXY(150, 150, "<2>.... לוגרית"_cp);
  OUTTEXTXY(150, 200, "<ESC>....האיצי"_cp);
}

void READ_RANGE() {
  // The range key is kept apart from the menu keys, so no key chosen here
  // can end the activity or the program.
  char range_key = READKEY();
  std::string_view::size_type at = std::string_view("123").find(range_key);
  K1 = at == std::string_view::npos ? Integer{3} : static_cast<Integer>(at + 1);
}

const char* RANGE_NAME() {
  return K1 == 1 ? "up-to-9" : K1 == 2 ? "up-to-16" : "up-to-24";
}

void DRAW_OPERANDS() {
  switch (K1) {
    case 1:
      J1 = static_cast<Integer>(Random(5) + 1);
      J2 = static_cast<Integer>(Random(4) + 1);
      break;
    case 2:
      J1 = static_cast<Integer>(Random(7) + 3);
      J2 = static_cast<Integer>(Random(5) + 3);
      break;
    default:  // range 3 draws the second number first
      J2 = static_cast<Integer>(Random(7) + 6);
      J1 = static_cast<Integer>(Random(7) + 6);
      break;
  }
}
