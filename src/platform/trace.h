// The platform's event trace: one line per event, program time in whole
// milliseconds first. Tests read this format; keep it stable.
//   KEY code | SOUND hz | NOSOUND | DELAY ms | PORT port value (hex)
//   VEC 1C set | VEC 1C restore | KIT name args = result | STDOUT text | EXIT code
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Opens the trace file; without a call, tracing is off and costs nothing.
bool trace_open(const std::string& path);
void trace_close();
bool trace_enabled();
// Writes "<ms> <text>" using the current program time.
void trace(std::string_view text);

}  // namespace platform
