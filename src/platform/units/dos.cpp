// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/units/dos.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/host_file.h"
#include "platform/machine/doshandles.h"
#include "platform/machine/trace.h"
#include "platform/timer/pit.h"
#include "platform/units/runerror.h"

using platform::Micros;

// Serves clock, interrupt, port and record-file calls from the platform's own clock, timer and
// file functions. A file name reaches INTR as a number that SEG hands out and address_of turns
// back into a pointer. Vector 1Ch and port writes go to the timer. An untyped file needs a
// successful RESET before it is read, sized, positioned or closed; RESET leaves its result for
// IORESULT.
void GETTIME(Word& hour, Word& minute, Word& second, Word& hundredths) {
  constexpr Micros kDay = 24LL * 3600 * 1000000;
  Micros elapsed = platform::timer().time_of_day_elapsed(platform::now());
  Micros t = (platform::machine().time_of_day_at_start + elapsed) % kDay;
  // Hundredths since midnight: 366,123 splits into 1:01:01.23.
  Micros cs = t / 10000;
  hundredths = static_cast<Word>(cs % 100);
  second = static_cast<Word>(cs / 100 % 60);
  minute = static_cast<Word>(cs / 6000 % 60);
  hour = static_cast<Word>(cs / 360000);
  if (platform::trace_enabled()) {
    char line[32];
    std::snprintf(line, sizeof line, "TIME %02u:%02u:%02u.%02u", unsigned{hour}, unsigned{minute},
                  unsigned{second}, unsigned{hundredths});
    platform::trace(line);
  }
}

namespace {

// Pseudo segments: each distinct variable handed to SEG gets a number, which
// INTR turns back into its address.
std::vector<const void*> g_segments;

// Undoes SEG: segment 1002h is entry 2 of g_segments. A number SEG has not given out yields null.
const char* address_of(Word segment, Word offset) {
  std::size_t index = segment - 0x1000u;
  if (segment < 0x1000 || index >= g_segments.size()) return nullptr;
  return static_cast<const char*>(g_segments[index]) + offset;
}

std::array<InterruptHandler, 256> g_vectors{};

char hex_digit(int v) {
  return "0123456789ABCDEF"[v & 15];
}

std::string hex(unsigned v, int digits) {
  std::string s(digits, '0');
  for (int i = digits - 1; i >= 0; --i, v >>= 4) s[i] = hex_digit(static_cast<int>(v));
  return s;
}

}  // namespace

Word SEG(const void* variable) {
  // The same variable must get the same number again, since a program may call SEG and OFS on it
  // repeatedly.
  for (std::size_t i = 0; i < g_segments.size(); ++i)
    if (g_segments[i] == variable) return static_cast<Word>(0x1000 + i);
  g_segments.push_back(variable);
  return static_cast<Word>(0x1000 + g_segments.size() - 1);
}

Word OFS(const void* variable) {
  // Registers the variable even if SEG was not called first. The offset is 0 because its segment
  // number already stands for its exact address.
  SEG(variable);
  return 0;
}

void INTR(Byte number, Registers& regs) {
  Byte ah = static_cast<Byte>(regs.AX >> 8);
  auto fail = [&regs](Word error) {
    regs.AX = error;
    regs.FLAGS |= kCarryFlag;
  };
  // Carry is cleared first, so only fail() leaves it set. Interrupts other than 21h return with
  // the other registers untouched.
  regs.FLAGS &= static_cast<Word>(~kCarryFlag);
  if (number != 0x21) return;
  if (ah == 0x3D) {
    const char* name = address_of(regs.DS, regs.DX);
    if (name == nullptr) return fail(3);  // path not found
    // Looks for the terminating zero in the first 128 bytes only; a longer name is cut there.
    std::string file(name, strnlen(name, 128));
    Word error = 0;
    Word handle = platform::dos_open(file, error);
    if (handle == 0) return fail(error);
    regs.AX = handle;
  } else if (ah == 0x3E) {
    if (!platform::dos_close(regs.BX)) fail(6);  // invalid handle
  } else {
    fail(1);  // invalid function
  }
}

void GETINTVEC(Byte number, InterruptHandler& handler) {
  // The timer holds vector 1Ch, so its slot in g_vectors stays unused; SETINTVEC makes the same
  // split.
  handler = number == 0x1C ? platform::timer().handler() : g_vectors[number];
}

void SETINTVEC(Byte number, InterruptHandler handler) {
  std::string name = hex(number, 2);
  // A vector that was never set reads back as null, so putting a saved one back counts as a
  // restore.
  platform::trace("VEC " + name + (handler == nullptr ? " restore" : " set"));
  if (number == 0x1C)
    platform::timer().set_handler(handler);
  else
    g_vectors[number] = handler;
}

void PORT_OUT(Word port, Byte value) {
  platform::trace("PORT " + hex(port, 2) + " " + hex(value, 2));
  platform::timer().write_port(port, value);
}

namespace {
Integer g_ioresult = 0;
}

void ASSIGN(UntypedFile& f, const std::string& name) {
  f.name = name;
}

void RESET(UntypedFile& f, Word record_size) {
  // Reusing a variable that is still open closes its old file first.
  if (f.handle != nullptr) std::fclose(f.handle);
  f.record_size = record_size == 0 ? 128 : record_size;
  std::string missing;  // IORESULT says so
  // release() passes ownership to f.handle; CLOSE or the next RESET closes it.
  f.handle = platform::open_for_reading(platform::data_path(f.name), missing).release();
  g_ioresult = f.handle == nullptr ? 2 : 0;
}

Integer IORESULT() {
  Integer r = g_ioresult;
  // Reading the code clears it, so a second call gives 0.
  g_ioresult = 0;
  return r;
}

void BLOCKREAD(UntypedFile& f, void* buffer, Word count) {
  if (f.handle == nullptr) platform::run_error(103, f.name);  // file not open
  // Widened before multiplying: 600 records of 128 bytes are 76,800, more than a Word holds.
  std::size_t want = static_cast<std::size_t>(count) * f.record_size;
  std::size_t got = std::fread(buffer, 1, want, f.handle);
  if (got < want) {
    if (std::ferror(f.handle)) platform::run_error(30, f.name);  // read fault
    platform::run_error(100, f.name);                            // disk read error
  }
}

Longint FILESIZE(UntypedFile& f) {
  if (f.handle == nullptr) platform::run_error(103, f.name);
  long pos = std::ftell(f.handle);
  std::fseek(f.handle, 0, SEEK_END);
  long size = std::ftell(f.handle);
  std::fseek(f.handle, pos, SEEK_SET);
  // The position is already restored. A partial last record is not counted: 300 bytes in records
  // of 128 give 2.
  return static_cast<Longint>(size / f.record_size);
}

void SEEK(UntypedFile& f, Longint record) {
  if (f.handle == nullptr) platform::run_error(103, f.name);
  if (std::fseek(f.handle, static_cast<long>(record) * f.record_size, SEEK_SET) != 0)
    platform::run_error(100, f.name);
}

void CLOSE(UntypedFile& f) {
  if (f.handle == nullptr) platform::run_error(103, f.name);
  std::fclose(f.handle);
  // Null marks the file closed, so a second CLOSE ends in error 103 and RESET does not close the
  // handle twice.
  f.handle = nullptr;
}
