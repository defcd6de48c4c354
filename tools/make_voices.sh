#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Build data/tov.voc ("טוב", good) and data/taut.voc ("טעות", a mistake), the
# two spoken words KALVO plays after an answer.
#
# Needs the Debian packages: espeak-ng, sox, python3 (standard library only).
#
# The words are spoken by espeak-ng's Hebrew voice with a female variant, a
# little slower (-s 130; default 175 words a minute) and higher (-p 65;
# default 50) than espeak's default, which sounds friendlier to a child. They
# are given as espeak phonemes because unpointed Hebrew is ambiguous
# (espeak reads a bare "טעות" as "t'vt"):
#   tov   [[t'ov]]    with an exclamation's rise and fall
#   taut  [[ta?'ut]]  stress on the second syllable, the ayin as a light stop
#
# sox trims the leading and trailing silence (with 5 ms / 10 ms fades so the
# cuts do not click), resamples to 10,989 Hz, the rate nearest 11,025 Hz that
# a Creative Voice type-1 block states exactly (time constant 165), and
# normalises to -1 dBFS. It runs with -R so that its dither noise, and so the
# files, are the same on every run. Whatever block types sox chose, the file
# is then rewritten as: the 26-byte header (version 1.10 and its check word),
# one type-1 block of 8-bit unsigned mono samples (time constant, pack byte 0)
# and the type-0 terminator; and checked.
#
# Usage:  sh tools/make_voices.sh
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
DATA="$ROOT/data"
VOICE=he+f4
SPEED=130
PITCH=65
RATE=10989

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

make_word() {
    name=$1
    phonemes=$2
    espeak-ng -v "$VOICE" -s "$SPEED" -p "$PITCH" -w "$TMP/$name.wav" "$phonemes"
    sox -R "$TMP/$name.wav" -c 1 -b 8 -e unsigned-integer "$TMP/$name.voc" \
        silence 1 0.01 0.3% reverse silence 1 0.01 0.3% fade t 0.01 reverse \
        fade t 0.005 rate -v "$RATE" norm -1
    /usr/bin/python3 - "$TMP/$name.voc" "$DATA/$name.voc" <<'EOF'
import struct, sys

src, dst = sys.argv[1], sys.argv[2]
data = open(src, "rb").read()
MAGIC = b"Creative Voice File\x1a"
assert data[:20] == MAGIC, "not a Creative Voice File"
(first,) = struct.unpack_from("<H", data, 20)

# Gather the samples and the rate from whatever blocks sox wrote.
samples, rate, pos = bytearray(), None, first
while pos < len(data) and data[pos] != 0:
    kind = data[pos]
    size = int.from_bytes(data[pos + 1:pos + 4], "little")
    body = data[pos + 4:pos + 4 + size]
    if kind == 1:  # time constant, pack, samples
        assert body[1] == 0, "packed samples"
        rate = 1_000_000 / (256 - body[0])
        samples += body[2:]
    elif kind == 2:  # continuation
        samples += body
    elif kind == 9:  # rate (u32), bits, channels, codec (u16), reserved
        r, bits, channels, codec = struct.unpack_from("<IBBH", body)
        assert (bits, channels, codec) == (8, 1, 0), "not 8-bit unsigned mono"
        rate = r
        samples += body[12:]
    else:
        raise SystemExit(f"{src}: unexpected block type {kind}")
    pos += 4 + size
assert rate and samples, "no sound data"

tc = 256 - round(1_000_000 / rate)
version = 0x010A
out = bytearray(MAGIC)
out += struct.pack("<HHH", 0x1A, version, (~version + 0x1234) & 0xFFFF)
out += bytes([1]) + (len(samples) + 2).to_bytes(3, "little")
out += bytes([tc, 0]) + samples
out += b"\0"

# Check what was written.
assert out[:20] == MAGIC and struct.unpack_from("<H", out, 20)[0] == 0x1A
v, check = struct.unpack_from("<HH", out, 22)
assert check == (~v + 0x1234) & 0xFFFF
assert out[26] == 1 and out[30] == tc and out[31] == 0
assert int.from_bytes(out[27:30], "little") + 4 + 26 + 1 == len(out)
assert out[-1] == 0
open(dst, "wb").write(out)
real = 1_000_000 / (256 - tc)
print(f"{dst}: type-1 block, time constant {tc} ({real:.0f} Hz), "
      f"{len(samples)} samples = {1000 * len(samples) / real:.0f} ms, "
      f"{len(out)} bytes")
EOF
}

make_word tov "[[t'ov]]!"
make_word taut "[[ta?'ut]]"
