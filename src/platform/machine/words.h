// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The PC's integer types, by the names its programs give them: a byte, a
// 16-bit word, a 16-bit signed integer, a 32-bit long integer. Ports,
// registers and the program's own variables are all counted in them.
#pragma once

#include <cstdint>

using Integer = std::int16_t;
using Word = std::uint16_t;
using Longint = std::int32_t;
using Byte = std::uint8_t;
using Shortint = std::int8_t;
