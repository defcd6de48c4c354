// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The disk voice driver's error codes, as the sound card kit's CTVD_DRV_ERROR
// reports them and its CTVD_INIT and CTVD_OUTPUT return them.
#pragma once

#include "platform/machine/words.h"

namespace sbc_tp6 {

inline constexpr Integer kCtvdOk = 0;
inline constexpr Integer kCtvdNotInitialised = 1;  // CTVD_OUTPUT without a successful CTVD_INIT
inline constexpr Integer kCtvdNoCard = 2;          // CTVD_INIT: no card at CT_IO_ADDX
inline constexpr Integer kCtvdWrongInterrupt = 3;  // CTVD_INIT: CT_INT_NUM is not the card's line
inline constexpr Integer kCtvdReadFailed = 4;      // the handle failed; DOS error in CTVD_EXT_ERROR
inline constexpr Integer kCtvdBadHeader = 5;       // not a Creative Voice File
inline constexpr Integer kCtvdBadData = 6;         // a block the card cannot play; playback stopped

}  // namespace sbc_tp6
