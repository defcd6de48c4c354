// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The music unit's life cycle: finding the card, the timer's rate and the tick
// handler on interrupt 1Ch.
#include "sound/umusic.h"

#include <cmath>

#include "platform/units/crt.h"
#include "platform/units/dos.h"
#include "platform/units/runtime.h"
#include "platform/units/sbkit.h"
#include "sound/umusic_state.h"

using namespace sbc_tp6;

bool FM_MUSIC = false;
bool MUSIC_READY = false;
bool MUSIC_PLAYING = false;
InterruptHandler OLD_TIMER_TICK = nullptr;
Real TEMPO_FACTOR = 1.0;

namespace {

constexpr Byte kTimerTickVector = 0x1C;
constexpr Word kTimerCommandPort = 0x43;
constexpr Word kTimerChannel0Port = 0x40;
constexpr Byte kChannel0LowHighSquareWave = 0x36;
constexpr Word kStandardDivisor = 0xFFFF;
constexpr Real kTimerInputHz = 1193180.0;
constexpr Word kFmSynthesiser = 0x02;
constexpr int kLateFmChecks = 65;

// Ticks a second at the standard rate, as the 6-byte real holds it: a hair
// above 1,193,180 / 65,535, so that twice the rate still rounds to 32,767.
const Real kStandardTickRate = ROUND_TO_REAL48(18.206759746710);

// Pascal's s[i] (1-based), where a character past the end never matches.
char PARAM_CHAR(const PString& param, std::size_t index) {
  return index <= param.size() ? param[index - 1] : '\0';
}

}  // namespace

void DETECT_MUSIC_CARD() {
  const PString param = ParamStr(1);
  const bool port_given =
      PARAM_CHAR(param, 1) == '/' && (PARAM_CHAR(param, 2) == 'B' || PARAM_CHAR(param, 2) == 'b');
  Word found = 0;
  if (!port_given) {
    found = SBC_SCAN_CARD();
  } else {
    const char digit = PARAM_CHAR(param, 4);
    const bool bad =
        PARAM_CHAR(param, 3) != '2' || PARAM_CHAR(param, 5) != '0' || digit < '1' || digit > '6';
    CT_IO_ADDX = bad ? Word{0x220} : static_cast<Word>(0x210 + 0x10 * (digit - '1'));
    found = SBC_CHECK_CARD();
  }
  if (found == 0) {
    FM_MUSIC = false;
  } else {
    // A card's FM part may answer a little after its DSP.
    FM_MUSIC = (found & kFmSynthesiser) != 0;
    for (int check = 0; check < kLateFmChecks && !FM_MUSIC; ++check) {
      DELAY(10);
      FM_MUSIC = (SBC_CHECK_CARD() & kFmSynthesiser) != 0;
    }
  }
  if (param == "/S" || param == "/s") FM_MUSIC = false;
  if (FM_MUSIC) {
    SBFD_INIT();
    SBFD_INSTRUMENT(INSTRUMENT_BANK);
  }
}

void SET_TIMER0(Real r) {
  Word divisor = kStandardDivisor;
  if (r > 1.0) {
    const Real ticks_per_second = ROUND_TO_REAL48(kStandardTickRate * r);
    divisor = static_cast<Word>(std::lround(ROUND_TO_REAL48(kTimerInputHz / ticks_per_second)));
  }
  PORT_OUT(kTimerCommandPort, kChannel0LowHighSquareWave);
  PORT_OUT(kTimerChannel0Port, static_cast<Byte>(divisor & 0xFF));
  PORT_OUT(kTimerChannel0Port, static_cast<Byte>(divisor >> 8));
}

void MUSIC_TIMER_HANDLER() {
  // The BIOS's own routine in OLD_TIMER_TICK is not chained: it does nothing.
  if (MUSIC_PLAYING && MUSIC_READY) MUSIC_STEP();
}

void INIT_MUSIC() {
  MUSIC_READY = true;
  MUSIC_PLAYING = false;
  DETECT_MUSIC_CARD();
  TEMPO_FACTOR = 1.0;
  SET_TIMER0(1.0);
  GETINTVEC(kTimerTickVector, OLD_TIMER_TICK);
  SETINTVEC(kTimerTickVector, MUSIC_TIMER_HANDLER);
}

void END_MANGINA() {
  // Cleared first: the handler stops stepping before the voices go quiet.
  MUSIC_PLAYING = false;
  ALL_NOTES_OFF();
  TEMPO_FACTOR = 1.0;
  SET_TIMER0(1.0);
}

void FINISH_MUSIC() {
  // The vector goes back before the card is reset.
  SETINTVEC(kTimerTickVector, OLD_TIMER_TICK);
  ALL_NOTES_OFF();
  if (FM_MUSIC) {
    SBFD_MUSIC_OFF();
    SBFD_RESET();
    SET_TIMER0(1.0);
    SBC_DSP_RESET();
  }
}
