#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the test clips in tests/fixtures/clips: half a second of 440 Hz, as
# sox writes a Creative Voice File at 8 and 16 bits and two rates; the way a
# parent or teacher records their own praise. Needs Debian's sox.
set -eu
out="$(dirname "$0")/../tests/fixtures/clips"
mkdir -p "$out"
for bits in 8 16; do
  for rate in 8000 22050; do
    sox -n -c 1 -b "$bits" -r "$rate" "$out/sine440_${bits}bit_${rate}.voc" synth 0.5 sine 440 vol 0.5
  done
done
