// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/units/crt.h"
#include "platform/units/graph.h"
#include "platform/units/record.h"
#include "shell/kalvo.h"
#include "shell/kl1var.h"

void ENTRESC() {
  SETTEXTSTYLE(DefaultFont, HorizDir, 1);
  SETCOLOR(LightCyan);
  OUTTEXTXY(30, 460, "Esc-האיציל ךשמהל-ENTER שקה"_cp);
  CHR = READKEY();
  // Escape here ends the activity: an answer left empty just before was the
  // child's way out, not a question given up.
  if (CHR == 27) ACTIVITY_LEFT();
}
