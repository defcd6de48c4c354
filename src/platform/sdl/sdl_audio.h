// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The audio device: the program thread hands time-stamped sound events over;
// the device's thread only renders them with the mixer.
#pragma once

#include <memory>

#include "platform/machine/services.h"
#include "platform/mixer/audio.h"
#include "platform/sound_card/opl_emulator.h"

namespace platform {

// Null when no audio device can be opened; the program then runs silent.
std::unique_ptr<AudioSink> open_sdl_audio(Clock& clock, OplEmulator opl);

}  // namespace platform
