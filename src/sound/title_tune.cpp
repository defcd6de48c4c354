// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The title tune: a bouncy 6/8 melody in C major over two alternating chords,
// C major and G seventh. Sixteen bars of 48 ticks; every voice loops after
// 768 ticks, so they stay together for ever.
#include "sound/umusic_state.h"

namespace {

// Lengths as stored (ticks - 1): an eighth, a quarter and a dotted quarter.
constexpr Byte k8 = 7, k16 = 15, k24 = 23;

// Note numbers as written; every voice transposes them up an octave, so the
// melody sounds from C5 to C6.
constexpr Byte kC = 48, kD = 50, kE = 52, kF = 53, kG = 55, kA = 57, kB = 59, kHighC = 60;

constexpr Byte kProgram = 0xFD, kTranspose = 0xF9, kVelocity = 0xFE;

}  // namespace

// Laid out a bar a line, with the bar's chord.
// clang-format off
const Byte TITLE_TUNE[kTitleTuneSize] = {
    4,                                   // voices
    0x82, 0x00, 0x00, 0x00, 0x00, 0x00,  // tempo factor 2.0: the timer at twice its rate
    80, 0, 35, 0, 35, 0, 35, 0,          // events of each voice

    // Voice 0, the melody: piano.
    kProgram, 0, kTranspose, 12, kVelocity, 96,
    kG, k24, kG, k24,                                               // C
    kG, k8, kE, k8, kHighC, k8, kG, k8, kE, k8, kC, k8,             // C
    kB, k8, kA, k8, kG, k8, kF, k8, kE, k8, kD, k8,                 // G7
    kG, k16, kF, k8, kD, k24,                                       // G7
    kE, k8, kF, k8, kG, k8, kHighC, k16, kG, k8,                    // C
    kA, k8, kG, k8, kE, k8, kC, k16, kE, k8,                        // C
    kD, k16, kE, k8, kF, k8, kE, k8, kD, k8,                        // G7
    kC, k24, kG, k8, kA, k8, kB, k8,                                // C
    kHighC, k16, kG, k8, kE, k16, kG, k8,                           // C
    kHighC, k8, kB, k8, kHighC, k8, kG, k8, kE, k8, kC, k8,         // C
    kB, k8, kHighC, k8, kB, k8, kA, k8, kG, k8, kF, k8,             // G7
    kG, k16, kF, k8, kD, k16, kF, k8,                               // G7
    kE, k8, kG, k8, kHighC, k8, kHighC, k16, kG, k8,                // C
    kA, k8, kG, k8, kE, k8, kHighC, k16, kG, k8,                    // C
    kF, k8, kE, k8, kD, k8, kG, k8, kA, k8, kB, k8,                 // G7
    kHighC, k8, kG, k8, kE, k8, kC, k16, kE, k8,                    // C

    // Voice 1: strings on the chords' G and B, one note a beat (two a bar).
    kProgram, 10, kTranspose, 12, kVelocity, 112,
    kG, k24, kG, k24, kG, k24, kG, k24, kB, k24, kB, k24, kB, k24, kB, k24,
    kG, k24, kG, k24, kG, k24, kG, k24, kB, k24, kB, k24,
    kG, k24, kG, k24, kG, k24, kG, k24, kG, k24, kG, k24,
    kB, k24, kB, k24, kB, k24, kB, k24, kG, k24, kG, k24, kG, k24, kG, k24,
    kB, k24, kB, k24, kG, k24, kG, k24,

    // Voice 2: the roots C and F.
    kProgram, 2, kTranspose, 12, kVelocity, 80,
    kC, k24, kC, k24, kC, k24, kC, k24, kF, k24, kF, k24, kF, k24, kF, k24,
    kC, k24, kC, k24, kC, k24, kC, k24, kF, k24, kF, k24,
    kC, k24, kC, k24, kC, k24, kC, k24, kC, k24, kC, k24,
    kF, k24, kF, k24, kF, k24, kF, k24, kC, k24, kC, k24, kC, k24, kC, k24,
    kF, k24, kF, k24, kC, k24, kC, k24,

    // Voice 3: the inner E and G, softly.
    kProgram, 39, kTranspose, 12, kVelocity, 48,
    kE, k24, kE, k24, kE, k24, kE, k24, kG, k24, kG, k24, kG, k24, kG, k24,
    kE, k24, kE, k24, kE, k24, kE, k24, kG, k24, kG, k24,
    kE, k24, kE, k24, kE, k24, kE, k24, kE, k24, kE, k24,
    kG, k24, kG, k24, kG, k24, kG, k24, kE, k24, kE, k24, kE, k24, kE, k24,
    kG, k24, kG, k24, kE, k24, kE, k24,
};
// clang-format on
