// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The record of answers, as the program keeps it: it says when a question is
// put and how each answer was judged; the platform stamps, writes and keeps
// the lines (or nothing, when no record is kept). Neither call draws,
// sounds or waits.
#pragma once

#include <string_view>

#include "platform/units/pascal.h"

// The question is shown (or its field opens): the answer's seconds count
// from here.
void QUESTION_PUT();
// One judged answer: the activity and its item (stable names), the exercise
// as text, the expected answer, what was typed (as typed) and the verdict.
void ANSWER_JUDGED(std::string_view ACTIVITY, std::string_view ITEM, const PString& EXERCISE,
                   const PString& EXPECTED, const PString& TYPED, bool RIGHT);
// Escape at the prompt after an answer: the activity ends there.
void ACTIVITY_LEFT();
// The quick game's final score.
void SCORE_REACHED(std::string_view ACTIVITY, std::string_view ITEM, Longint SCORE);
