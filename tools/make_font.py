#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Build src/platform/units/font8x8.inc, KALVO's 8x8 bitmap font for all 256 byte codes.

Needs the Debian package: console-setup-linux (for the public-domain console
font /usr/share/consolefonts/Hebrew-VGA8.psf.gz). Only the standard library.

Byte code layout (the CP862 layout the program's texts use):
  0x20-0x7E  ASCII
  0x80-0x9A  Hebrew letters U+05D0..U+05EA in Unicode order, finals included
  other      the CP862 glyph for that code if the font has one, else blank

Usage:  /usr/bin/python3 tools/make_font.py [--show TEXT]
  Writes the table, then prints "KALVO" and a few Hebrew letters as ASCII art
  (or TEXT, which is encoded as CP862) so the result can be checked by eye.
"""

import gzip
import os
import struct
import sys

FONT_PATH = "/usr/share/consolefonts/Hebrew-VGA8.psf.gz"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_PATH = os.path.join(ROOT, "src", "platform", "units", "font8x8.inc")

PSF1_MAGIC = b"\x36\x04"
PSF1_MODE512 = 0x01
PSF1_MODEHASTAB = 0x02
PSF1_MODESEQ = 0x04
PSF2_MAGIC = b"\x72\xb5\x4a\x86"
PSF2_HAS_UNICODE_TABLE = 0x01


def parse_psf(data):
    """Return (width, height, glyphs, unicode->glyph index map)."""
    umap = {}
    if data[:2] == PSF1_MAGIC:
        mode, charsize = data[2], data[3]
        count = 512 if mode & PSF1_MODE512 else 256
        width, height, bytes_per_glyph = 8, charsize, charsize
        offset = 4
        glyphs = [data[offset + i * charsize: offset + (i + 1) * charsize]
                  for i in range(count)]
        if mode & (PSF1_MODEHASTAB | PSF1_MODESEQ):
            pos = offset + count * charsize
            for index in range(count):
                in_sequence = False
                while True:
                    (code,) = struct.unpack_from("<H", data, pos)
                    pos += 2
                    if code == 0xFFFF:
                        break
                    if code == 0xFFFE:
                        in_sequence = True  # combining sequences: not used
                        continue
                    if not in_sequence:
                        umap.setdefault(code, index)
    elif data[:4] == PSF2_MAGIC:
        (_, _version, headersize, flags, count, bytes_per_glyph,
         height, width) = struct.unpack_from("<4sIIIIIII", data, 0)
        glyphs = [data[headersize + i * bytes_per_glyph:
                       headersize + (i + 1) * bytes_per_glyph]
                  for i in range(count)]
        if flags & PSF2_HAS_UNICODE_TABLE:
            pos = headersize + count * bytes_per_glyph
            for index in range(count):
                end = data.index(b"\xff", pos)
                entry = data[pos:end]
                pos = end + 1
                single = entry.split(b"\xfe")[0]
                for ch in single.decode("utf-8"):
                    umap.setdefault(ord(ch), index)
    else:
        raise SystemExit(f"{FONT_PATH}: not a PSF font")
    if width != 8 or height != 8:
        raise SystemExit(f"{FONT_PATH}: expected 8x8 glyphs, got {width}x{height}")
    return glyphs, umap


def code_to_unicode(code):
    if 0x20 <= code <= 0x7E:
        return code
    if 0x80 <= code <= 0x9A:
        return 0x05D0 + (code - 0x80)
    if code == 0:
        return None
    ch = bytes([code]).decode("cp862", errors="strict")
    # Python's cp862 maps 0x01-0x1F and 0x7F to control characters; the font
    # keys those glyphs on the CP437 picture symbols.
    cp437_pictures = {
        0x01: 0x263A, 0x02: 0x263B, 0x03: 0x2665, 0x04: 0x2666, 0x05: 0x2663,
        0x06: 0x2660, 0x07: 0x2022, 0x08: 0x25D8, 0x09: 0x25CB, 0x0A: 0x25D9,
        0x0B: 0x2642, 0x0C: 0x2640, 0x0D: 0x266A, 0x0E: 0x266B, 0x0F: 0x263C,
        0x10: 0x25BA, 0x11: 0x25C4, 0x12: 0x2195, 0x13: 0x203C, 0x14: 0x00B6,
        0x15: 0x00A7, 0x16: 0x25AC, 0x17: 0x21A8, 0x18: 0x2191, 0x19: 0x2193,
        0x1A: 0x2192, 0x1B: 0x2190, 0x1C: 0x221F, 0x1D: 0x2194, 0x1E: 0x25B2,
        0x1F: 0x25BC, 0x7F: 0x2302,
    }
    return cp437_pictures.get(code, ord(ch))


def build_table(glyphs, umap):
    table, missing = [], []
    for code in range(256):
        uc = code_to_unicode(code)
        if uc is not None and uc in umap:
            table.append(bytes(glyphs[umap[uc]][:8]))
        else:
            table.append(bytes(8))
            if uc is not None and uc != 0x20:
                missing.append(code)
    for code in list(range(0x21, 0x7F)) + list(range(0x80, 0x9B)):
        if not any(table[code]):
            raise SystemExit(f"no glyph for required code 0x{code:02X}")
    return table, missing


def write_inc(table):
    lines = [
        # The console fonts are public domain: nobody holds a copyright in them.
        # REUSE-IgnoreStart (the table's rights, not this tool's)
        "// SPDX-FileCopyrightText: NONE",
        "// SPDX-License-Identifier: LicenseRef-PublicDomain",
        # REUSE-IgnoreEnd
        "// Generated by tools/make_font.py from the Debian console font",
        "// /usr/share/consolefonts/Hebrew-VGA8.psf.gz (package console-setup-linux,",
        "// public domain). Do not edit; run the tool again instead.",
        "// 8x8 glyphs for byte codes 0x00-0xFF in the CP862 layout: ASCII at",
        "// 0x20-0x7E, Hebrew letters alef..tav at 0x80-0x9A. One byte per pixel",
        "// row, top row first, bit 7 = leftmost pixel.",
        "inline constexpr unsigned char kFont8x8[256][8] = {",
    ]
    for code, rows in enumerate(table):
        body = ", ".join(f"0x{b:02X}" for b in rows)
        lines.append(f"  {{{body}}},  // 0x{code:02X}")
    lines.append("};")
    with open(OUT_PATH, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def show(table, codes):
    for row in range(8):
        print("".join(
            "".join("#" if table[c][row] & (0x80 >> x) else "." for x in range(8))
            + " " for c in codes))
    print()


def main():
    text = None
    if len(sys.argv) == 3 and sys.argv[1] == "--show":
        text = sys.argv[2]
    elif len(sys.argv) != 1:
        raise SystemExit(__doc__)
    with gzip.open(FONT_PATH, "rb") as f:
        glyphs, umap = parse_psf(f.read())
    table, missing = build_table(glyphs, umap)
    write_inc(table)
    print(f"wrote {OUT_PATH}; blank codes without a glyph: "
          + (" ".join(f"{c:02X}" for c in missing) or "none"))
    if text is not None:
        show(table, text.encode("cp862"))
    else:
        show(table, b"KALVO 12+3")
        show(table, "טוב טעות".encode("cp862"))
        show(table, "אבגדהוזחטי".encode("cp862"))
        show(table, "ךכלםמןנסעף".encode("cp862"))
        show(table, "פץצקרשת".encode("cp862"))


if __name__ == "__main__":
    main()
