// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/units/crt.h"

#include <string>

#include "platform/keyboard/erase_key.h"
#include "platform/machine/machine.h"
#include "platform/machine/trace.h"

using platform::machine;
using platform::SoundEvent;

// Turns keyboard, delay and speaker calls into requests on the platform's machine. READKEY and
// KEYPRESSED wait first and look at the shared key queue afterwards; only READKEY removes a code.
// Speaker calls submit events stamped with the current program time.
char READKEY() {
  platform::wait_for(platform::WaitKind::kKey);
  platform::settle_erase(machine().key_queue);
  std::uint8_t code = machine().key_queue.pop();
  platform::trace_numbers("KEY", {code});
  return static_cast<char>(code);
}

bool KEYPRESSED() {
  platform::wait_for(platform::WaitKind::kKeyPoll);
  return !machine().key_queue.empty();
}

void DELAY(Word ms) {
  platform::trace_numbers("DELAY", {ms});
  // The deadline is absolute, in microseconds: DELAY(250) called at 1,000,000 waits until
  // 1,250,000. The trace line above is written before the wait, so it carries the starting time.
  platform::wait_for(platform::WaitKind::kDelay, platform::now() + ms * platform::Micros{1000});
}

void SOUND(Word hz) {
  platform::trace_numbers("SOUND", {hz});
  SoundEvent e;
  e.kind = SoundEvent::Kind::kSpeakerOn;
  e.time = platform::now();
  e.freq_hz = hz;
  machine().audio->submit(e);
}

void NOSOUND() {
  platform::trace("NOSOUND");
  SoundEvent e;
  e.kind = SoundEvent::Kind::kSpeakerOff;
  e.time = platform::now();
  machine().audio->submit(e);
}

void GOTOXY(Byte, Byte) {}

void FIELD_CURSOR(const PString& TXT, Integer CPOS, Integer MAXLEN) {
  platform::field_cursor(TXT, CPOS, MAXLEN);
}

void FIELD_CLOSED() {
  platform::field_closed();
}
