// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Spoken clips through the sound card's voice driver. The clip file is opened
// with the operating system's own call and its handle handed to the driver,
// which reads and plays it in the background while the keyboard is polled.
// Problems are reported as lines on standard output; nothing is retried.
#pragma once

#include "platform/units/pascal.h"

// Plays `name` when the sound card was chosen; otherwise does nothing.
void VC(const PString& name);
// Opens, plays to the end (or until stopped) and closes one clip.
void OUTPUT_FILE(const PString& name);
// Opens a file for reading: its handle and failed = false, or 0 and true.
Integer GETFILEHANDLE(const PString& name, bool& failed);
void CLOSEFILEHANDLE(Integer handle);
// Waits while the driver plays: Esc stops, Space pauses until the next key,
// Enter and Tab break out of the clip's repeat loop.
void PLAY_VOICE_IN_BKGND();
void SHOW_ERROR();
