// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The user's home, where the XDG folders of records and class lists are.
#pragma once

#include <string>

namespace platform {

// $HOME, else the home the user database names ("/" when there is none).
std::string home_folder();

}  // namespace platform
