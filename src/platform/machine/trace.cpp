// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/machine/trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/host_file.h"
#include "host/messages.h"
#include "platform/machine/machine.h"

namespace platform {
namespace {

HostFile g_trace;
std::string g_path;
std::string g_error;

// The first fault is kept; tracing stops there, and the run ends at its
// next wait point.
void fail(int err) {
  if (g_error.empty())
    g_error = message(_("cannot write the trace %s: %s"), g_path.c_str(), std::strerror(err));
}

}  // namespace

bool trace_open(const std::string& path, std::string& error) {
  g_path = path;
  g_error.clear();
  g_trace = open_for_writing(path, error);
  // Line by line, so that a run that is killed still leaves its trace.
  if (g_trace) std::setvbuf(g_trace.get(), nullptr, _IOLBF, 1 << 16);
  return g_trace != nullptr;
}

bool trace_close() {
  if (g_trace && std::fclose(g_trace.release()) != 0) fail(errno);
  return g_error.empty();
}

const std::string& trace_error() {
  return g_error;
}

bool trace_enabled() {
  return g_trace != nullptr;
}

void trace(std::string_view text) {
  if (!g_trace) return;
  if (std::fprintf(g_trace.get(), "%lld %.*s\n", static_cast<long long>(now() / 1000),
                   static_cast<int>(text.size()), text.data()) < 0 ||
      std::ferror(g_trace.get())) {
    fail(errno);
    g_trace.reset();
  }
}

void trace_numbers(std::string_view name, std::initializer_list<long> numbers) {
  if (!g_trace) return;
  std::string line(name);
  for (long n : numbers) {
    line += ' ';
    line += std::to_string(n);
  }
  trace(line);
}

}  // namespace platform
