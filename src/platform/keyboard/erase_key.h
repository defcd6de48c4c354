// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The on-screen keys' erase key, a key that no keyboard of the program's
// had. It erases as a child expects, with the keys the line editor takes:
// the character before the cursor (Left, then Delete), or the one under the
// cursor where the field is full and the cursor can go no further (Delete).
// Where there is nothing to erase, or no field waits for a key, it is a
// plain Backspace, which changes nothing there that a keyboard's would not.
// What it gives is settled when it is read, so keys typed before it are
// taken first.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/machine/keyqueue.h"

namespace platform {

// The field's text and its cursor (from 1), as the editor waits for a key;
// field_closed() once it has ended.
void field_cursor(std::string_view text, int cursor, int width);
void field_closed();

// The codes the erase key gives in a field in that state.
std::vector<std::uint8_t> erase_codes(std::string_view text, int cursor, int width);

// Replaces an erase key at the front of the queue by the codes it gives now.
void settle_erase(KeyQueue& queue);

}  // namespace platform
