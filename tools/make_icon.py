#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Build KALVO's icons: the desktop's, dist/icons/hicolor/<n>x<n>/apps/kalvo.png,
and the web page's for its manifest, web/icons/kalvo-<n>.png.

The icon is the menu's yellow banner colour with a blue frame around two
counting pictures and a plus sign, drawn in the program's 16 colours from the
committed tile files (data/pc1.dat, data/pc3.dat), so it needs nothing beyond
the Python standard library. The desktop's sizes 64, 128 and 256 and
the page's 192 and 512 are whole-pixel enlargements of the 64 x 64 drawing,
keeping the program's pixel look.
"""
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PALETTE = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
           0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]
BLUE, LIGHT_RED, YELLOW = 1, 12, 14


def read_tile(path):
    """Decodes an image record: width-1, height-1, then per row planes 0..3."""
    data = open(path, "rb").read()
    w, h = struct.unpack_from("<HH", data, 0)
    w, h = w + 1, h + 1
    row_bytes = (w + 7) // 8
    pixels = []
    pos = 4
    for _ in range(h):
        row = []
        planes = [data[pos + p * row_bytes: pos + (p + 1) * row_bytes] for p in range(4)]
        pos += 4 * row_bytes
        for x in range(w):
            bit = 7 - x % 8
            row.append(sum(((planes[p][x // 8] >> bit) & 1) << p for p in range(4)))
        pixels.append(row)
    return pixels


def draw():
    size = 64
    img = [[YELLOW] * size for _ in range(size)]
    for i in range(size):
        for t in range(3):
            img[t][i] = img[size - 1 - t][i] = img[i][t] = img[i][size - 1 - t] = BLUE
    # Two pictures, each halved, one above the other to the left of a plus.
    for n, (ox, oy) in ((1, (6, 4)), (3, (6, 32))):
        tile = read_tile(os.path.join(ROOT, "data", "pc%d.dat" % n))
        for y in range(28):
            for x in range(28):
                c = tile[y * 64 // 28][x * 64 // 28]
                if c != 0:
                    img[oy + y][ox + x] = c
    for t in range(-2, 3):
        for i in range(-9, 10):
            img[32 + t][47 + i] = LIGHT_RED
            img[32 + i][47 + t] = LIGHT_RED
    return img


def write_png(path, img, scale):
    size = len(img) * scale
    raw = bytearray()
    for row in img:
        line = bytearray([0])
        for c in row:
            v = PALETTE[c]
            line += bytes([v >> 16, (v >> 8) & 255, v & 255]) * scale
        raw += bytes(line) * scale

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def main():
    img = draw()
    for scale in (1, 2, 4):
        n = 64 * scale
        write_png(os.path.join(ROOT, "dist", "icons", "hicolor", "%dx%d" % (n, n), "apps",
                               "kalvo.png"), img, scale)
    # A home screen asks a web app for these two sizes.
    for scale in (3, 8):
        write_png(os.path.join(ROOT, "web", "icons", "kalvo-%d.png" % (64 * scale)), img, scale)


if __name__ == "__main__":
    main()
