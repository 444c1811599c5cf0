#!/usr/bin/env python3
"""Draws the small pictures of the controls and the strip of small icons into res/bitmaps/ as PNG
files.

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


# 28601: the strip of small icons, 134 images of 16 x 18 pixels side by side (the strip is 2153
# pixels wide) on the mask colour RGB(0, 128, 128). Each image is one of eight simple shapes in one
# of fifteen colours; a part of the program that gives an image a meaning of its own may draw it
# anew here.
STRIP_WIDTH, STRIP_HEIGHT, STRIP_IMAGE, STRIP_COUNT = 2153, 18, 16, 134
STRIP_MASK = (0, 128, 128, 255)
STRIP_COLOURS = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (0, 0, 128), (128, 0, 128), (128, 128, 0),
                 (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
                 (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def in_shape(shape, x, y):
    """Whether the pixel (x, y) of a 16 x 18 image belongs to the shape (centre 7.5, 8.5)."""
    dx, dy = x - 7.5, y - 8.5
    if shape == 0:  # disc
        return dx * dx + dy * dy <= 36
    if shape == 1:  # square
        return abs(dx) <= 5 and abs(dy) <= 5
    if shape == 2:  # triangle pointing up
        return -5 <= dy <= 5 and abs(dx) <= (dy + 5) / 2 + 0.5
    if shape == 3:  # triangle pointing down
        return -5 <= dy <= 5 and abs(dx) <= (5 - dy) / 2 + 0.5
    if shape == 4:  # diamond
        return abs(dx) + abs(dy) <= 6
    if shape == 5:  # plus
        return (abs(dx) <= 1.5 and abs(dy) <= 6) or (abs(dy) <= 1.5 and abs(dx) <= 6)
    if shape == 6:  # ring
        return 16 <= dx * dx + dy * dy <= 36
    return abs(dx) <= 6 and abs(dy) <= 2  # bar


def strip_pixel(x, y):
    image = x // STRIP_IMAGE
    if image >= STRIP_COUNT or not in_shape(image % 8, x % STRIP_IMAGE, y):
        return STRIP_MASK
    return STRIP_COLOURS[(image // 8) % len(STRIP_COLOURS)] + (255,)


def write_png(path, rows):
    """Writes pixel rows: strings of colour letters, or lists of RGBA tuples."""
    height = len(rows)
    width = len(rows[0])
    raw = b""
    for row in rows:
        raw += b"\x00" + b"".join(struct.pack("BBBB", *(COLOURS[c] if isinstance(c, str) else c)) for c in row)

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
    strip = [[strip_pixel(x, y) for x in range(STRIP_WIDTH)] for y in range(STRIP_HEIGHT)]
    write_png(os.path.join(HERE, "28601.png"), strip)


if __name__ == "__main__":
    main()
