// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A run's outputs (the trace, the WAV file, the key script's pictures) must
// not name its inputs (the key script, any file of the data folder) or one
// another: the run would overwrite what it reads, or write two things into
// one file. Files are compared as files, so another path or a link to the
// same one counts.
#pragma once

#include <string>
#include <vector>

#include "launcher/command_line.h"
#include "launcher/keyscript.h"

namespace platform {

// The first output that names an input or an earlier output, as a message
// that names both; empty when there is none.
std::string output_clash(const CommandLine& line, const std::string& data_dir,
                         const std::vector<ScriptStep>& steps);

// The first output that exists and is no regular file or folder, as a message: a
// FIFO, a socket or a device would make the run wait, or take what it
// writes elsewhere. /dev/null and /dev/full are taken, as the outputs that
// keep nothing and that take nothing. Empty when there is none.
std::string output_unfit(const CommandLine& line, const std::vector<ScriptStep>& steps);

}  // namespace platform
