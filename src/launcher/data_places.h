// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where this executable looks for its data files and message catalogues.
#pragma once

#include <vector>

#include "host/data_folder.h"

namespace platform {

// The places where this executable looks: each executable defines them
// (launcher/data_places.cpp), the build tree's program and the installed one.
std::vector<DataPlace> data_places();
// And those of the compiled message catalogues (LOCALE/he/LC_MESSAGES/kalvo.mo).
std::vector<DataPlace> locale_places();

}  // namespace platform
