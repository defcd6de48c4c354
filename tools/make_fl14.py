#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Build data/fl14.pic, the picture of the hidden-number activity.

Needs nothing beyond Python 3: the scene is drawn here, shape by shape, in the
16 VGA colours (a sunny meadow with a house, an apple tree, flowers, and a
cloud with a bird that the activity slides to and fro).

The picture is 399 x 401 pixels, drawn on the screen at (1, 1). The activity
captures the screen rectangle (235, 20)-(340, 128) and slides it sideways;
that rectangle holds only sky, the cloud and the bird, so the column it
leaves behind is sky.

File layout: four quarters of QUARTER_RECORDS 128-byte records each. Quarter
k holds strip k, the picture's rows 100k .. 100k + 100 (101 rows; each strip's
last row is the next strip's first), as a 399 x 101 image record:
  offset 0  uint16 LE  width - 1  (398)
  offset 2  uint16 LE  height - 1 (100)
  offset 4  101 rows, top to bottom; each row is plane 0, 1, 2, 3, 50 bytes
            each. Plane p holds bit p of the colour index (bit 0 blue .. bit 3
            intensity); bit 7 of a byte is the leftmost of its 8 pixels.
  then zeros to the end of the quarter.
The activity reads the first 157 records (20,096 bytes) of each quarter.

Usage:  /usr/bin/python3 tools/make_fl14.py [--preview PNG]
  --preview also writes the picture, enlarged 2x, as a PNG.
"""

import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "fl14.pic")

W, H = 399, 401
STRIP_ROWS = 101
QUARTER_RECORDS = 158  # a 20,204-byte strip record needs 158 records

(BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHTGRAY, DARKGRAY, LIGHTBLUE,
 LIGHTGREEN, LIGHTCYAN, LIGHTRED, LIGHTMAGENTA, YELLOW, WHITE) = range(16)

VGA_RGB = [
    (0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170),
    (170, 0, 0), (170, 0, 170), (170, 85, 0), (170, 170, 170),
    (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255),
    (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255),
]

# The part that slides, in picture coordinates (screen minus 1).
SLIDE_X0, SLIDE_Y0, SLIDE_X1, SLIDE_Y1 = 234, 19, 339, 127


class Canvas:
    def __init__(self, colour):
        self.px = [bytearray([colour]) * W for _ in range(H)]

    def plot(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(H, y1 + 1)):
            for x in range(max(0, x0), min(W, x1 + 1)):
                self.px[y][x] = c

    def ellipse(self, cx, cy, rx, ry, c):
        """Fills the pixels whose centres lie inside the ellipse.

        Where the outline only touches a row or a column, at its four
        extreme points, that single pixel would stick out of the curve as
        a spur; it is left out.
        """
        for y in range(int(cy - ry), int(cy + ry) + 1):
            t = (y - cy) / ry
            if abs(t) >= 1:  # the row only touches the top or the bottom point
                continue
            half = rx * math.sqrt(1 - t * t)
            x0 = int(math.ceil(cx - half))
            x1 = int(math.floor(cx + half))
            if t == 0:  # the centre row only touches the leftmost and rightmost points
                if x0 == cx - half:
                    x0 += 1
                if x1 == cx + half:
                    x1 -= 1
            for x in range(x0, x1 + 1):
                self.plot(x, y, c)

    def disc(self, cx, cy, r, c):
        self.ellipse(cx, cy, r, r, c)

    def polygon(self, points, c):
        """Even-odd fill, sampling pixel centres."""
        ys = [p[1] for p in points]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            yc = y + 0.5
            xs = []
            for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(int(math.ceil(a - 0.5)), int(math.floor(b - 0.5)) + 1):
                    self.plot(x, y, c)

    def line(self, x0, y0, x1, y1, width, c):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(steps + 1):
            t = i / steps
            self.disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, c)


def sun(cv):
    cx, cy = 62, 62
    for k in range(12):
        a = k * math.pi / 6 + math.pi / 12
        cv.line(cx + 38 * math.cos(a), cy + 38 * math.sin(a),
                cx + 54 * math.cos(a), cy + 54 * math.sin(a), 5, YELLOW)
    cv.disc(cx, cy, 33, BROWN)
    cv.disc(cx, cy, 31, YELLOW)
    # A smiling face.
    cv.ellipse(cx - 11, cy - 8, 4, 5, BROWN)
    cv.ellipse(cx + 11, cy - 8, 4, 5, BROWN)
    for k in range(21):
        a = math.pi * (0.15 + 0.7 * k / 20)
        cv.disc(cx + 17 * math.cos(a), cy + 2 + 14 * math.sin(a), 2, BROWN)
    cv.disc(cx - 19, cy + 7, 4, LIGHTRED)
    cv.disc(cx + 19, cy + 7, 4, LIGHTRED)


def cloud(cv):
    puffs = [(259, 84, 17), (279, 72, 22), (301, 68, 20), (319, 82, 15), (289, 80, 18)]
    for x, y, r in puffs:
        cv.disc(x, y, r + 2, LIGHTGRAY)
    for x, y, r in puffs:
        cv.disc(x, y, r, WHITE)
    cv.rect(259, 88, 319, 98, WHITE)
    cv.rect(256, 99, 322, 100, LIGHTGRAY)


def bird(cv):
    # A swallow in flight above the cloud, wings as two arcs.
    for side in (-1, 1):
        for k in range(13):
            t = k / 12
            cv.disc(262 + side * 12 * t, 36 - 7 * math.sin(math.pi * t * 0.9), 1.3, BLUE)
    cv.disc(262, 37, 2.5, BLUE)


def far_cloud(cv):
    for x, y, r in [(168, 40, 11), (183, 34, 14), (199, 41, 10)]:
        cv.disc(x, y, r + 1, LIGHTGRAY)
    for x, y, r in [(168, 40, 11), (183, 34, 14), (199, 41, 10)]:
        cv.disc(x, y, r, WHITE)
    cv.rect(168, 44, 199, 50, WHITE)
    cv.rect(166, 51, 201, 51, LIGHTGRAY)


def hills(cv):
    cv.ellipse(90, 300, 230, 120, GREEN)
    cv.ellipse(360, 290, 190, 110, GREEN)
    cv.rect(0, 250, W - 1, H - 1, LIGHTGREEN)
    cv.ellipse(200, 420, 320, 185, LIGHTGREEN)
    # Tufts of grass.
    for x, y in [(20, 330), (140, 356), (230, 318), (330, 350), (380, 300), (60, 385),
                 (250, 380), (180, 300)]:
        for dx in (-4, 0, 4):
            cv.line(x, y, x + dx, y - 7, 1.6, GREEN)


def house(cv):
    x0, x1, top, ground = 40, 160, 205, 300
    cv.rect(128, 150, 145, 190, RED)  # chimney
    cv.rect(126, 146, 147, 151, BROWN)
    cv.rect(x0, top, x1, ground, BROWN)
    cv.rect(x0 + 2, top, x1 - 2, ground - 2, YELLOW)
    cv.polygon([(x0 - 14, top + 2), ((x0 + x1) / 2, 140), (x1 + 14, top + 2)], BROWN)
    cv.polygon([(x0 - 9, top - 1), ((x0 + x1) / 2, 145), (x1 + 9, top - 1)], RED)
    # Door with a knob, two windows with crosses.
    cv.rect(86, 245, 114, 300, BROWN)
    cv.rect(88, 247, 112, 300, RED)
    cv.disc(107, 274, 2.5, YELLOW)
    for wx in (52, 124):
        cv.rect(wx, 222, wx + 26, 248, BLUE)
        cv.rect(wx + 2, 224, wx + 24, 246, LIGHTCYAN)
        cv.rect(wx + 12, 224, wx + 14, 246, BLUE)
        cv.rect(wx + 2, 234, wx + 24, 236, BLUE)
    cv.disc(100, 182, 9, BLUE)  # round attic window
    cv.disc(100, 182, 7, LIGHTCYAN)
    # Path to the door.
    cv.polygon([(88, 301), (112, 301), (150, 400), (60, 400)], BROWN)
    cv.polygon([(91, 301), (109, 301), (144, 400), (66, 400)], YELLOW)


def tree(cv):
    cv.polygon([(318, 330), (342, 330), (336, 230), (324, 230)], BROWN)
    for x, y, r in [(330, 200, 42), (296, 222, 30), (364, 222, 30), (312, 178, 28),
                    (350, 180, 28), (330, 240, 28)]:
        cv.disc(x, y, r + 2, GREEN)
    for x, y, r in [(330, 200, 40), (296, 222, 28), (364, 222, 28), (312, 178, 26),
                    (350, 180, 26), (330, 240, 26)]:
        cv.disc(x, y, r, LIGHTGREEN)
    for x, y in [(306, 200), (346, 196), (326, 222), (290, 232), (368, 228), (322, 170),
                 (356, 168), (342, 246), (312, 248)]:
        cv.disc(x, y, 6, RED)
        cv.disc(x, y, 4.5, LIGHTRED)
        cv.disc(x - 2, y - 2, 1.2, WHITE)


def flower(cv, x, y, petal, centre=YELLOW):
    cv.line(x, y + 6, x, y + 30, 2.4, GREEN)
    cv.ellipse(x + 6, y + 22, 6, 3, GREEN)
    for k in range(5):
        a = k * 2 * math.pi / 5 - math.pi / 2
        cv.disc(x + 7 * math.cos(a), y + 7 * math.sin(a), 5, petal)
    cv.disc(x, y, 4, centre)


def flowers(cv):
    for x, y, c in [(20, 345, LIGHTMAGENTA), (46, 362, LIGHTRED), (180, 340, YELLOW),
                    (205, 366, LIGHTMAGENTA), (232, 342, WHITE), (262, 362, LIGHTRED),
                    (290, 344, MAGENTA), (318, 364, YELLOW), (350, 345, LIGHTMAGENTA),
                    (378, 364, WHITE)]:
        flower(cv, x, y, c, BROWN if c == YELLOW else YELLOW)


def butterfly(cv):
    x, y = 220, 280
    cv.ellipse(x - 7, y - 5, 7, 8, LIGHTMAGENTA)
    cv.ellipse(x + 7, y - 5, 7, 8, LIGHTMAGENTA)
    cv.ellipse(x - 6, y + 6, 5, 5, MAGENTA)
    cv.ellipse(x + 6, y + 6, 5, 5, MAGENTA)
    cv.disc(x - 7, y - 5, 2.5, YELLOW)
    cv.disc(x + 7, y - 5, 2.5, YELLOW)
    cv.rect(x - 1, y - 9, x + 1, y + 10, DARKGRAY)
    cv.line(x, y - 9, x - 5, y - 16, 1, DARKGRAY)
    cv.line(x, y - 9, x + 5, y - 16, 1, DARKGRAY)


def draw():
    cv = Canvas(LIGHTCYAN)
    sun(cv)
    far_cloud(cv)
    cloud(cv)
    bird(cv)
    hills(cv)
    house(cv)
    tree(cv)
    flowers(cv)
    butterfly(cv)
    return cv.px


def check_slide_edges(px):
    """The sliding part must be framed by sky, or it would smear."""
    for x in range(SLIDE_X0, SLIDE_X1 + 1):
        for y in (SLIDE_Y0, SLIDE_Y1):
            assert px[y][x] == LIGHTCYAN, (x, y)
    for y in range(SLIDE_Y0, SLIDE_Y1 + 1):
        for x in (SLIDE_X0, SLIDE_X1):
            assert px[y][x] == LIGHTCYAN, (x, y)


def strip_record(px, first_row):
    stride = (W + 7) // 8
    out = bytearray(struct.pack("<HH", W - 1, STRIP_ROWS - 1))
    for y in range(first_row, first_row + STRIP_ROWS):
        row = px[y]
        for plane in range(4):
            bits = bytearray(stride)
            for x in range(W):
                if row[x] >> plane & 1:
                    bits[x >> 3] |= 0x80 >> (x & 7)
            out += bits
    return bytes(out)


def encode(px):
    out = bytearray()
    for k in range(4):
        record = strip_record(px, 100 * k)
        assert len(record) <= QUARTER_RECORDS * 128
        out += record + bytes(QUARTER_RECORDS * 128 - len(record))
    return bytes(out)


def write_png(px, path, scale):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = bytearray()
    for row in px:
        line = bytearray()
        for c in row:
            line += bytes(VGA_RGB[c]) * scale
        for _ in range(scale):
            raw += b"\0" + line
    header = struct.pack(">IIBBBBB", W * scale, H * scale, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main():
    px = draw()
    check_slide_edges(px)
    with open(OUT, "wb") as f:
        f.write(encode(px))
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        write_png(px, sys.argv[2], 2)
    elif len(sys.argv) != 1:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
