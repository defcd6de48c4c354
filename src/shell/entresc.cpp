// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/units/crt.h"
#include "platform/units/graph.h"
#include "shell/kalvo.h"
#include "shell/kl1var.h"

// Prompts for Enter or Escape near the bottom and waits; CHR keeps the key, unchecked, for the
// caller.
void ENTRESC() {
  SETTEXTSTYLE(DefaultFont, HorizDir, 1);
  SETCOLOR(LightCyan);
  OUTTEXTXY(30, 460, "Esc-האיציל ךשמהל-ENTER שקה"_cp);
  CHR = READKEY();
}
