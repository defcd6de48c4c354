// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The kit's entry points: each checks that the card is there, does its work
// through the voice or FM driver, and leaves a KIT line in the trace:
//   KIT name[ arg...][ = result]   (decimal, single spaces)
#include "platform/units/sbkit.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/machine/machine.h"
#include "platform/machine/trace.h"
#include "platform/sound_card/fm_driver.h"
#include "platform/sound_card/sound_card.h"
#include "platform/sound_card/voice_driver.h"

namespace sbc_tp6 {

// Plays voice clips and FM notes through two drivers kept in one shared Drivers object. CT_IO_ADDX
// and CT_INT_NUM are the port and interrupt the program assumes; SBC_SCAN_CARD and SBC_SCAN_INT
// set them to those of the fitted card. CTVD_INIT needs both to match before it adds the voice
// driver as a device and sets voice_ready, and the playback calls reach that driver only while the
// flag is set. FM notes depend only on a card being fitted.
Word CT_IO_ADDX = 0x220;
Word CT_INT_NUM = 7;
Word CT_VOICE_STATUS = 0;

namespace {

// The order of the search: 220h is tried first and 210h last.
constexpr std::array<Word, 6> kScanPorts = {0x220, 0x230, 0x240, 0x250, 0x260, 0x210};
constexpr Word kFmAndVoice = 0x06;
constexpr Word kDspResetFailed = 1;

struct Drivers {
  platform::VoiceDriver voice{CT_VOICE_STATUS};
  bool voice_ready{false};
  platform::FmDriver fm;
};

Drivers& drivers() {
  // Built on the first call, and the same object serves every later one.
  static Drivers d;
  return d;
}

void trace_call(const char* name, std::initializer_list<long> args, std::optional<long> result) {
  // Leaves before any text is built when tracing is off.
  if (!platform::trace_enabled()) return;
  std::string line = "KIT ";
  line += name;
  for (long a : args) {
    line += ' ';
    line += std::to_string(a);
  }
  // A call without a result passes nullopt and gets no equals sign: "KIT SBFD_NOTE_ON 0 60 100"
  // against "KIT SBC_SCAN_CARD = 6".
  if (result) {
    line += " = ";
    line += std::to_string(*result);
  }
  platform::trace(line);
}

// Hands the result back unchanged, so an entry point can trace and return in one statement.
template <typename T>
T traced(const char* name, std::initializer_list<long> args, T result) {
  trace_call(name, args, static_cast<long>(result));
  return result;
}

bool card_fitted() {
  return platform::sound_card().present;
}

bool card_at_port() {
  // A card set to 240h counts as absent while CT_IO_ADDX still holds 220h.
  return card_fitted() && platform::sound_card().port == CT_IO_ADDX;
}

Word check_card() {
  return card_at_port() ? kFmAndVoice : 0;
}

void terminate_voice() {
  Drivers& d = drivers();
  // Makes a repeated call harmless, and lets CTVD_INIT call this without knowing whether the
  // driver is running.
  if (!d.voice_ready) return;
  // The voice is stopped while the driver is still a registered device; the flag falls last.
  d.voice.stop(platform::now());
  platform::remove_device(&d.voice);
  d.voice_ready = false;
}

}  // namespace

void SBC_TP6_INIT() {
  CT_IO_ADDX = 0x220;
  CT_INT_NUM = 7;
  // The port and interrupt go back to their defaults and the card's settings are loaded again, so
  // a card set up elsewhere has to be scanned for after this call.
  platform::reload_sound_card();
  trace_call("SBC_TP6_INIT", {}, std::nullopt);
}

Word SBC_CHECK_CARD() {
  return traced("SBC_CHECK_CARD", {}, check_card());
}

Word SBC_SCAN_CARD() {
  Word found = 0;
  for (Word port : kScanPorts) {
    // check_card compares against this global, so each candidate is written there. A hit leaves
    // the card's port in it; a search without a hit leaves 210h, the last one tried.
    CT_IO_ADDX = port;
    found = check_card();
    if (found != 0) break;
  }
  return traced("SBC_SCAN_CARD", {}, found);
}

Word SBC_SCAN_INT() {
  Word line = 0;
  if (card_at_port()) {
    line = platform::sound_card().irq;
    // Changed only when the card answers at the current port, so the port scan has to come first.
    // Otherwise the old number stays and the call returns 0.
    CT_INT_NUM = line;
  }
  return traced("SBC_SCAN_INT", {}, line);
}

Word SBC_DSP_RESET() {
  return traced("SBC_DSP_RESET", {}, card_at_port() ? Word{0} : kDspResetFailed);
}

Word CTVD_INIT(Word buffer_pages) {
  // The emulated card needs no DMA buffer, so the page count only shows in the trace.
  terminate_voice();
  Drivers& d = drivers();
  // The port is tested before the interrupt: when both are wrong, the result is kCtvdNoCard.
  Integer result = kCtvdOk;
  if (!card_at_port())
    result = kCtvdNoCard;
  else if (CT_INT_NUM != platform::sound_card().irq)
    result = kCtvdWrongInterrupt;
  // Set on success too, so the driver does not keep the error of an earlier attempt.
  d.voice.set_error(result);
  if (result == kCtvdOk) {
    // The terminate_voice call above took out an earlier registration, so the driver is not added
    // twice.
    platform::add_device(&d.voice);
    d.voice_ready = true;
  }
  return traced("CTVD_INIT", {buffer_pages}, static_cast<Word>(result));
}

void CTVD_TERMINATE() {
  terminate_voice();
  trace_call("CTVD_TERMINATE", {}, std::nullopt);
}

void CTVD_SPEAKER(Word on) {
  Drivers& d = drivers();
  if (d.voice_ready) d.voice.set_speaker(on != 0, platform::now());
  trace_call("CTVD_SPEAKER", {on}, std::nullopt);
}

Integer CTVD_OUTPUT(Word handle) {
  Drivers& d = drivers();
  // This result stands unless the driver is ready, and it is then also stored in the driver as its
  // error.
  Integer result = kCtvdNotInitialised;
  if (d.voice_ready)
    result = d.voice.output(handle, platform::now());
  else
    d.voice.set_error(result);
  return traced("CTVD_OUTPUT", {handle}, result);
}

void CTVD_STOP() {
  Drivers& d = drivers();
  if (d.voice_ready) d.voice.stop(platform::now());
  trace_call("CTVD_STOP", {}, std::nullopt);
}

void CTVD_PAUSE() {
  Drivers& d = drivers();
  if (d.voice_ready) d.voice.pause(platform::now());
  trace_call("CTVD_PAUSE", {}, std::nullopt);
}

void CTVD_CONTINUE() {
  Drivers& d = drivers();
  if (d.voice_ready) d.voice.resume(platform::now());
  trace_call("CTVD_CONTINUE", {}, std::nullopt);
}

void CTVD_BREAK_LOOP(Word mode) {
  Drivers& d = drivers();
  // Mode 1 ends the loop at once and mode 0 at the end of the current pass; larger values change
  // nothing but are still traced.
  if (d.voice_ready && mode <= 1) {
    d.voice.break_loop(mode == 1 ? platform::LoopBreak::kNow : platform::LoopBreak::kAtPassEnd,
                       platform::now());
  }
  trace_call("CTVD_BREAK_LOOP", {mode}, std::nullopt);
}

Integer CTVD_DRV_ERROR() {
  return traced("CTVD_DRV_ERROR", {}, drivers().voice.driver_error());
}

Integer CTVD_EXT_ERROR() {
  return traced("CTVD_EXT_ERROR", {}, drivers().voice.dos_error());
}

void SBFD_INIT() {
  // Asks only for a fitted card, not for the right port, so FM works whatever CT_IO_ADDX holds.
  if (card_fitted()) drivers().fm.init(platform::now());
  trace_call("SBFD_INIT", {}, std::nullopt);
}

void SBFD_INSTRUMENT(const Byte* table) {
  // Handed over without a check for the card, unlike the calls that sound notes.
  drivers().fm.set_instruments(table);
  trace_call("SBFD_INSTRUMENT", {}, std::nullopt);
}

void SBFD_NOTE_ON(Byte channel, Byte note, Byte velocity) {
  if (card_fitted()) drivers().fm.note_on(channel, note, velocity, platform::now());
  trace_call("SBFD_NOTE_ON", {channel, note, velocity}, std::nullopt);
}

void SBFD_NOTE_OFF(Byte channel, Byte note, Byte velocity) {
  // The driver's note_off takes no velocity; the value only shows in the trace.
  if (card_fitted()) drivers().fm.note_off(channel, note, platform::now());
  trace_call("SBFD_NOTE_OFF", {channel, note, velocity}, std::nullopt);
}

void SBFD_PROGRAM_CHANGE(Byte channel, Byte program) {
  if (card_fitted()) drivers().fm.program_change(channel, program, platform::now());
  trace_call("SBFD_PROGRAM_CHANGE", {channel, program}, std::nullopt);
}

void SBFD_MUSIC_OFF() {
  if (card_fitted()) drivers().fm.all_notes_off(platform::now());
  trace_call("SBFD_MUSIC_OFF", {}, std::nullopt);
}

void SBFD_RESET() {
  if (card_fitted()) drivers().fm.reset(platform::now());
  trace_call("SBFD_RESET", {}, std::nullopt);
}

}  // namespace sbc_tp6
