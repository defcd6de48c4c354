// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// SIGINT, SIGTERM and SIGHUP end the run as closing the window does: at the
// next wait point, with exit code 0, so that the trace gets its EXIT line and
// a WAV file its final sizes.
#pragma once

namespace platform {

// Installs the handlers; a second signal of the same kind kills at once.
void catch_stop_signals();
bool stop_requested();

}  // namespace platform
