// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/feedback.h"

#include <string_view>

#include "platform/units/crt.h"
#include "platform/units/graph.h"
#include "shell/kalvo.h"
#include "shell/kl1var.h"
#include "sound/voice.h"

namespace {

// One row of the feedback: its word, the tone of step 1 less 4, how long the
// tone sounds and the silence after it, and the clip spoken afterwards.
struct Feedback {
  std::string_view text;
  Word base_hz;
  Integer tone_ms;
  Integer pause_ms;
  std::string_view clip;
};

void ANIMATE(const Feedback& f) {
  SETTEXTSTYLE(DefaultFont, HorizDir, 4);
  // K runs 1..14 and stays at 14: the colour of the last copy, which callers
  // inherit together with the text size.
  for (K = 1;; ++K) {
    SETCOLOR(static_cast<Word>(K));
    OUTTEXTXY(static_cast<Integer>(K + 10), static_cast<Integer>(K + 400), f.text);
    SOUND(static_cast<Word>(4 * K + f.base_hz));
    DELAYF(f.tone_ms);
    NOSOUND();
    DELAYF(f.pause_ms);
    if (K == 14) break;
  }
  if (VOICE_PRESENT) VC(PString(f.clip));
}

}  // namespace

void GOOD() {
  ANIMATE({"הפי"_cp, 200, 20, 10, "tov.voc"});
}

void BAD() {
  ANIMATE({"תועט"_cp, 400, 25, 50, "taut.voc"});
}
