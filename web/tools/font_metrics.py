#!/usr/bin/env python3
"""Prints the cell metrics of font files as a JSON object: for each file name its
usWinAscent and usWinDescent of the OS/2 table (the ascender and descender of hhea for
faces without them) and unitsPerEm, the numbers the desktop's text backend forms the cell
and the baseline from."""
import json
import struct
import sys


def tables(data):
    if data[:4] == b"ttcf":
        raise ValueError("font collections are not used")
    count = struct.unpack(">H", data[4:6])[0]
    found = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        found[tag.decode("latin-1")] = data[offset:offset + length]
    return found


def metrics(path):
    with open(path, "rb") as handle:
        table = tables(handle.read())
    units = struct.unpack(">H", table["head"][18:20])[0] or 1000
    ascent = descent = 0
    os2 = table.get("OS/2")
    if os2 is not None and len(os2) >= 78:
        ascent, descent = struct.unpack(">HH", os2[74:78])
    if ascent + descent <= 0:
        hhea = table["hhea"]
        ascender, descender = struct.unpack(">hh", hhea[4:8])
        ascent, descent = ascender, -descender
    return {"ascent": ascent, "descent": descent, "unitsPerEm": units}


print(json.dumps({name.rsplit("/", 1)[-1]: metrics(name) for name in sys.argv[1:]}))
