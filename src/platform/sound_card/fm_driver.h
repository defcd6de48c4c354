// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The card's FM music driver: MIDI-style notes and programs on the OPL2's
// nine melodic channels, with instruments in the Creative Music File layout.
// Every register write goes to the sound sink as an OPL write at the time of
// the call.
//
// An instrument record is 16 bytes: modulator then carrier for registers 20h
// (AM/VIB/EG/KSR/MULT), 40h (key scaling/output level), 60h (attack/decay),
// 80h (sustain/release) and E0h (wave select), then feedback/connection for
// C0h; bytes 11-15 are unused.
#pragma once

#include <array>
#include <cstdint>

#include "platform/machine/machine.h"
#include "platform/machine/words.h"

namespace platform {

class FmDriver {
 public:
  static constexpr int kChannels = 9;
  static constexpr std::size_t kRecordBytes = 16;

  // Both leave the chip at power-on with waveform select enabled and no
  // program on any channel.
  void init(Micros now);
  void reset(Micros now) { init(now); }
  // The table stays the program's; records are read from it at each program change.
  void set_instruments(const Byte* table) { instruments_ = table; }
  void program_change(Byte channel, Byte program, Micros now);
  // Velocity 0 is a note-off. Velocity sets the carrier's level (and the
  // modulator's, when the two operators are added rather than chained) as an
  // amplitude of velocity / 127 below the instrument's own.
  void note_on(Byte channel, Byte note, Byte velocity, Micros now);
  void note_off(Byte channel, Byte note, Micros now);
  void all_notes_off(Micros now);

  // The OPL2's F-number and block (octave) for a MIDI note, A4 (69) = 440 Hz.
  struct Pitch {
    std::uint16_t fnum{0};
    std::uint8_t block{0};
  };
  static Pitch pitch_of(Byte note);

 private:
  struct Channel {
    std::array<Byte, kRecordBytes> record{};
    int note{-1};  // the note keyed on, or -1
    Pitch pitch;
  };

  void write(std::uint8_t reg, std::uint8_t value, Micros now);
  void key(int channel, bool down, Micros now);

  const Byte* instruments_{nullptr};
  std::array<Channel, kChannels> channels_{};
};

}  // namespace platform
