// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The operating system's file handle table, behind the INTR 21h services.
// The voice driver reads clips through these handles as the real driver did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

// Opens a data file read-only. Returns the handle (5 and up) or 0 with the
// DOS error code (2 file not found, 4 too many open files) in `error`.
std::uint16_t dos_open(const std::string& name, std::uint16_t& error);
// Returns false for a handle that is not open (DOS error 6).
bool dos_close(std::uint16_t handle);
// Reads up to n bytes; returns the count read, or -1 for a bad handle.
long dos_read(std::uint16_t handle, void* buffer, std::size_t n);
// Moves to an absolute byte offset; false for a bad handle.
bool dos_seek(std::uint16_t handle, long offset);
// Closes every handle (at the end of the run).
void dos_close_all();

}  // namespace platform
