#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Build data/pc1.dat .. data/pc36.dat, the 36 counting pictures.

Needs the Debian packages: python3-pil, fonts-noto-color-emoji
(/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf, SIL Open Font License 1.1).

Each picture is an emoji drawn at the font's only bitmap size (109), cropped to
its outline, scaled down to fit 60x60, centred on a 64x64 black square and
reduced to the 16 VGA colours: saturation boosted, then the nearest colour in
OKLab (hue weighted over lightness) after a light 4x4 ordered dither.

File layout (2,054 bytes, the 16-colour image record):
  offset 0  uint16 LE  width - 1  (63)
  offset 2  uint16 LE  height - 1 (63)
  offset 4  64 rows, top to bottom; each row is plane 0, 1, 2, 3, 8 bytes each.
            Plane p holds bit p of the colour index (bit 0 blue .. bit 3
            intensity); bit 7 of a byte is the leftmost of its 8 pixels.
  then 2 zero bytes.

Usage:  /usr/bin/python3 tools/make_tiles.py [--preview PNG]
  --preview also writes the 36 pictures, enlarged 3x with their numbers, to PNG.
"""

import os
import struct
import sys

from PIL import Image, ImageDraw, ImageEnhance, ImageFont

FONT_PATH = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
FONT_SIZE = 109  # the only size the font's bitmaps come in
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA_DIR = os.path.join(ROOT, "data")

SIZE = 64
FIT = 60
ALPHA_CUTOFF = 96  # pixels less opaque than this become background

# (emoji, name), in file order: pc1.dat is the first.
PICTURES = [
    ("\U0001F34E", "red apple"),
    ("\U0001F34C", "banana"),
    ("\U0001F353", "strawberry"),
    ("\U0001F347", "grapes"),
    ("\U0001F352", "cherries"),
    ("\U0001F349", "watermelon"),
    ("\U0001F34B", "lemon"),
    ("\U0001F350", "pear"),
    ("\U0001F955", "carrot"),
    ("\U0001F344", "mushroom"),
    ("\U0001F36D", "lollipop"),
    ("\U0001F366", "ice cream"),
    ("\U0001F436", "dog"),
    ("\U0001F431", "cat"),
    ("\U0001F430", "rabbit"),
    ("\U0001F981", "lion"),
    ("\U0001F438", "frog"),
    ("\U0001F425", "chick"),
    ("\U0001F41F", "fish"),
    ("\U0001F422", "turtle"),
    ("\U0001F98B", "butterfly"),
    ("\U0001F41E", "ladybird"),
    ("\U0001F41D", "bee"),
    ("\U0001F418", "elephant"),
    ("\u26BD", "football"),
    ("\u2602", "umbrella"),
    ("\U0001F388", "balloon"),
    ("\U0001F697", "car"),
    ("\U0001F68C", "bus"),
    ("\U0001F680", "rocket"),
    ("\u26F5", "sailing boat"),
    ("\u2B50", "star"),
    ("\U0001F33B", "sunflower"),
    ("\U0001F337", "tulip"),
    ("\u2764", "heart"),
    ("\U0001F433", "whale"),
]

VGA = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]

# 4x4 Bayer matrix, centred on zero; scaled by DITHER it nudges each channel
# before the nearest-colour search, breaking large flat bands a little.
BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
DITHER = 20
# The VGA colours are all strongly saturated; boosting the emoji's saturation
# first makes soft tints land on the right hue instead of on grey.
SATURATION = 1.4


def render(ch):
    font = ImageFont.truetype(FONT_PATH, FONT_SIZE)
    canvas = Image.new("RGBA", (FONT_SIZE * 2, FONT_SIZE * 2), (0, 0, 0, 0))
    ImageDraw.Draw(canvas).text((FONT_SIZE // 2, FONT_SIZE // 2), ch,
                                font=font, embedded_color=True)
    box = canvas.getchannel("A").getbbox()
    if box is None:
        raise SystemExit(f"font has no picture for U+{ord(ch):04X}")
    art = canvas.crop(box)
    scale = FIT / max(art.size)
    w = max(1, round(art.width * scale))
    h = max(1, round(art.height * scale))
    # Resample with premultiplied alpha so transparent pixels' colours do not
    # bleed into the edges; premultiplied RGB is the picture over black.
    small = art.convert("RGBa").resize((w, h), Image.LANCZOS, reducing_gap=3.0)
    tile = Image.new("RGBa", (SIZE, SIZE), (0, 0, 0, 0))
    tile.paste(small, ((SIZE - w) // 2, (SIZE - h) // 2))
    return tile


def _linear(c):
    c = min(max(c, 0.0), 255.0) / 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def oklab(r, g, b):
    """sRGB 0..255 to OKLab (L, a, b)."""
    r, g, b = _linear(r), _linear(g), _linear(b)
    l = (0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b) ** (1 / 3)
    m = (0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b) ** (1 / 3)
    s = (0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b) ** (1 / 3)
    return (0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s)


VGA_LAB = [oklab(*c) for c in VGA]
# Hue matters more than lightness for telling a child's pictures apart (a
# green frog must stay green, not turn yellow), so colour difference counts
# double against lightness difference.
CHROMA_WEIGHT = 2.0


def nearest(r, g, b):
    L, A, B = oklab(r, g, b)
    return min(range(16), key=lambda i: (L - VGA_LAB[i][0]) ** 2 + CHROMA_WEIGHT * (
        (A - VGA_LAB[i][1]) ** 2 + (B - VGA_LAB[i][2]) ** 2))


def quantise(tile):
    # The premultiplied colour bands are the picture composited over black.
    bands = tile.split()
    over_black = Image.merge("RGB", bands[:3])
    rgb = ImageEnhance.Color(over_black).enhance(SATURATION)
    rgb.putalpha(bands[3])
    px = rgb.load()
    out = [[0] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            r, g, b, a = px[x, y]
            if a < ALPHA_CUTOFF:
                continue
            t = (BAYER4[y % 4][x % 4] + 0.5) / 16 - 0.5
            n = t * DITHER
            out[y][x] = nearest(r + n, g + n, b + n)
    return out


def encode(indices):
    data = bytearray(struct.pack("<HH", SIZE - 1, SIZE - 1))
    for row in indices:
        for plane in range(4):
            for byte in range(SIZE // 8):
                v = 0
                for bit in range(8):
                    if row[byte * 8 + bit] >> plane & 1:
                        v |= 0x80 >> bit
                data.append(v)
    data += b"\0\0"
    assert len(data) == 4 + SIZE * SIZE // 2 + 2 == 2054
    return bytes(data)


def preview(tiles, path):
    cols, zoom, pad = 6, 3, 18
    cell = SIZE * zoom
    sheet = Image.new("RGB", (cols * (cell + 4), (len(tiles) + cols - 1) // cols * (cell + pad)),
                      (40, 40, 40))
    draw = ImageDraw.Draw(sheet)
    for n, indices in enumerate(tiles):
        img = Image.new("RGB", (SIZE, SIZE))
        img.putdata([VGA[c] for row in indices for c in row])
        x = n % cols * (cell + 4)
        y = n // cols * (cell + pad)
        sheet.paste(img.resize((cell, cell), Image.NEAREST), (x, y))
        draw.text((x + 2, y + cell + 2), f"pc{n + 1} {PICTURES[n][1]}", fill=(255, 255, 255))
    sheet.save(path)


def main():
    preview_path = None
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        preview_path = sys.argv[2]
    elif len(sys.argv) != 1:
        raise SystemExit(__doc__)
    assert len(PICTURES) == 36 and len({p[0] for p in PICTURES}) == 36
    tiles = []
    for n, (ch, _name) in enumerate(PICTURES, start=1):
        indices = quantise(render(ch))
        tiles.append(indices)
        with open(os.path.join(DATA_DIR, f"pc{n}.dat"), "wb") as f:
            f.write(encode(indices))
    print(f"wrote {len(tiles)} pictures to {DATA_DIR}")
    if preview_path:
        preview(tiles, preview_path)
        print(f"wrote {preview_path}")


if __name__ == "__main__":
    main()
