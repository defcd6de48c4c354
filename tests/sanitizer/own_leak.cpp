// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Loses blocks it allocated itself, under the same leak options as the
// sanitized program: the run must end in a leak report and a failure,
// whatever the list of the system libraries' leaks lets through.
#include <cstdio>

namespace {

// Several blocks, so that a stale copy of one pointer left in a register or
// on the stack cannot hide them all.
constexpr int kBlocks = 8;
void* volatile last_block = nullptr;

[[gnu::noinline]] void lose_blocks() {
  for (int i = 0; i < kBlocks; ++i) last_block = new char[100 + i];
  last_block = nullptr;
}

}  // namespace

int main() {
  lose_blocks();
  std::puts("blocks lost");
  return 0;
}
