// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The tune's sequencer: loading a tune, one step of every voice per timer
// tick, and the notes it sends to the FM synthesiser or the speaker.
#include <algorithm>
#include <cmath>

#include "platform/units/crt.h"
#include "platform/units/sbkit.h"
#include "sound/umusic.h"
#include "sound/umusic_state.h"

using namespace sbc_tp6;

Byte CHANNEL_COUNT = 0;
Word EVENT_COUNT[kMusicVoices] = {};
MusicEvent EVENT_LIST[kMusicVoices][256] = {};
Byte EVENT_POS[kMusicVoices] = {};
Byte TICKS_LEFT[kMusicVoices] = {};
Byte CUR_NOTE[kMusicVoices] = {};
Shortint TRANSPOSE[kMusicVoices] = {};
Byte VELOCITY[kMusicVoices] = {};
Shortint ACCIDENTAL[kMusicVoices][12] = {};

namespace {

constexpr Byte kLastNoteCode = 0x7F;
constexpr Byte kSetVelocity = 0xFE;
constexpr Byte kProgramChange = 0xFD;
constexpr Byte kNatural = 0xFC;
constexpr Byte kSharp = 0xFB;
constexpr Byte kFlat = 0xFA;
constexpr Byte kSetTranspose = 0xF9;
constexpr Byte kStartVelocity = 64;
constexpr int kMaxEvents = 255;
constexpr Real kSemitone = 1.05946309436;  // 2^(1/12) as the unit stores it

bool IS_COMMAND(const MusicEvent& e) {
  return e.code > kLastNoteCode && e.code != kRestNote;
}

void SET_ACCIDENTAL(Byte voice, Byte pitch_class, Shortint shift) {
  if (pitch_class < 12) ACCIDENTAL[voice][pitch_class] = shift;  // other classes name no note
}

void RUN_COMMAND(Byte voice, const MusicEvent& e) {
  switch (e.code) {
    case kSetVelocity:
      VELOCITY[voice] = e.param;
      break;
    case kProgramChange:
      if (FM_MUSIC) SBFD_PROGRAM_CHANGE(voice, e.param);
      break;
    case kNatural:
      SET_ACCIDENTAL(voice, e.param, 0);
      break;
    case kSharp:
      SET_ACCIDENTAL(voice, e.param, 1);
      break;
    case kFlat:
      SET_ACCIDENTAL(voice, e.param, -1);
      break;
    case kSetTranspose:
      TRANSPOSE[voice] = static_cast<Shortint>(e.param);
      break;
    default:
      break;  // 80h..F8h mean nothing
  }
}

}  // namespace

Real SEMITONE_POWER(Shortint k) {
  if (k == 0) return 1.0;
  const Real step = ROUND_TO_REAL48(kSemitone);
  Real power = 1.0;
  for (int i = 0; i < std::abs(static_cast<int>(k)); ++i) power = ROUND_TO_REAL48(power * step);
  return k < 0 ? ROUND_TO_REAL48(1.0 / power) : power;
}

Word NOTE_HZ(Byte note) {
  const Real hz = ROUND_TO_REAL48(440.0 * SEMITONE_POWER(static_cast<Shortint>(note - 57)));
  return static_cast<Word>(std::lround(hz));
}

void NOTE_START(Byte voice) {
  if (FM_MUSIC) {
    SBFD_NOTE_ON(voice, CUR_NOTE[voice], VELOCITY[voice]);
    return;
  }
  // Every new note sounds at once on the speaker, not a tick later.
  SOUND(NOTE_HZ(CUR_NOTE[voice]));
}

void NOTE_STOP(Byte voice) {
  SBFD_NOTE_OFF(voice, CUR_NOTE[voice], VELOCITY[voice]);
}

void ALL_NOTES_OFF() {
  if (!FM_MUSIC) {
    NOSOUND();
    return;
  }
  for (Byte voice = 0; voice < kMusicVoices; ++voice) NOTE_STOP(voice);
}

void LOAD_MANGINA(const Byte* tune) {
  // A tune has 1 to 4 voices and 1 to 255 events a voice; nothing beyond is stored.
  CHANNEL_COUNT = std::min<Byte>(tune[0], kMusicVoices);
  TEMPO_FACTOR = DECODE_REAL48(tune + 1);
  if (TEMPO_FACTOR <= 0) TEMPO_FACTOR = 1.0;
  const Byte* at = tune + 7;
  for (int v = 0; v < CHANNEL_COUNT; ++v, at += 2)
    EVENT_COUNT[v] = static_cast<Word>(at[0] | (at[1] << 8));
  for (int v = 0; v < CHANNEL_COUNT; ++v) {
    for (int i = 1; i <= EVENT_COUNT[v]; ++i, at += 2)
      if (i <= kMaxEvents) EVENT_LIST[v][i] = MusicEvent{at[0], at[1]};
  }
  if (!FM_MUSIC) CHANNEL_COUNT = 1;
  for (int v = 0; v < CHANNEL_COUNT; ++v) {
    VELOCITY[v] = kStartVelocity;
    EVENT_POS[v] = 0;
    TICKS_LEFT[v] = 0;
    CUR_NOTE[v] = 0;
    TRANSPOSE[v] = 0;
    for (Shortint& a : ACCIDENTAL[v]) a = 0;
  }
  SET_TIMER0(TEMPO_FACTOR);
  // Set last: the handler must never see a half-loaded tune.
  MUSIC_PLAYING = true;
}

void MANGIN3() {
  LOAD_MANGINA(TITLE_TUNE);
}

void MUSIC_STEP() {
  for (Byte v = 0; v < CHANNEL_COUNT; ++v) {
    if (TICKS_LEFT[v] > 0) {
      --TICKS_LEFT[v];
      if (!FM_MUSIC && CUR_NOTE[v] != kRestNote) SOUND(NOTE_HZ(CUR_NOTE[v]));
      continue;
    }
    if (FM_MUSIC && EVENT_POS[v] != 0 && CUR_NOTE[v] != kRestNote) NOTE_STOP(v);
    const int next = EVENT_POS[v] + 1;
    EVENT_POS[v] = static_cast<Byte>(next > EVENT_COUNT[v] ? 1 : next);
    // Commands run without the wrap-around: a voice's last event is a note or a rest.
    while (IS_COMMAND(EVENT_LIST[v][EVENT_POS[v]])) {
      RUN_COMMAND(v, EVENT_LIST[v][EVENT_POS[v]]);
      ++EVENT_POS[v];
    }
    const MusicEvent& e = EVENT_LIST[v][EVENT_POS[v]];
    TICKS_LEFT[v] = e.param;
    if (e.code == kRestNote) {
      CUR_NOTE[v] = kRestNote;
      if (!FM_MUSIC) NOSOUND();
    } else {
      const auto n = static_cast<Byte>(e.code + TRANSPOSE[v]);
      CUR_NOTE[v] = static_cast<Byte>(n + ACCIDENTAL[v][n % 12]);
      NOTE_START(v);
    }
  }
}
