// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/voice.h"

#include <algorithm>
#include <cstring>

#include "platform/units/crt.h"
#include "platform/units/dos.h"
#include "platform/units/runtime.h"
#include "platform/units/sbkit.h"
#include "shell/kalvo.h"
#include "shell/kl1var.h"

using namespace sbc_tp6;

namespace {

// The zero-terminated copy of a file name that DS:DX points at. One buffer
// for every call, as a Pascal local would be: its address never changes.
char NAMEZ[256];

constexpr Word kEscape = 27;
constexpr Word kSpace = 32;
constexpr Word kEnter = 13;
constexpr Word kTab = 9;

}  // namespace

void VC(const PString& name) {
  if (SWRM == '2') OUTPUT_FILE(name);
}

void OUTPUT_FILE(const PString& name) {
  bool failed = false;
  Integer handle = GETFILEHANDLE(name, failed);
  if (failed) {
    WRITELN("Open " + name + " error ...");
    return;
  }
  CTVD_SPEAKER(1);
  if (CTVD_OUTPUT(static_cast<Word>(handle)) == 0) {
    PLAY_VOICE_IN_BKGND();
    if (CTVD_DRV_ERROR() != 0) SHOW_ERROR();
  } else {
    SHOW_ERROR();
  }
  CTVD_SPEAKER(0);
  CLOSEFILEHANDLE(handle);
}

Integer GETFILEHANDLE(const PString& name, bool& failed) {
  // A Pascal string holds at most 255 characters, so the terminator always fits.
  std::size_t n = std::min<std::size_t>(name.size(), sizeof NAMEZ - 1);
  std::memcpy(NAMEZ, name.data(), n);
  NAMEZ[n] = '\0';
  Registers regs;
  regs.AX = 0x3D00;  // open an existing file: read only, compatibility sharing
  regs.DS = SEG(NAMEZ);
  regs.DX = OFS(NAMEZ);
  INTR(0x21, regs);
  if ((regs.FLAGS & kCarryFlag) != 0) {
    failed = true;
    return 0;
  }
  failed = false;
  return static_cast<Integer>(regs.AX);
}

void CLOSEFILEHANDLE(Integer handle) {
  Registers regs;
  regs.AX = 0x3E00;
  regs.BX = static_cast<Word>(handle);
  INTR(0x21, regs);
}

void PLAY_VOICE_IN_BKGND() {
  do {
    if (KEYPRESSED()) {
      Word key = static_cast<Byte>(READKEY());
      // An extended key is taken whole, so its scan code cannot pass for a
      // command on the next round.
      if (key == 0 && KEYPRESSED()) key = static_cast<Word>(256 + static_cast<Byte>(READKEY()));
      switch (key) {
        case kEscape:
          CTVD_STOP();
          WRITELN("     Voice Stopped ....");
          break;
        case kSpace:
          CTVD_PAUSE();
          WRITELN("     Pause ....");
          WRITELN("     Press any key to continue ....");
          READKEY();  // consumed, not acted on
          CTVD_CONTINUE();
          break;
        case kEnter:
          CTVD_BREAK_LOOP(1);
          WRITELN("     Break-out takes place immediately ....");
          break;
        case kTab:
          CTVD_BREAK_LOOP(0);
          WRITELN("     Break-out takes place after the current loop finishes ....");
          break;
        default:
          break;  // every other key is read and ignored
      }
    }
  } while ((CT_VOICE_STATUS & 0xFF) != 0);
}

void SHOW_ERROR() {
  Integer e = CTVD_DRV_ERROR();
  WRITELN("Driver error = " + CST(e));
  if (e != 6 && e != 2) WRITELN("DOS error = " + CST(CTVD_EXT_ERROR()));
}
