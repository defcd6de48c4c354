// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tiles/tiles.h"

#include "platform/units/crt.h"
#include "platform/units/dos.h"
#include "platform/units/graph.h"
#include "platform/units/runtime.h"
#include "shell/kalvo.h"
#include "shell/kl1var.h"

namespace {

void draw_tile() {
  PUTIMAGE(static_cast<Integer>(63 * I), static_cast<Integer>(63 * J), VSRB, CopyPut);
}

// NMJ rows of NMI tiles from the top-left corner.
void draw_grid() {
  for (J = 0; J <= NMJ - 1; ++J)
    for (I = 0; static_cast<int>(I) <= NMI - 1; ++I) draw_tile();
}

void caption_style() {
  SETTEXTSTYLE(DefaultFont, HorizDir, 5);
  SETCOLOR(Yellow);
}

}  // namespace

void RDPIC() {
  FLNM = "pc" + CST(NMPC) + ".dat";
  ASSIGN(TYTFILE, FLNM);
  RESET(TYTFILE, 128);
  if (IORESULT() != 0) return;  // the buffer keeps the picture it held
  SIZE = IMAGESIZE(static_cast<Integer>(65 * I + 1), static_cast<Integer>(65 * J + 1),
                   static_cast<Integer>(65 * I + 64), static_cast<Integer>(65 * J + 64));
  // Whole records only: the last 4 pixel bytes keep what they held before.
  BLOCKREAD(TYTFILE, VSRB, static_cast<Word>(SIZE / 128));
  CLOSE(TYTFILE);
}

void CHSPIC() {
  // Random(36) gives 0 to 35, so the file is one of pc1.dat to pc36.dat.
  NMPC = static_cast<Integer>(Random(36) + 1);
  RDPIC();
}

void PRNM() {
  caption_style();
  VCNM = CST(NMBR);
  if (SWP == 1) OUTTEXTXY(GETMAXX() / 2, 420, VCNM);
}

void NMPIC() {
  PRNM();
  // 23 gives NMJ = 2 and NMI = 3: two silent rows of ten, then three tiles with tones. A multiple
  // of ten has NMI = 0 and sounds nothing.
  NMJ = static_cast<Integer>(NMBR / 10);
  NMI = static_cast<Integer>(NMBR - 10 * NMJ);
  for (J = 0; J <= NMJ - 1; ++J)
    for (I = 0; I <= 9; ++I) draw_tile();
  J = NMJ;
  if (NMI > 0) {
    for (I = 0; static_cast<int>(I) <= NMI - 1; ++I) {
      draw_tile();
      SOUND(240);
      DELAYF(100);
      SOUND(440);
      DELAYF(30);
      NOSOUND();
      DELAYF(100);
    }
  }
}

void NMIJPIC() {
  caption_style();
  NMBR = static_cast<Integer>(NMJ * NMI);
  VCNM = CST(NMBR);
  OUTTEXTXY(GETMAXX() / 3, 420, CST(NMJ) + "X" + CST(NMI) + "=" + VCNM);
  draw_grid();
}

void HLKPIC() {
  caption_style();
  NMBR = static_cast<Integer>(NMJ * NMI);
  VCNM = CST(NMBR);
  // The product stands first, as the dividend, so the division comes out even: NMJ = 3 and NMI = 4
  // show "12:3=4".
  OUTTEXTXY(GETMAXX() / 3, 420, VCNM + ":" + CST(NMJ) + "=" + CST(NMI));
  draw_grid();
}

// SR1 is the row length and must not be 0. With TRNM = 7, SR1 = 3 and TR1 = 2, rows 0 and 1 fill
// columns 2 to 4 and the seventh tile goes to column 2 of row 2.
void TUR() {
  NMJ = static_cast<Integer>(TRNM / static_cast<Integer>(SR1));
  NML = static_cast<Integer>(TRNM - static_cast<Integer>(SR1) * NMJ);
  for (J = 0; J <= NMJ - 1; ++J)
    for (I = static_cast<Word>(TR1); static_cast<int>(I) <= TR1 + static_cast<int>(SR1) - 1; ++I)
      draw_tile();
  if (NML > 0) {
    J = NMJ;
    for (I = static_cast<Word>(TR1); static_cast<int>(I) <= TR1 + NML - 1; ++I) draw_tile();
  }
}
