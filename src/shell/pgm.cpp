// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/units/crt.h"
#include "platform/units/graph.h"
#include "platform/units/runtime.h"
#include "shell/kalvo.h"
#include "shell/kl1var.h"
#include "shell/main_menu.h"
#include "sound/umusic.h"
#include "tiles/tiles.h"

namespace {

// Runs the program from graphics start-up to the end of the main menu. PGM asks for the sound
// mode, shows the title with two rows of random pictures, starts the tune and then loops over the
// menu until CH is 27 at the loop test.
void SOUND_CHOICE() {
  SETTEXTSTYLE(DefaultFont, HorizDir, 4);
  KV = 2;
  OUTTEXTXY(90 * KV, 10 * KV, "לוק תריחב"_cp);
  SETTEXTSTYLE(DefaultFont, HorizDir, 2);
  OUTTEXTXY(40 * KV, 90 * KV, "1 -     לוק סיטרכב העמשה"_cp);
  OUTTEXTXY(80, 120 * KV, "2 -              לוק אלל"_cp);
  CH1 = READKEY();
  // Only '2' chooses silence; every other key, Escape too, the sound card.
  CH1 = CH1 == '2' ? '3' : '2';
  if (CH1 == '2') {
    INIT_VOC();
    VOICE_PRESENT = true;
  }
}

void PICTURE_ROWS() {
  for (I = 0; I <= 9; ++I) {
    // Random(36) gives 0 to 35, so the picture number is 1 to 36.
    NMPC = static_cast<Integer>(Random(36) + 1);
    RDPIC();
    PUTIMAGE(static_cast<Integer>(63 * I), 20, VSRB, CopyPut);
    NMPC = static_cast<Integer>(Random(36) + 1);
    RDPIC();
    PUTIMAGE(static_cast<Integer>(63 * I), GETMAXY() / 2, VSRB, CopyPut);
  }
}

}  // namespace

void PGM() {
  GD = Detect;
  INITGRAPH(GD, GM, "");
  SETTEXTSTYLE(DefaultFont, HorizDir, 2);
  SETCOLOR(LightMagenta);
  SETFILLSTYLE(SolidFill, Yellow);
  VOICE_PRESENT = false;
  CH1 = '0';
  CLEARDEVICE();

  SOUND_CHOICE();

  SWRM = CH1;
  CLEARDEVICE();
  SWP = 1;
  CH = '1';
  KOT();
  PICTURE_ROWS();
  ZUQ();
  // With CZ1 at 60 this waits 22 * 59 / 60 = 21 hundreds, or 2100 ms.
  DELAYF(2200);
  INIT_MUSIC();
  MANGIN3();
  DELAYF(300);

  while (CH != 27) {
    DRAW_MAIN_MENU();
    CH = READKEY();
    // The tune starts once, before the loop, but these two calls follow every key, so they must
    // bear being repeated.
    END_MANGINA();
    FINISH_MUSIC();
    RUN_ACTIVITY(CH);
  }
}
