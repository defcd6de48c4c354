// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's event trace: one line per event, program time in whole
// milliseconds first. Tests read this format; keep it stable.
//   KEY code | SOUND hz | NOSOUND | DELAY ms | PORT port value (hex)
//   VEC 1C set | VEC 1C restore | KIT name args = result | STDOUT text
//   TIME hh:mm:ss.hh | EXIT code
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// Opens the trace file; without a call, tracing is off and costs nothing.
// False with `error` (the system's reason) when it cannot be written.
bool trace_open(const std::string& path, std::string& error);
// Closes the file; false when any of the trace could not be written.
bool trace_close();
// Why the trace could not be written; empty while it could.
const std::string& trace_error();
bool trace_enabled();
// Writes "<ms> <text>" using the current program time.
void trace(std::string_view text);
// Writes "<ms> NAME n1 n2 ...", the numbers in decimal. The line is built
// only when tracing is on, so hot paths (every key, delay and tone) can call
// it freely.
void trace_numbers(std::string_view name, std::initializer_list<long> numbers);

}  // namespace platform
