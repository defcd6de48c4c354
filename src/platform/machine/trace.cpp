#include "platform/machine/trace.h"

#include <cstdio>
#include <memory>
#include <string>

#include "platform/machine/machine.h"

namespace platform {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
std::unique_ptr<std::FILE, FileCloser> g_trace;

}  // namespace

bool trace_open(const std::string& path) {
  g_trace.reset(std::fopen(path.c_str(), "w"));
  // Line by line, so that a run that is killed still leaves its trace.
  if (g_trace) std::setvbuf(g_trace.get(), nullptr, _IOLBF, 1 << 16);
  return g_trace != nullptr;
}

void trace_close() {
  g_trace.reset();
}

bool trace_enabled() {
  return g_trace != nullptr;
}

void trace(std::string_view text) {
  if (!g_trace) return;
  std::fprintf(g_trace.get(), "%lld %.*s\n", static_cast<long long>(now() / 1000),
               static_cast<int>(text.size()), text.data());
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
