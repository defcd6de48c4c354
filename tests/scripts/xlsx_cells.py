# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints what a spreadsheet program meets in the first sheet of an .xlsx
workbook, read with zipfile alone: the sheet's direction, its filter, and
each cell as REF KIND VALUE, KIND being text, number, date or formula.

    python3 xlsx_cells.py BOOK.xlsx
"""
import sys
import xml.etree.ElementTree as ET
import zipfile

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}


def main(path):
    book = zipfile.ZipFile(path)
    strings = [
        "".join(t.text or "" for t in si.iter("{%s}t" % NS["m"]))
        for si in ET.fromstring(book.read("xl/sharedStrings.xml")).findall("m:si", NS)
    ]
    styles = ET.fromstring(book.read("xl/styles.xml"))
    formats = {f.get("numFmtId"): f.get("formatCode") for f in styles.iter("{%s}numFmt" % NS["m"])}
    xfs = [x.get("numFmtId") for x in styles.find("m:cellXfs", NS).findall("m:xf", NS)]
    sheet = ET.fromstring(book.read("xl/worksheets/sheet1.xml"))
    view = sheet.find("m:sheetViews/m:sheetView", NS)
    print("direction", "rtl" if view.get("rightToLeft") == "1" else "ltr")
    flt = sheet.find("m:autoFilter", NS)
    print("filter", flt.get("ref") if flt is not None else "none")
    for c in sheet.iter("{%s}c" % NS["m"]):
        ref, kind = c.get("r"), c.get("t")
        value = c.find("m:v", NS)
        if c.find("m:f", NS) is not None:
            print(ref, "formula", c.find("m:f", NS).text)
        elif kind == "s":
            print(ref, "text", strings[int(value.text)])
        elif kind in ("str", "inlineStr"):
            print(ref, "text", "".join(c.itertext()))
        else:
            fmt = formats.get(xfs[int(c.get("s", "0"))], "")
            print(ref, "date" if "yy" in fmt else "number", value.text)


main(sys.argv[1])
