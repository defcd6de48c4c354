// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/units/record.h"

#include <string>

#include "platform/machine/machine.h"
#include "platform/record/recorder.h"

// Stamps the program's answer events with the current platform time and hands them to the
// recorder.
void QUESTION_PUT() {
  platform::record::question_put(platform::now());
}

void ANSWER_JUDGED(std::string_view ACTIVITY, std::string_view ITEM, const PString& EXERCISE,
                   const PString& EXPECTED, const PString& TYPED, bool RIGHT) {
  platform::record::answer_judged(
      platform::now(), {ACTIVITY, ITEM, EXERCISE, EXPECTED, TYPED, RIGHT ? "right" : "wrong"});
}

void SCORE_REACHED(std::string_view ACTIVITY, std::string_view ITEM, Longint SCORE) {
  std::string score = std::to_string(SCORE);
  // A score travels as a judged answer: the number takes the place of the typed text, the expected
  // answer is empty, and "score" serves as exercise and verdict.
  platform::record::answer_judged(platform::now(), {ACTIVITY, ITEM, "score", "", score, "score"});
}
