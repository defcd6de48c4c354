// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The operating system and the hardware the program reaches directly: time of
// day, software interrupts with a register record, interrupt vectors, I/O
// ports (the system timer's channel 0) and files read in fixed-size records.
#pragma once

#include <cstdio>
#include <string>

#include "platform/timer/interrupt.h"
#include "platform/units/pascal.h"

// Time of day, from the one program clock.
void GETTIME(Word& hour, Word& minute, Word& second, Word& hundredths);

// The register record of INTR. Flags bit 0 is the carry flag.
struct Registers {
  Word AX{0}, BX{0}, CX{0}, DX{0}, BP{0}, SI{0}, DI{0}, DS{0}, ES{0}, FLAGS{0};
};
inline constexpr Word kCarryFlag = 0x0001;

// Segment and offset of a variable, for handing its address in DS:DX. The
// segment names the variable itself, so SEG and OFS must be given the same one.
Word SEG(const void* variable);
Word OFS(const void* variable);

// Software interrupt. Interrupt 21h serves AH = 3Dh (open an existing file,
// AL access mode, DS:DX its zero-terminated name; handle in AX) and AH = 3Eh
// (close handle BX). Failures set the carry flag and put the DOS error in AX.
void INTR(Byte number, Registers& regs);

// An interrupt handler as the program installs it on a vector.
void GETINTVEC(Byte number, InterruptHandler& handler);
void SETINTVEC(Byte number, InterruptHandler handler);

// Port[port] := value. Ports 43h and 40h program the timer's channel 0, whose
// rate is the rate of interrupt 1Ch: 1,193,182 / divisor ticks a second.
void PORT_OUT(Word port, Byte value);

// An untyped file read in records, as the picture loaders use it.
struct UntypedFile {
  std::string name;
  std::FILE* handle{nullptr};
  Word record_size{128};
};
void ASSIGN(UntypedFile& f, const std::string& name);
// Opens for reading. Sets the code that IORESULT returns (0 ok, 2 not found).
void RESET(UntypedFile& f, Word record_size);
Integer IORESULT();
// Reads `count` whole records; fewer is run-time error 100.
void BLOCKREAD(UntypedFile& f, void* buffer, Word count);
// Length of the file in records; position to a record.
Longint FILESIZE(UntypedFile& f);
void SEEK(UntypedFile& f, Longint record);
void CLOSE(UntypedFile& f);
