#!/usr/bin/env python3
"""Draws the small pictures of the controls into res/bitmaps/ as PNG files.

Every picture is drawn here from plain pixel rows, so the files can be made again at any time:
    python3 res/make-bitmaps.py
"""
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bitmaps")

# Colours by letter; "." is the button face, drawn transparent over the tip's title strip.
COLOURS = {
    ".": (0xC0, 0xC0, 0xC0, 0),
    "k": (0x20, 0x20, 0x20, 255),
    "g": (0x80, 0x80, 0x80, 255),
    "w": (0xFF, 0xFF, 0xFF, 255),
    "r": (0xC0, 0x20, 0x20, 255),
}

# 14 x 14 pictures, one string per row.
PIN_LYING = [  # 28595: the pin lies on its side, pointing left
    "..............",
    "..............",
    "..............",
    "........k.....",
    "........kkkkk.",
    "........kwwwk.",
    "kkkkkkkkkwwwk.",
    "........kgggk.",
    "........kkkkk.",
    "........k.....",
    "..............",
    "..............",
    "..............",
    "..............",
]
PIN_PUSHED = [  # 28594: the pin is pushed in, seen from above
    "..............",
    "....kkkkk.....",
    "....kwwwk.....",
    "....kwwwk.....",
    "....kwwwk.....",
    "....kgggk.....",
    "...kkkkkkk....",
    "......k.......",
    "......k.......",
    "......k.......",
    "......k.......",
    "..............",
    "..............",
    "..............",
]
CLOSE = [  # 140: a cross
    "..............",
    "..............",
    "...kk....kk...",
    "....kk..kk....",
    ".....kkkk.....",
    "......kk......",
    ".....kkkk.....",
    "....kk..kk....",
    "...kk....kk...",
    "..............",
    "..............",
    "..............",
    "..............",
    "..............",
]


def write_png(path, rows):
    height = len(rows)
    width = len(rows[0])
    raw = b""
    for row in rows:
        raw += b"\x00" + b"".join(struct.pack("BBBB", *COLOURS[c]) for c in row)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def main():
    os.makedirs(HERE, exist_ok=True)
    for number, rows in ((28594, PIN_PUSHED), (28595, PIN_LYING), (140, CLOSE)):
        assert all(len(r) == len(rows[0]) for r in rows)
        write_png(os.path.join(HERE, "%d.png" % number), rows)


if __name__ == "__main__":
    main()
