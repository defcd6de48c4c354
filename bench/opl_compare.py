#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""How the FM emulators sound on the title tune, next to Nuked OPL3's.

Plays the title tune headless through each emulator (kalvo --opl NAME) into a
WAV file and compares each with Nuked's: level (RMS and peak, dB below full
scale), samples at full scale (clipped), and the long-term spectrum in
third-octave bands from 50 Hz to 16 kHz, with the levels matched first.

    bench/opl_compare.py [BUILD_DIR] [OUT_DIR]

The WAV files stay in OUT_DIR (default: a temporary directory) for listening.
Python 3's standard library only.
"""
import cmath
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

EMULATORS = ["nuked", "tatsuyuki", "mame", "woody"]
RATE = 44100
SECONDS = 10  # of the tune, from its first sound
FRAME = 4096
KEYS = "1 <wait 12000> x <Esc>\n"  # sound card, the title, the menu; a key stops the tune


def run(build, out_dir, name):
    keys = os.path.join(out_dir, "keys.txt")
    with open(keys, "w") as f:
        f.write(KEYS)
    path = os.path.join(out_dir, name + ".wav")
    subprocess.run([os.path.join(build, "kalvo"), "--headless", "--keys", keys, "--opl", name,
                    "--wav", path], check=True, stdout=subprocess.DEVNULL)
    with wave.open(path) as w:
        raw = w.readframes(w.getnframes())
    samples = struct.unpack("<%dh" % (len(raw) // 2), raw)
    first = next(i for i, s in enumerate(samples) if s != 0)
    return samples[first:first + SECONDS * RATE]


def fft(x):
    n = len(x)
    if n == 1:
        return list(x)
    even, odd = fft(x[0::2]), fft(x[1::2])
    out = [0j] * n
    for k in range(n // 2):
        t = cmath.exp(-2j * math.pi * k / n) * odd[k]
        out[k], out[k + n // 2] = even[k] + t, even[k] - t
    return out


def band_edges():
    centre = 50.0
    while centre < 16000:
        yield centre, centre / 2 ** (1 / 6), centre * 2 ** (1 / 6)
        centre *= 2 ** (1 / 3)


def spectrum(samples):
    """Mean power in third-octave bands, Hann-windowed frames."""
    window = [0.5 - 0.5 * math.cos(2 * math.pi * i / FRAME) for i in range(FRAME)]
    power = [0.0] * (FRAME // 2)
    frames = 0
    for start in range(0, len(samples) - FRAME, FRAME):
        bins = fft([samples[start + i] * window[i] for i in range(FRAME)])
        for k in range(FRAME // 2):
            power[k] += abs(bins[k]) ** 2
        frames += 1
    bands = []
    for _, lo, hi in band_edges():
        ks = range(max(1, int(lo * FRAME / RATE)), int(hi * FRAME / RATE) + 1)
        bands.append(sum(power[k] for k in ks) / max(1, frames) + 1e-9)
    return bands


def db(x):
    return 10 * math.log10(x)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    out_dir = sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp(prefix="kalvo-opl-")
    os.makedirs(out_dir, exist_ok=True)
    results = {}
    for name in EMULATORS:
        s = run(build, out_dir, name)
        rms = math.sqrt(sum(v * v for v in s) / len(s))
        peak = max(abs(v) for v in s)
        clipped = sum(1 for v in s if v >= 32767 or v <= -32768)
        results[name] = (rms, peak, clipped, spectrum(s))
    ref_rms, _, _, ref_bands = results["nuked"]
    audible = [i for i, b in enumerate(ref_bands) if db(b) > db(max(ref_bands)) - 40]
    print("title tune, %d s, WAV files in %s" % (SECONDS, out_dir))
    print("%-10s %9s %9s %8s %9s %11s %10s" %
          ("emulator", "RMS dBFS", "peak dBFS", "clipped", "vs nuked", "spectrum dB", "worst band"))
    for name in EMULATORS:
        rms, peak, clipped, bands = results[name]
        gain = db((rms / ref_rms) ** 2)
        diffs = [db(bands[i]) - db(ref_bands[i]) - gain for i in audible]
        worst = max(range(len(diffs)), key=lambda i: abs(diffs[i]))
        centre = list(band_edges())[audible[worst]][0]
        print("%-10s %9.1f %9.1f %8d %+8.1f %11.1f %+5.1f@%.0f" %
              (name, db(rms ** 2 / 32768 ** 2), db(peak ** 2 / 32768 ** 2), clipped, gain,
               math.sqrt(sum(d * d for d in diffs) / len(diffs)), diffs[worst], centre))
    print("spectrum dB: RMS over the bands within 40 dB of the loudest of the level-matched "
          "difference from nuked; worst band: that difference at its largest, at its centre (Hz)")


if __name__ == "__main__":
    main()
