// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The audio device: the program thread hands time-stamped sound events over;
// the device's thread only renders them with the mixer.
#pragma once

#include <memory>

#include "platform/machine/audio.h"
#include "platform/machine/services.h"
#include "platform/sound_card/opl_emulator.h"

namespace platform {

// How far the window's and the page's program time may run ahead of their
// clock through short delays (see Clock::lead). A sound is heard one device
// buffer (about 23 ms) after the program time it is stamped with; a screen
// shown at most 25 ms before its program time keeps the two within 50 ms.
inline constexpr Micros kProgramLead = 25000;

// Null when no audio device can be opened; the program then runs silent.
std::unique_ptr<AudioSink> open_sdl_audio(Clock& clock, OplEmulator opl);

}  // namespace platform
