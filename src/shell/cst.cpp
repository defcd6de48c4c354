// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <string>

#include "shell/kalvo.h"

PString CST(Longint N) {
  return std::to_string(N);
}
