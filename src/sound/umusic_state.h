// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The music unit's own state and inner procedures. The tick handler and the
// foreground share all of it; the only ordering is that of the flag writes.
#pragma once

#include <cstddef>

#include "platform/units/dos.h"
#include "platform/units/pascal.h"
#include "sound/real48.h"

inline constexpr int kMusicVoices = 4;
inline constexpr Byte kRestNote = 0xFF;  // CUR_NOTE during a rest

// One event of a voice's list: a note (code 00h..7Fh, param ticks - 1), a rest
// (FFh, ticks - 1) or a command (F9h..FEh; 80h..F8h are ignored).
struct MusicEvent {
  Byte code;
  Byte param;
};

extern bool FM_MUSIC;       // voices go to the FM synthesiser; else voice 0 on the speaker
extern bool MUSIC_READY;    // the handler steps only when set
extern bool MUSIC_PLAYING;  // set last when a tune starts, cleared first when it stops
extern InterruptHandler OLD_TIMER_TICK;
extern Real TEMPO_FACTOR;
extern Byte CHANNEL_COUNT;
extern Word EVENT_COUNT[kMusicVoices];
// Index 1..255 as in the tune; a Byte position can reach every slot.
extern MusicEvent EVENT_LIST[kMusicVoices][256];
extern Byte EVENT_POS[kMusicVoices];  // 0 before the first tick
extern Byte TICKS_LEFT[kMusicVoices];
extern Byte CUR_NOTE[kMusicVoices];
extern Shortint TRANSPOSE[kMusicVoices];
extern Byte VELOCITY[kMusicVoices];
extern Shortint ACCIDENTAL[kMusicVoices][12];

// A tune: voice count, tempo factor (6-byte real), each voice's event count
// (Word, low byte first), then the voices' events one after another.
inline constexpr std::size_t kTitleTuneSize = 385;
extern const Byte TITLE_TUNE[kTitleTuneSize];

// Creative Music File instrument records by program number.
inline constexpr std::size_t kInstrumentRecordSize = 16;
inline constexpr std::size_t kInstrumentCount = 43;
extern const Byte INSTRUMENT_BANK[kInstrumentCount * kInstrumentRecordSize];

void DETECT_MUSIC_CARD();
void LOAD_MANGINA(const Byte* tune);
void MUSIC_STEP();
void NOTE_START(Byte voice);
void NOTE_STOP(Byte voice);
void ALL_NOTES_OFF();
void MUSIC_TIMER_HANDLER();
// 2^(k/12) by repeated multiplication in the 6-byte real.
Real SEMITONE_POWER(Shortint k);
// The speaker's frequency for a note number: 57 is 440 Hz.
Word NOTE_HZ(Byte note);
