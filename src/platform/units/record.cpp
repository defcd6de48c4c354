// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/units/record.h"

#include <string>

#include "platform/machine/machine.h"
#include "record/recorder.h"

namespace {

// The record stamps an answer by the run's own time of day.
platform::record::Moment moment() {
  return platform::machine().time_of_day_at_start + platform::now();
}

}  // namespace

void QUESTION_PUT() {
  platform::record::question_put(moment());
}

void ANSWER_JUDGED(std::string_view ACTIVITY, std::string_view ITEM, const PString& EXERCISE,
                   const PString& EXPECTED, const PString& TYPED, bool RIGHT) {
  platform::record::answer_judged(
      moment(), {ACTIVITY, ITEM, EXERCISE, EXPECTED, TYPED, RIGHT ? "right" : "wrong"});
}

void ACTIVITY_LEFT() {
  platform::record::activity_left();
}

void SCORE_REACHED(std::string_view ACTIVITY, std::string_view ITEM, Longint SCORE) {
  std::string score = std::to_string(SCORE);
  platform::record::answer_judged(moment(), {ACTIVITY, ITEM, "score", "", score, "score"});
}
