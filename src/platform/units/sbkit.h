// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sound card kit: the card's interface unit with its disk voice driver and
// FM music functions, as the program calls it. The card itself is emulated:
// a DSP voice channel and an OPL2 FM chip at the port and interrupt line given
// by the BLASTER environment variable (A and I fields, default A220 I7;
// BLASTER=none means no card). Every call is traced as a KIT line.
#pragma once

#include "platform/sound_card/voice_errors.h"
#include "platform/units/pascal.h"

namespace sbc_tp6 {

// The kit's public variables.
extern Word CT_IO_ADDX;       // base port the kit talks to
extern Word CT_INT_NUM;       // interrupt line
extern Word CT_VOICE_STATUS;  // nonzero while a clip sounds

// Card detection.
Word SBC_CHECK_CARD();  // bit 1: FM, bit 2: voice at CT_IO_ADDX; 0 nothing
Word SBC_SCAN_CARD();   // 220h..260h then 210h; leaves CT_IO_ADDX at the first hit
Word SBC_SCAN_INT();    // 2, 3, 5 or 7; also into CT_INT_NUM; 0 none
Word SBC_DSP_RESET();

// Disk voice driver: plays Creative Voice Files from an open DOS handle.
// CTVD_OUTPUT turns the card's speaker on, so a clip it starts is heard;
// CTVD_SPEAKER(0) mutes the rest of a clip without stopping it.
//
// The driver's error codes (voice_errors.h) are what CTVD_DRV_ERROR reports
// and CTVD_INIT and CTVD_OUTPUT return.

Word CTVD_INIT(Word buffer_pages);  // 0 = ready
void CTVD_TERMINATE();
void CTVD_SPEAKER(Word on);
Integer CTVD_OUTPUT(Word handle);  // 0 = started in the background
void CTVD_STOP();
void CTVD_PAUSE();
void CTVD_CONTINUE();
void CTVD_BREAK_LOOP(Word mode);  // 1 at once, 0 at the end of the pass
Integer CTVD_DRV_ERROR();
Integer CTVD_EXT_ERROR();

// FM music.
void SBFD_INIT();
void SBFD_INSTRUMENT(const Byte* table);  // 16-byte records by program number
void SBFD_NOTE_ON(Byte channel, Byte note, Byte velocity);
void SBFD_NOTE_OFF(Byte channel, Byte note, Byte velocity);
void SBFD_PROGRAM_CHANGE(Byte channel, Byte program);
void SBFD_MUSIC_OFF();
void SBFD_RESET();

// The kit's start-up: default port 220h and interrupt 7; reads BLASTER.
void SBC_TP6_INIT();

}  // namespace sbc_tp6
