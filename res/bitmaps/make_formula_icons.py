#!/usr/bin/env python3
"""Draws 28601.bmp, the strip of the program's small icons: 134 images of 16 x 18 pixels side by
side (the strip is 2153 pixels wide), 4 bits a pixel, on the mask colour RGB(0, 128, 128). Each
image is one of eight simple shapes in one of fifteen colours; parts of the program that give an
image a meaning of its own may draw it anew here. Run it to write the file beside this script."""
import os
import struct

WIDTH, HEIGHT, IMAGE = 2153, 18, 16
COUNT = 134
# The sixteen colours of the strip; index 3 is the mask colour.
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (0, 128, 128), (0, 0, 128), (128, 0, 128),
           (128, 128, 0), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
MASK = 3
COLOURS = [i for i in range(16) if i != MASK]


def inside(shape, x, y):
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


def pixel(x, y):
    image = x // IMAGE
    if image >= COUNT:
        return MASK
    shape = image % 8
    colour = COLOURS[(image // 8) % len(COLOURS)]
    return colour if inside(shape, x % IMAGE, y) else MASK


def main():
    row_bytes = ((WIDTH * 4 + 31) // 32) * 4
    pixels = bytearray()
    for y in range(HEIGHT - 1, -1, -1):  # bottom-up
        row = bytearray(row_bytes)
        for x in range(WIDTH):
            value = pixel(x, y)
            if x % 2 == 0:
                row[x // 2] = value << 4
            else:
                row[x // 2] |= value
        pixels += row
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 4, 0, len(pixels), 2835, 2835, 16, 0)
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "28601.bmp"), "wb") as f:
        f.write(header + info + palette + pixels)


if __name__ == "__main__":
    main()
