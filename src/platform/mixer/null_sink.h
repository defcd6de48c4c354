// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sink for runs that make no sound: events are dropped unheard.
#pragma once

#include "platform/machine/audio.h"

namespace platform {

class NullSink final : public AudioSink {
 public:
  void submit(const SoundEvent&) override {}
  void finish(Micros) override {}
};

}  // namespace platform
