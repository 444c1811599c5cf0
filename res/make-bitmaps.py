#!/usr/bin/env python3
"""Draws the small pictures of the controls and charts into res/bitmaps/ as PNG files (the chart
pane buttons as BMP files, under the names the panes ask for).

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


def write_pixels(path, width, height, pixels):
    """Writes rows of (r, g, b, a) tuples, `width` per row, as an RGBA PNG."""
    raw = b""
    for y in range(height):
        raw += b"\x00" + b"".join(struct.pack("BBBB", *pixels[y * width + x]) for x in range(width))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def write_png(path, rows, colours=COLOURS):
    pixels = [colours[c] for row in rows for c in row]
    write_pixels(path, len(rows[0]), len(rows), pixels)


class Canvas:
    """A picture to paint on pixel by pixel."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = [fill] * (width * height)

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = colour

    def rect(self, left, top, width, height, colour):
        for y in range(top, top + height):
            for x in range(left, left + width):
                self.set(x, y, colour)

    def frame(self, left, top, width, height, colour):
        for x in range(left, left + width):
            self.set(x, top, colour)
            self.set(x, top + height - 1, colour)
        for y in range(top, top + height):
            self.set(left, y, colour)
            self.set(left + width - 1, y, colour)

    def line(self, x0, y0, x1, y1, colour):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.set(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), colour)

    def rows(self, left, top, rows, colours):
        for y, row in enumerate(rows):
            for x, c in enumerate(row):
                if c in colours:
                    self.set(left + x, top + y, colours[c])

    def save(self, number):
        write_pixels(os.path.join(HERE, "%d.png" % number), self.width, self.height, self.pixels)


CLEAR = (0, 0, 0, 0)
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
GREY = (128, 128, 128, 255)
SILVER = (192, 192, 192, 255)
MAGENTA = (255, 0, 255, 255)
RED = (220, 30, 30, 255)
GREEN = (30, 160, 60, 255)
BLUE = (40, 80, 200, 255)
YELLOW = (240, 200, 40, 255)
INK = {"k": BLACK, "g": GREY, "s": SILVER, "w": WHITE, "r": RED, "b": BLUE, "n": GREEN}

HELP_MARK = [  # 16 x 16: a question mark
    "................",
    "................",
    ".....kkkkk......",
    "....kk...kk.....",
    "....kk...kk.....",
    ".........kk.....",
    "........kk......",
    ".......kk.......",
    "......kk........",
    "......kk........",
    "................",
    "......kk........",
    "......kk........",
    "................",
    "................",
    "................",
]


def help_mark():
    """28637: the help mark of dialogs, then the same mark pressed (a second image, not drawn)."""
    canvas = Canvas(32, 16)
    canvas.rows(0, 0, HELP_MARK, INK)
    canvas.frame(16, 0, 16, 16, GREY)
    canvas.rows(17, 1, HELP_MARK, INK)
    canvas.save(28637)


def program_icon():
    """10111: the program's icon: rising and falling bars on a dark blue field."""
    canvas = Canvas(32, 32)
    canvas.rect(1, 1, 30, 30, (16, 32, 80, 255))
    canvas.frame(1, 1, 30, 30, (120, 150, 220, 255))
    bars = [(5, 18, 8, RED), (10, 13, 10, GREEN), (15, 15, 9, RED), (20, 8, 12, RED), (25, 11, 9, GREEN)]
    for left, top, height, colour in bars:
        canvas.line(left + 1, top - 2, left + 1, top + height + 2, SILVER)
        canvas.rect(left, top, 3, height, colour)
    canvas.line(4, 26, 27, 6, (250, 220, 60, 255))
    canvas.save(10111)


def page_sheet(canvas, left, top, width, height):
    """A sheet of paper with a folded corner and ruled lines."""
    fold = max(3, width // 4)
    canvas.rect(left, top, width, height, WHITE)
    for y in range(top, top + height):
        canvas.set(left, y, GREY)
        canvas.set(left + width - 1, y, GREY)
    for x in range(left, left + width):
        canvas.set(x, top + height - 1, GREY)
    for x in range(left, left + width - fold):
        canvas.set(x, top, GREY)
    for i in range(fold):
        canvas.set(left + width - fold + i, top + i, GREY)
        for y in range(top, top + i):
            canvas.set(left + width - fold + i, y, CLEAR)
    for y in range(top + fold + 2, top + height - 3, 3):
        canvas.line(left + 3, y, left + width - 4, y, SILVER)


def page_icons():
    """10157 new page (a sheet with a star), 10112 page saved as (a sheet and a disk), 10113 page
    opened (a sheet over an open folder); 10195 the work-space manager's images, 16 x 16 on silver:
    a work space (stacked pages) and a page."""
    new = Canvas(32, 32)
    page_sheet(new, 6, 3, 20, 26)
    for dx, dy in ((0, -3), (0, 3), (-3, 0), (3, 0), (-2, -2), (2, 2), (-2, 2), (2, -2), (0, 0)):
        new.set(22 + dx, 23 + dy, (230, 170, 20, 255))
    new.rect(21, 22, 3, 3, (250, 200, 40, 255))
    new.save(10157)

    save_as = Canvas(32, 32)
    page_sheet(save_as, 3, 2, 18, 24)
    save_as.rect(14, 15, 15, 15, BLUE)
    save_as.rect(17, 15, 9, 6, WHITE)
    save_as.rect(17, 24, 9, 6, SILVER)
    save_as.frame(14, 15, 15, 15, BLACK)
    save_as.save(10112)

    opened = Canvas(32, 32)
    page_sheet(opened, 9, 2, 16, 20)
    folder = (230, 190, 70, 255)
    opened.rect(3, 13, 10, 3, folder)
    opened.rect(3, 15, 24, 14, folder)
    opened.frame(3, 15, 24, 14, (150, 110, 30, 255))
    opened.line(3, 29, 9, 19, (150, 110, 30, 255))
    opened.line(9, 19, 30, 19, (150, 110, 30, 255))
    opened.line(30, 19, 26, 28, (150, 110, 30, 255))
    opened.save(10113)

    strip = Canvas(32, 16, SILVER)
    for offset in (4, 2, 0):
        page_sheet(strip, 2 + offset, 1 + (4 - offset), 9, 11)
    page_sheet(strip, 19, 1, 10, 14)
    strip.save(10195)


def check_boxes():
    """28604: empty box, ticked box, ticked box on grey, blank; 16 x 16 each."""
    tick = ["......", ".....k", "k...kk", "kk.kk.", ".kkk..", "..k..."]
    canvas = Canvas(64, 16)
    for index, inside in enumerate((WHITE, WHITE, SILVER)):
        left = index * 16 + 2
        canvas.rect(left, 2, 13, 13, inside)
        canvas.frame(left, 2, 13, 13, GREY)
        if index > 0:
            canvas.rows(left + 3, 5, tick, INK)
    canvas.save(28604)


def setting_list_checks():
    """311: the setting list's check boxes on red (its mask colour): empty, ticked, ticked on
    grey, blank; 16 x 16 each."""
    tick = ["......", ".....k", "k...kk", "kk.kk.", ".kkk..", "..k..."]
    canvas = Canvas(64, 16, (255, 0, 0, 255))
    for index, inside in enumerate((WHITE, WHITE, SILVER)):
        left = index * 16 + 1
        canvas.rect(left, 1, 13, 13, inside)
        canvas.frame(left, 1, 13, 13, GREY)
        if index > 0:
            canvas.rows(left + 3, 4, tick, INK)
    canvas.save(311)


def small_icons():
    """28601: the strip of small icons (see STRIP_* above)."""
    strip = [strip_pixel(x, y) for y in range(STRIP_HEIGHT) for x in range(STRIP_WIDTH)]
    write_pixels(os.path.join(HERE, "28601.png"), STRIP_WIDTH, STRIP_HEIGHT, strip)


ARROW = [  # the arrow of a cursor, 12 x 19, hot spot at its tip
    "k...........",
    "kk..........",
    "kwk.........",
    "kwwk........",
    "kwwwk.......",
    "kwwwwk......",
    "kwwwwwk.....",
    "kwwwwwwk....",
    "kwwwwwwwk...",
    "kwwwwwwwwk..",
    "kwwwwwwwwwk.",
    "kwwwwwwkkkkk",
    "kwwwkwwk....",
    "kwwkkwwk....",
    "kwk..kwwk...",
    "kk...kwwk...",
    "k.....kwwk..",
    "......kwwk..",
    ".......kk...",
]


def drag_cursors():
    """28547: the arrow with a no-entry sign; 28548: the arrow with a dotted frame and a plus."""
    canvas = Canvas(32, 32)
    canvas.rows(0, 0, ARROW, INK)
    for y in range(14, 30):
        for x in range(14, 30):
            d = (x - 21.5) ** 2 + (y - 21.5) ** 2
            if 36 <= d <= 64:
                canvas.set(x, y, RED)
    canvas.line(16, 26, 26, 16, RED)
    canvas.line(17, 26, 27, 16, RED)
    canvas.save(28547)

    canvas = Canvas(32, 32)
    canvas.rows(0, 0, ARROW, INK)
    for x in range(13, 28, 2):
        canvas.set(x, 19, BLACK)
        canvas.set(x, 29, BLACK)
    for y in range(19, 30, 2):
        canvas.set(13, y, BLACK)
        canvas.set(27, y, BLACK)
    canvas.rect(22, 20, 9, 9, WHITE)
    canvas.frame(22, 20, 9, 9, BLACK)
    canvas.line(24, 24, 28, 24, BLACK)
    canvas.line(26, 22, 26, 26, BLACK)
    canvas.save(28548)


def divider_cursors():
    """28549: two arrows left and right with a vertical bar (hot spot 16,16); 28551: an arrow up
    and an arrow down with a double horizontal line (hot spot 15,16). White outlines keep them
    visible on dark charts."""
    def outlined(draw):
        canvas = Canvas(32, 32)
        for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            draw(canvas, dx, dy, WHITE)
        draw(canvas, 0, 0, BLACK)
        return canvas

    def vertical(canvas, dx, dy, colour):
        for x in (15, 17):
            canvas.line(x + dx, 9 + dy, x + dx, 23 + dy, colour)
        canvas.line(5 + dx, 16 + dy, 13 + dx, 16 + dy, colour)
        canvas.line(19 + dx, 16 + dy, 27 + dx, 16 + dy, colour)
        for i in range(1, 4):
            canvas.line(5 + i + dx, 16 - i + dy, 5 + i + dx, 16 + i + dy, colour)
            canvas.line(27 - i + dx, 16 - i + dy, 27 - i + dx, 16 + i + dy, colour)

    def horizontal(canvas, dx, dy, colour):
        for y in (15, 17):
            canvas.line(8 + dx, y + dy, 22 + dx, y + dy, colour)
        canvas.line(15 + dx, 5 + dy, 15 + dx, 13 + dy, colour)
        canvas.line(15 + dx, 19 + dy, 15 + dx, 27 + dy, colour)
        for i in range(1, 4):
            canvas.line(15 - i + dx, 5 + i + dy, 15 + i + dx, 5 + i + dy, colour)
            canvas.line(15 - i + dx, 27 - i + dy, 15 + i + dx, 27 - i + dy, colour)

    outlined(vertical).save(28549)
    outlined(horizontal).save(28551)


GLYPHS = [  # 9 x 9 glyphs on magenta, in the four greys of a button
    ["    k    ", "   kk    ", "  kkk    ", " kkkkkkk ", "kkkkkkkk ", " kkkkkkk ", "  kkk    ", "   kk    ", "    k    "],
    ["    k    ", "    kk   ", "    kkk  ", " kkkkkkk ", " kkkkkkkk", " kkkkkkk ", "    kkk  ", "    kk   ", "    k    "],
    ["    k    ", "   kkk   ", "  kkkkk  ", " kkkkkkk ", "kkkkkkkkk", "   kkk   ", "   kkk   ", "   kkk   ", "         "],
    ["         ", "   kkk   ", "   kkk   ", "   kkk   ", "kkkkkkkkk", " kkkkkkk ", "  kkkkk  ", "   kkk   ", "    k    "],
    ["         ", " kk   kk ", "  kk kk  ", "   kkk   ", "   kkk   ", "  kk kk  ", " kk   kk ", "         ", "         "],
    ["         ", "       k ", "      kk ", " k   kk  ", " kk kk   ", "  kkk    ", "   k     ", "         ", "         "],
    ["         ", "   kkk   ", "   kkk   ", " kkkkkkk ", " kkkkkkk ", " kkkkkkk ", "   kkk   ", "   kkk   ", "         "],
    ["         ", "         ", "         ", " kkkkkkk ", " kkkkkkk ", "         ", "         ", "         ", "         "],
    ["  wwwww  ", " wsssssg ", " ws   sg ", " ws   sg ", " ws   sg ", " wsssssg ", "  ggggg  ", "    g    ", "    g    "],
]


def glyph_strip():
    """16129: the glyph strip: left, right, up and down arrows, a cross, a check, plus, minus and a
    pin, 9 x 9 each, magenta where nothing is drawn."""
    canvas = Canvas(9 * len(GLYPHS), 9, MAGENTA)
    for index, glyph in enumerate(GLYPHS):
        canvas.rows(index * 9, 0, glyph, INK)
    canvas.save(16129)


def capture_tip_background():
    """139: the background of the capture tool's instruction box, 172 x 146."""
    width, height = 172, 146
    canvas = Canvas(width, height)
    for y in range(height):
        shade = 255 - (y * 24) // height
        canvas.rect(0, y, width, 1, (shade, shade, max(0, shade - 40), 255))
    canvas.frame(0, 0, width, height, GREY)
    canvas.frame(1, 1, width - 2, height - 2, WHITE)
    # A crosshair in the lower right corner, the tool's mark.
    canvas.line(146, 112, 146, 140, GREY)
    canvas.line(132, 126, 160, 126, GREY)
    canvas.frame(140, 120, 13, 13, RED)
    canvas.save(139)


def capture_cursor():
    """135: the capture tool's cursor, a cross with a hollow middle (hot spot 15,15), black with a
    white outline so that it shows on any picture of the screen."""
    canvas = Canvas(32, 32)
    for colour, width in ((WHITE, 1), (BLACK, 0)):
        for d in range(-width, width + 1):
            canvas.line(15 + d, 2, 15 + d, 11, colour)
            canvas.line(15 + d, 19, 15 + d, 28, colour)
            canvas.line(2, 15 + d, 11, 15 + d, colour)
            canvas.line(19, 15 + d, 28, 15 + d, colour)
    canvas.frame(13, 13, 5, 5, RED)
    canvas.save(135)


def chart_images():
    """The chart image list: 16 x 16 pictures of the pane titles, buttons and star points."""
    def save(index, canvas):
        write_pixels(os.path.join(HERE, "chart%d.png" % index), canvas.width, canvas.height, canvas.pixels)

    def arrow(colour):  # a title continues the one before it: a small right arrow
        c = Canvas(16, 16)
        c.line(3, 8, 11, 8, colour)
        c.line(8, 5, 11, 8, colour)
        c.line(8, 11, 11, 8, colour)
        return c

    for index, colour in ((12, SILVER), (21, BLUE), (22, RED), (24, GREEN), (6, WHITE)):
        save(index, arrow(colour))
    corner = Canvas(16, 16)  # the corner mark of a pane
    corner.line(2, 2, 12, 2, SILVER)
    corner.line(2, 2, 2, 12, SILVER)
    save(25, corner)
    maximise = Canvas(16, 16)  # 9: show the pane maximised, 70: back to its place
    maximise.frame(3, 3, 10, 10, SILVER)
    maximise.rect(3, 3, 10, 2, SILVER)
    save(9, maximise)
    restore = Canvas(16, 16)
    restore.frame(5, 3, 8, 7, SILVER)
    restore.frame(3, 6, 8, 7, SILVER)
    save(70, restore)
    for index, colour in ((66, RED), (67, GREY), (49, BLUE)):  # the pane's option buttons
        button = Canvas(16, 16)
        button.frame(3, 4, 10, 8, colour)
        button.line(5, 8, 10, 8, colour)
        save(index, button)
    flag = Canvas(16, 16)  # 56: a mark above the plot
    flag.line(4, 2, 4, 14, SILVER)
    flag.rect(5, 2, 7, 5, RED)
    save(56, flag)
    for n, colour in enumerate((RED, GREEN, BLUE)):  # 91 .. 93 star points, 94 .. 96 marked
        for marked in (0, 1):
            star = Canvas(16, 16)
            star.rect(6, 6, 4, 4, colour)
            star.line(8, 3, 8, 12, colour)
            star.line(3, 8, 12, 8, colour)
            if marked:
                star.frame(2, 2, 12, 12, WHITE)
            save(91 + n + 3 * marked, star)
    for index, ticked in ((101, False), (102, True)):  # the small quote box's switch: off, on
        switch = Canvas(16, 16)
        switch.frame(2, 2, 12, 12, SILVER)
        if ticked:
            switch.line(4, 8, 7, 11, GREEN)
            switch.line(7, 11, 12, 4, GREEN)
            switch.line(4, 7, 7, 10, GREEN)
            switch.line(7, 10, 12, 3, GREEN)
        save(index, switch)


# The formula pictures of DRAWICON, 106 to 133: one of fourteen shapes in one of seven colours,
# each with a dark rim so that it shows on light and dark backgrounds alike.
ICON_COLOURS = [RED, GREEN, (250, 210, 40, 255), (60, 120, 255, 255), (230, 60, 230, 255),
                (40, 210, 220, 255), WHITE]
RIM = (40, 40, 40, 255)


# The icon shapes that the small-icon strip has too, by their number there.
STRIP_SHAPE_OF_ICON = {2: 0, 3: 1, 4: 2, 5: 3, 6: 4, 7: 5, 8: 6, 13: 7}


def in_icon(shape, x, y):
    """Whether the pixel (x, y) of a 16 x 16 picture belongs to the shape (centre 7.5, 7.5): arrows
    up and down, the strip's disc, square, triangles, diamond, plus and ring, a cross, arrows left
    and right, a flag and the strip's bar."""
    if shape in STRIP_SHAPE_OF_ICON:
        return in_shape(STRIP_SHAPE_OF_ICON[shape], x, y + 1)
    dx, dy = x - 7.5, y - 7.5
    if shape == 0:  # arrow up
        return (dy <= 0 and -6 <= dy and abs(dx) <= dy + 6.5) or (0 < dy <= 6 and abs(dx) <= 2)
    if shape == 1:  # arrow down
        return (dy >= 0 and dy <= 6 and abs(dx) <= 6.5 - dy) or (-6 <= dy < 0 and abs(dx) <= 2)
    if shape == 9:  # cross
        return abs(abs(dx) - abs(dy)) <= 1.5 and abs(dx) <= 5.5
    if shape == 10:  # arrow left
        return (dx <= 0 and -6 <= dx and abs(dy) <= dx + 6.5) or (0 < dx <= 6 and abs(dy) <= 2)
    if shape == 11:  # arrow right
        return (dx >= 0 and dx <= 6 and abs(dy) <= 6.5 - dx) or (-6 <= dx < 0 and abs(dy) <= 2)
    return (-6 <= dx <= -5 and abs(dy) <= 7) or (-5 < dx <= 5 and -7 <= dy <= -1)  # flag


def icon(shape, colour):
    """A 16 x 16 picture of the shape in the colour with a rim one pixel wide."""
    c = Canvas(16, 16)
    for y in range(16):
        for x in range(16):
            if in_icon(shape, x, y):
                c.set(x, y, colour)
            elif any(in_icon(shape, x + ox, y + oy) for ox, oy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                c.set(x, y, RIM)
    return c


def chart_marks():
    """The marks under and over the price bars and the formula pictures of the chart image list."""
    def save(index, canvas):
        write_pixels(os.path.join(HERE, "chart%d.png" % index), canvas.width, canvas.height, canvas.pixels)

    note = Canvas(16, 16)  # 11: the bar has a notice: a yellow note with text lines
    note.rect(3, 2, 10, 13, (250, 230, 120, 255))
    note.frame(3, 2, 10, 13, RIM)
    for y in (5, 8, 11):
        note.line(5, y, 10, y, GREY)
    save(11, note)
    save(97, icon(11, (250, 150, 40, 255)))  # beside the note: to its right
    save(98, icon(10, (250, 150, 40, 255)))  # or to its left
    save(33, icon(6, (60, 120, 255, 255)))  # a bar event: a blue diamond
    save(42, icon(12, (250, 210, 40, 255)))  # a bar event higher up: a yellow flag
    save(84, icon(1, GREEN))  # a sell signal: a green arrow down
    # DRAWICON k (1 to 16) is picture 134 - k, k of 0 or below picture 106 - k: k = 1 is a red
    # arrow up, k = 2 a green arrow down, and so on through shapes and colours.
    for k in range(1, 29):
        index = 134 - k
        shape = (k - 1) % 14
        colour = ICON_COLOURS[((k - 1) % 14 + (k - 1) // 14 * 3) % len(ICON_COLOURS)]
        if k == 2:
            colour = GREEN
        save(index, icon(shape, colour))


def write_bmp(path, canvas):
    """Writes the canvas as a 24-bit bottom-up BMP file (transparent pixels become black, which the
    dark chart background shows through)."""
    width, height = canvas.width, canvas.height
    stride = (width * 3 + 3) & ~3
    body = b""
    for y in range(height - 1, -1, -1):
        row = b""
        for x in range(width):
            r, g, b, a = canvas.pixels[y * width + x]
            row += struct.pack("BBB", b, g, r) if a else b"\x00\x00\x00"
        body += row + b"\x00" * (stride - width * 3)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + body)


def pane_buttons():
    """The buttons of a K-line indicator pane, 16 x 13 each, under the file names the panes ask
    for: add a pane, maximise the pane's area, bring the other areas back, delete the pane."""
    def button():
        c = Canvas(16, 13, BLACK)
        c.frame(1, 1, 14, 11, GREY)
        return c

    add = button()
    add.line(8, 3, 8, 9, GREEN)
    add.line(5, 6, 11, 6, GREEN)
    write_bmp(os.path.join(HERE, "techAdd.bmp"), add)
    maximise = button()
    maximise.frame(4, 3, 8, 7, SILVER)
    maximise.line(4, 4, 11, 4, SILVER)
    write_bmp(os.path.join(HERE, "techMax.bmp"), maximise)
    restore = button()
    restore.frame(6, 3, 6, 5, SILVER)
    restore.frame(4, 5, 6, 5, SILVER)
    write_bmp(os.path.join(HERE, "techMin.bmp"), restore)
    delete = button()
    delete.line(5, 3, 10, 8, RED)
    delete.line(10, 3, 5, 8, RED)
    delete.line(6, 3, 11, 8, RED)
    delete.line(11, 3, 6, 8, RED)
    write_bmp(os.path.join(HERE, "techSub.bmp"), delete)
    # The K-line page's own quick-alarm button: a bell.
    bell = button()
    bell.line(7, 2, 8, 2, YELLOW)
    for y, half in ((3, 2), (4, 2), (5, 3), (6, 3), (7, 3), (8, 4)):
        bell.line(8 - half, y, 7 + half, y, YELLOW)
    bell.line(3, 9, 12, 9, YELLOW)
    bell.line(7, 10, 8, 10, YELLOW)
    write_bmp(os.path.join(HERE, "techAlarm.bmp"), bell)


def chart_buttons():
    """The pictures of the buttons on the charts that the folder of button pictures may replace."""
    # "gggl.bmp": the volume pane's button that chooses the lower pane: three volume sticks and a
    # small arrow that opens the choice, on a grey key 18 x 14.
    key = Canvas(18, 14, SILVER)
    key.frame(0, 0, 18, 14, GREY)
    key.line(1, 1, 16, 1, WHITE)
    key.line(1, 1, 1, 12, WHITE)
    for x, top in ((3, 7), (6, 4), (9, 9)):
        key.rect(x, top, 2, 12 - top, BLUE)
    for row, half in enumerate((3, 2, 1)):
        key.line(14 - half, 5 + row, 14 + half, 5 + row, BLACK)
    write_bmp(os.path.join(HERE, "gggl.bmp"), key)


# The picture strip of the line-study tool bar: one 16 x 15 picture per tool of the "画线工具"
# menu, 30082 to 30102 in order, on the silver key the tool bar makes transparent.
DRAW_TOOL_STRIP = 30860


def draw_tools():
    width, height = 16, 15
    tools = 21
    strip = Canvas(width * tools, height, SILVER)

    def arc(c, cx, cy, r, start, end, colour):
        import math
        for step in range(0, 64):
            a = math.radians(start + (end - start) * step / 63)
            c.set(round(cx + r * math.cos(a)), round(cy - r * math.sin(a)), colour)

    pictures = []
    for n in range(tools):
        c = Canvas(width, height, SILVER)
        pictures.append(c)
    speed, gann, segment, straight, parallel, golden, band, percent, regression, regband, channel, \
        cycle, fibonacci, rectangle, circle, half, text, up, down, level, trade = pictures
    speed.line(1, 13, 14, 2, BLUE); speed.line(1, 13, 14, 7, BLUE); speed.line(1, 13, 14, 11, BLUE)
    gann.line(1, 13, 14, 1, RED); gann.line(1, 13, 14, 13, BLUE); gann.line(1, 13, 8, 1, GREEN)
    segment.line(2, 12, 13, 3, BLACK); segment.rect(1, 11, 2, 2, RED); segment.rect(12, 2, 2, 2, RED)
    straight.line(0, 13, 15, 1, BLACK)
    parallel.line(0, 9, 12, 1, BLUE); parallel.line(3, 14, 15, 6, BLUE)
    for y, colour in ((2, RED), (5, BLACK), (7, BLACK), (9, BLACK), (13, RED)):
        golden.line(1, y, 14, y, colour)
    band.line(1, 12, 5, 3, BLACK); band.line(5, 3, 10, 10, BLACK); band.line(10, 10, 14, 2, BLACK)
    for y in (2, 7, 12):
        percent.line(1, y, 14, y, GREEN)
    percent.line(1, 12, 14, 2, BLACK)
    for x, y in ((2, 10), (5, 7), (8, 9), (11, 5), (13, 6)):
        regression.set(x, y, RED)
    regression.line(1, 11, 14, 4, BLUE)
    regband.line(1, 8, 14, 1, GREY); regband.line(1, 11, 14, 4, BLUE); regband.line(1, 14, 14, 7, GREY)
    channel.line(1, 7, 14, 1, BLUE); channel.line(1, 13, 14, 7, BLUE); channel.line(1, 10, 14, 4, GREY)
    for x in (2, 6, 10, 14):
        cycle.line(x, 1, x, 13, BLUE)
    for x in (1, 2, 4, 7, 12):
        fibonacci.line(x, 1, x, 13, RED)
    rectangle.frame(2, 3, 12, 9, BLACK)
    arc(circle, 8, 12, 6, 0, 180, BLUE); circle.line(1, 12, 14, 12, GREY)
    arc(half, 8, 12, 6, 0, 90, BLUE); half.line(8, 12, 14, 12, GREY)
    text.rows(2, 2, ["kkkkkkkkkkk", "kkkkkkkkkkk", "....kkk....", "....kkk....", "....kkk....", "....kkk....",
                     "....kkk....", "....kkk....", "....kkk....", "...kkkkk..."], {"k": BLACK})
    up.rows(3, 1, ["....r....", "...rrr...", "..rrrrr..", ".rrrrrrr.", "rrrrrrrrr", "...rrr...", "...rrr...",
                   "...rrr...", "...rrr...", "...rrr...", "...rrr..."], {"r": RED})
    down.rows(3, 2, ["...ggg...", "...ggg...", "...ggg...", "...ggg...", "...ggg...", "ggggggggg", ".ggggggg.",
                     "..ggggg..", "...ggg...", "....g...."], {"g": GREEN})
    level.line(0, 7, 15, 7, BLACK); level.rect(0, 6, 2, 3, RED)
    trade.line(0, 9, 15, 9, RED); trade.rows(4, 1, ["B.", "B.", "BBB", "B.B", "BBB"], {"B": BLUE})
    for n, picture in enumerate(pictures):
        for y in range(height):
            for x in range(width):
                strip.set(n * width + x, y, picture.pixels[y * width + x])
    strip.save(DRAW_TOOL_STRIP)


FACE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "face")


def tab_strip_pictures():
    """The tab strip's pictures: 10191, the 9-pixel icons of its small buttons on the mask colour
    magenta (2 and 4 the page list, 10 close); and the skin pictures of the strips below face/,
    which the sample program folder carries as Face/2/images/ and Face/1/images/."""
    icons = Canvas(9 * 12, 9, MAGENTA)
    for index in (2, 4):
        for row, half in enumerate((4, 3, 2, 1, 0)):
            icons.line(index * 9 + 4 - half, 2 + row, index * 9 + 4 + half, 2 + row, BLACK)
    icons.line(10 * 9 + 1, 1, 10 * 9 + 7, 7, BLACK)
    icons.line(10 * 9 + 7, 1, 10 * 9 + 1, 7, BLACK)
    icons.line(10 * 9 + 2, 1, 10 * 9 + 7, 6, BLACK)
    icons.line(10 * 9 + 6, 1, 10 * 9 + 1, 6, BLACK)
    icons.save(10191)

    images = os.path.join(FACE, "2", "images")
    os.makedirs(images, exist_ok=True)
    # The overflow arrows on white, which the strip takes as transparent.
    for name, direction in (("LabelMenuLeft.bmp", -1), ("LabelMenuRight.bmp", 1)):
        arrow = Canvas(16, 16, WHITE)
        for i in range(5):
            x = 8 + direction * (2 - i)
            arrow.line(x, 8 - i, x, 8 + i, (40, 40, 40, 255))
        write_bmp(os.path.join(images, name), arrow)
    # The add area: a plus in a box.
    add = Canvas(32, 16, CLEAR)
    add.frame(8, 1, 16, 14, GREY)
    add.rect(15, 4, 2, 8, (40, 120, 40, 255))
    add.rect(12, 7, 8, 2, (40, 120, 40, 255))
    write_pixels(os.path.join(images, "Label_AddMenu.png"), add.width, add.height, add.pixels)
    # The close box, normal and hot: two 16 x 16 pieces side by side.
    close = Canvas(32, 16, CLEAR)
    close.rect(16 + 3, 3, 10, 10, (200, 40, 40, 255))
    for left, colour in ((0, (90, 90, 90, 255)), (16, WHITE)):
        close.line(left + 4, 4, left + 11, 11, colour)
        close.line(left + 11, 4, left + 4, 11, colour)
        close.line(left + 5, 4, left + 11, 10, colour)
        close.line(left + 10, 4, left + 4, 10, colour)
    write_pixels(os.path.join(images, "label_close.png"), close.width, close.height, close.pixels)

    tree = os.path.join(FACE, "1", "images")
    os.makedirs(tree, exist_ok=True)
    # The left-bar item: the bar shown (pointing left, to fold it) or hidden (pointing right).
    for name, direction in (("TreeLeft.bmp", -1), ("TreeRight.bmp", 1)):
        picture = Canvas(12, 12, SILVER)
        picture.frame(0, 0, 12, 12, GREY)
        for i in range(4):
            x = 6 + direction * (1 - i)
            picture.line(x, 6 - i, x, 6 + i, BLACK)
        write_bmp(os.path.join(tree, name), picture)


def fund_flow_bars():
    """The bars of the fund-flow page (face 10, "positive.bmp" red, "negative.bmp" cyan), 16 x 16:
    the page stretches them into each class's bar; a lighter stripe runs down the left."""
    images = os.path.join(FACE, "10", "images")
    os.makedirs(images, exist_ok=True)
    for name, dark, light in (("positive.bmp", (200, 0, 0, 255), (255, 90, 90, 255)),
                              ("negative.bmp", (0, 170, 170, 255), (120, 255, 255, 255))):
        bar = Canvas(16, 16, dark)
        bar.rect(2, 0, 4, 16, light)
        write_bmp(os.path.join(images, name), bar)


def sort_mark():
    """28597: the sort mark of table titles, 10 x 10: a triangle up over a triangle down."""
    canvas = Canvas(10, 10)
    for i in range(4):
        canvas.line(4 - i, 1 + i, 5 + i, 1 + i, (0x20, 0x20, 0x20, 255))
        canvas.line(4 - i, 8 - i, 5 + i, 8 - i, (0x80, 0x80, 0x80, 255))
    canvas.save(28597)


def ranking_sort_icon():
    """The sort icon of the ranking tables' title bar (face 2, "sortType.bmp"), 16 x 16: three
    bars of falling length on the black of the title bar, with a small arrow down beside them."""
    images = os.path.join(FACE, "2", "images")
    os.makedirs(images, exist_ok=True)
    icon = Canvas(16, 16, (0, 0, 0, 255))
    for row, length in enumerate((9, 6, 3)):
        icon.rect(2, 3 + 4 * row, length, 2, (255, 255, 0, 255))
    icon.line(13, 3, 13, 12, (255, 255, 0, 255))
    for i in range(3):
        icon.line(13 - i, 12 - i, 13 + i, 12 - i, (255, 255, 0, 255))
    write_bmp(os.path.join(images, "sortType.bmp"), icon)


def table_scroll_skin():
    """10300: the skin of the table scroll bars, 117 x 13: 9 x 3 cells 13 wide and 4 high in
    greys from dark to light (the bars paint themselves; the picture gives their width)."""
    canvas = Canvas(117, 13)
    for column in range(9):
        for row in range(3):
            v = 60 + 20 * row + 6 * column
            canvas.rect(column * 13, row * 4, 13, 4 if row < 2 else 5, (v, v, v, 255))
            canvas.frame(column * 13, row * 4, 13, 4 if row < 2 else 5, (130, 130, 130, 255))
    canvas.save(10300)


def big_order_settings():
    """10105: the big-order panel's settings button, 15 x 15: two sliders on a grey face."""
    canvas = Canvas(15, 15, SILVER)
    canvas.frame(0, 0, 15, 15, GREY)
    for y, knob in ((4, 9), (10, 4)):
        canvas.line(2, y, 12, y, BLACK)
        canvas.rect(knob - 1, y - 2, 3, 5, WHITE)
        canvas.frame(knob - 1, y - 2, 3, 5, BLACK)
    canvas.save(10105)


def report_list_tool_bar():
    """129: the report lists' tool bar, seven 16 x 15 images on light grey (the mask colour): cut,
    copy, paste, undo, choose columns, sort ascending, sort descending."""
    canvas = Canvas(16 * 7, 15, SILVER)

    def cut(x):
        canvas.line(x + 4, 1, x + 9, 9, BLACK)
        canvas.line(x + 11, 1, x + 6, 9, BLACK)
        for cx in (x + 4, x + 11):
            canvas.frame(cx - 2, 9, 5, 5, BLUE)

    def page(x, y, w, h):
        canvas.rect(x, y, w, h, WHITE)
        canvas.frame(x, y, w, h, GREY)
        for row in range(y + 2, y + h - 1, 2):
            canvas.line(x + 2, row, x + w - 3, row, BLUE)

    def copy(x):
        page(x + 1, 1, 8, 10)
        page(x + 6, 4, 8, 10)

    def paste(x):
        canvas.rect(x + 1, 2, 11, 12, (150, 110, 60, 255))
        canvas.frame(x + 1, 2, 11, 12, BLACK)
        canvas.rect(x + 4, 1, 5, 3, GREY)
        page(x + 7, 6, 8, 9)

    def undo(x):
        for i in range(7):
            canvas.set(x + 4 + i, 5 - (1 if 1 <= i <= 5 else 0), BLUE)
        canvas.line(x + 11, 5, x + 12, 7, BLUE)
        canvas.line(x + 12, 8, x + 10, 11, BLUE)
        canvas.line(x + 10, 11, x + 6, 11, BLUE)
        canvas.line(x + 4, 2, x + 4, 7, BLUE)
        canvas.line(x + 2, 5, x + 4, 7, BLUE)
        canvas.line(x + 4, 2, x + 2, 4, BLUE)

    def columns(x):
        canvas.rect(x + 1, 2, 14, 11, WHITE)
        canvas.frame(x + 1, 2, 14, 11, BLACK)
        canvas.rect(x + 2, 3, 12, 2, GREY)
        for cx in (x + 5, x + 10):
            canvas.line(cx, 3, cx, 11, BLACK)

    def sort(x, up):
        for row, length in enumerate((3, 5, 7, 9)):
            y = 3 + 3 * row if up else 12 - 3 * row
            canvas.line(x + 1, y, x + length, y, BLACK)
        canvas.line(x + 12, 2, x + 12, 12, RED)
        for i in range(3):
            if up:
                canvas.line(x + 12 - i, 2 + i, x + 12 + i, 2 + i, RED)
            else:
                canvas.line(x + 12 - i, 12 - i, x + 12 + i, 12 - i, RED)

    cut(0)
    copy(16)
    paste(32)
    undo(48)
    columns(64)
    sort(80, True)
    sort(96, False)
    canvas.save(129)


def replay_buttons():
    """125: the history player's tool bar, 16 x 15 each on silver (its mask colour): play, back,
    fast back, fast forward, forward, to the start, to the end, pause. 10284: the button that jumps
    to the chosen date and time, 16 x 16: a calendar page with an arrow."""
    ink = (0, 90, 40, 255)
    strip = Canvas(16 * 8, 15, SILVER)

    def triangle(left, tip_x, half, pointing_right):
        # A solid triangle with its flat side at column `left`, `half` rows above and below row 7.
        for i in range(half + 1):
            x = left + i if pointing_right else left - i
            strip.line(x, 7 - (half - i), x, 7 + (half - i), ink)

    triangle(16 * 0 + 5, 0, 6, True)                       # play
    triangle(16 * 1 + 10, 0, 5, False)                     # back
    strip.rect(16 * 1 + 11, 2, 2, 11, ink)
    triangle(16 * 2 + 7, 0, 5, False)                      # fast back
    triangle(16 * 2 + 13, 0, 5, False)
    triangle(16 * 3 + 2, 0, 5, True)                       # fast forward
    triangle(16 * 3 + 8, 0, 5, True)
    triangle(16 * 4 + 5, 0, 5, True)                       # forward
    strip.rect(16 * 4 + 3, 2, 2, 11, ink)
    strip.rect(16 * 5 + 2, 1, 2, 13, ink)                  # to the start
    triangle(16 * 5 + 9, 0, 5, False)
    triangle(16 * 5 + 14, 0, 5, False)
    triangle(16 * 6 + 1, 0, 5, True)                       # to the end
    triangle(16 * 6 + 6, 0, 5, True)
    strip.rect(16 * 6 + 12, 1, 2, 13, ink)
    strip.rect(16 * 7 + 4, 2, 3, 11, ink)                  # pause
    strip.rect(16 * 7 + 9, 2, 3, 11, ink)
    strip.save(125)

    go = Canvas(16, 16)
    go.rect(1, 2, 11, 11, WHITE)
    go.frame(1, 2, 11, 11, GREY)
    go.rect(1, 2, 11, 3, RED)
    for x in (3, 6, 9):
        for y in (7, 10):
            go.rect(x, y, 2, 1, GREY)
    for i in range(4):
        go.line(11 + i, 8 - (3 - i), 11 + i, 8 + (3 - i), BLUE)
    go.rect(8, 7, 3, 3, BLUE)
    go.save(10284)


def float_window_buttons():
    """313: the three title buttons of the floating commentary window, 26 x 20 each on its blue,
    left to right as they stand: the commentary list (lines of text), its settings (a gear) and
    close (a cross), each in a white frame."""
    blue = (92, 137, 229, 255)
    light = (200, 215, 245, 255)
    strip = Canvas(26 * 3, 20, blue)
    for i in range(3):
        strip.frame(26 * i + 1, 1, 24, 18, light)
    for y in (5, 9, 13):                                  # the list
        strip.rect(7, y, 12, 2, WHITE)
    cx, cy = 26 + 13, 10                                  # the gear
    for dx in range(-4, 5):
        for dy in range(-4, 5):
            if 2 * 2 < dx * dx + dy * dy <= 4 * 4 + 1:
                strip.set(cx + dx, cy + dy, WHITE)
    for dx, dy in ((0, -6), (0, 5), (-6, 0), (5, 0)):
        strip.rect(cx + dx, cy + dy, 2, 2, WHITE)
    for i in range(9):                                    # the cross
        strip.rect(52 + 8 + i, 5 + i, 2, 2, WHITE)
        strip.rect(52 + 16 - i, 5 + i, 2, 2, WHITE)
    strip.save(313)


HAND = [  # 28541: the hand that points at a button or a row that opens something (hot spot 5,0)
    ".....kk.........",
    "....kwwk........",
    "....kwwk........",
    "....kwwk........",
    "....kwwkkk......",
    "....kwwkwwkkk...",
    "....kwwkwwkwwkk.",
    ".kk.kwwkwwkwwkwk",
    "kwwkkwwwwwwwwkwk",
    "kwwwkwwwwwwwwwwk",
    ".kwwwwwwwwwwwwwk",
    "..kwwwwwwwwwwwwk",
    "..kwwwwwwwwwwwk.",
    "...kwwwwwwwwwwk.",
    "...kwwwwwwwwwk..",
    "....kwwwwwwwwk..",
    "....kwwwwwwwwk..",
    "....kkkkkkkkkk..",
]


def hand_cursor():
    canvas = Canvas(32, 32)
    canvas.rows(0, 0, HAND, INK)
    canvas.save(28541)


def info_browser_pictures():
    """10291: the title list's item images of the information browser, eight 16 x 16 pictures on
    transparent ground: 0 a plain item, 1 a saved item, 2 an unread item of today, 3 a read item of
    today, 4 an unread older item, 5 a read older item (6 and 7 spare). 10125: its four tool bar
    buttons, 16 x 16 each: add to favourites, save as, clear, find."""
    items = Canvas(16 * 8, 16)

    def sheet(x, fill, mark):
        items.rect(x + 3, 1, 10, 14, fill)
        items.frame(x + 3, 1, 10, 14, GREY)
        for row in range(4, 13, 3):
            items.line(x + 5, row, x + 10, row, mark)

    sheet(0, WHITE, BLUE)
    sheet(16, WHITE, GREEN)
    items.rect(16 + 10, 10, 5, 5, YELLOW)
    sheet(32, YELLOW, RED)  # unread of today
    sheet(48, WHITE, GREY)  # read of today
    sheet(64, (255, 236, 180, 255), RED)  # unread, older
    sheet(80, SILVER, GREY)  # read, older
    items.save(10291)
    tools = Canvas(16 * 4, 16)
    # Add to favourites: a star.
    for i in range(6):
        tools.line(1 + i, 6, 8, 14 - i, YELLOW)
        tools.line(14 - i, 6, 8, 14 - i, YELLOW)
    tools.line(8, 1, 8, 9, YELLOW)
    tools.line(1, 6, 14, 6, (200, 150, 0, 255))
    # Save as: a disk.
    tools.rect(17, 1, 14, 14, BLUE)
    tools.rect(20, 2, 8, 5, WHITE)
    tools.rect(21, 10, 6, 5, SILVER)
    # Clear: a cross.
    for d in range(2):
        tools.line(34 + d, 3, 44 + d, 13, RED)
        tools.line(44 + d, 3, 34 + d, 13, RED)
    # Find: a magnifier.
    tools.frame(49, 2, 8, 8, BLACK)
    tools.line(56, 9, 61, 14, BLACK)
    tools.line(57, 9, 62, 14, BLACK)
    tools.save(10125)


def info_prompt_pictures():
    """154: the corner prompt's background, 300 x 125; 158: its close box; 160 and 159: the pin
    standing and lying (kept, not drawn)."""
    width, height = 300, 125
    canvas = Canvas(width, height)
    for y in range(height):
        shade = 252 - (y * 20) // height
        canvas.rect(0, y, width, 1, (shade - 20, shade - 8, 255, 255))
    # The header band under the title line.
    for y in range(0, 30):
        canvas.rect(0, y, width, 1, (90 + y * 3, 130 + y * 3, 210, 255))
    canvas.rect(0, 30, width, 1, (60, 100, 180, 255))
    canvas.frame(0, 0, width, height, (50, 80, 150, 255))
    canvas.frame(1, 1, width - 2, height - 2, WHITE)
    canvas.save(154)
    close = Canvas(18, 18, (90, 130, 210, 255))
    close.frame(0, 0, 18, 18, WHITE)
    for i in range(5, 13):
        close.set(i, i, WHITE)
        close.set(i + 1, i, WHITE)
        close.set(17 - i, i, WHITE)
        close.set(16 - i, i, WHITE)
    close.save(158)
    for number, lying in ((160, False), (159, True)):
        pin = Canvas(18, 18, CLEAR)
        if lying:
            pin.rect(3, 8, 8, 3, WHITE)
            pin.line(11, 9, 15, 9, WHITE)
            pin.line(11, 6, 11, 12, WHITE)
        else:
            pin.rect(7, 3, 3, 8, WHITE)
            pin.line(8, 11, 8, 15, WHITE)
            pin.line(5, 11, 11, 11, WHITE)
        pin.save(number)


def editor_tool_bar():
    """468: the HTML editor's tool bar, 31 images of 16 x 15 in the sixteen standard colours on a
    clear ground (cells 0 and 1 stand for the two boxes and stay empty): paragraph, bold, italic,
    underline, strikethrough, text colour, highlight, page colour, remove formatting, link, image,
    table, no break, align left, centre, align right, numbered list, bulleted list, rule, design,
    source, edit menu, undo, redo, open, save, cut, copy, paste."""
    navy, maroon, olive, teal = (0, 0, 128, 255), (128, 0, 0, 255), (128, 128, 0, 255), (0, 128, 128, 255)
    red, yellow, lime, blue = (255, 0, 0, 255), (255, 255, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255)
    canvas = Canvas(16 * 31, 15, CLEAR)
    ink = {"k": BLACK, "g": GREY, "w": WHITE, "r": red, "n": navy, "y": yellow, "b": blue, "m": maroon,
           "o": olive, "t": teal, "l": lime}

    def cell(index, rows):
        canvas.rows(16 * index, 0, rows, ink)

    letters = {
        "B": ["kkkkk.", "kk..kk", "kk..kk", "kkkkk.", "kk..kk", "kk..kk", "kk..kk", "kkkkk."],
        "I": ["..kkkk", "...kk.", "...kk.", "..kk..", "..kk..", ".kk...", ".kk...", "kkkk.."],
        "U": ["kk..kk", "kk..kk", "kk..kk", "kk..kk", "kk..kk", "kk..kk", ".kkkk.", "......", "kkkkkk"],
        "S": [".kkkk.", "kk..kk", "kk....", ".kkk..", "kkkkkk", "...kk.", "kk..kk", ".kkkk."],
        "A": ["..kk..", ".kkkk.", "kk..kk", "kk..kk", "kkkkkk", "kk..kk", "kk..kk"],
    }

    def letter(index, name, left=5, top=2):
        canvas.rows(16 * index + left, top, letters[name], ink)

    # 2: paragraph mark
    cell(2, ["", "....kkkkkkk", "...kkkkk.k.", "...kkkkk.k.", "...kkkkk.k.", "....kkkk.k.", "......kk.k.",
             "......kk.k.", "......kk.k.", "......kk.k.", "......kk.k.", "......kk.k.", "....kkkkkkk"])
    letter(3, "B")
    letter(4, "I")
    letter(5, "U")
    letter(6, "S")
    canvas.line(16 * 6 + 3, 6, 16 * 6 + 12, 6, red)
    # 7..9: text colour, highlight and page colour with their colour bars
    letter(7, "A", 5, 1)
    canvas.rect(16 * 7 + 2, 11, 12, 3, red)
    cell(8, ["", "........kk", ".......kwwk", "......kwwk", ".....kwwk", "....kwwk", "...kkkk", "...kk", "",
             "", "", ""])
    canvas.rect(16 * 8 + 2, 11, 12, 3, yellow)
    canvas.rect(16 * 9 + 3, 1, 10, 9, WHITE)
    canvas.frame(16 * 9 + 3, 1, 10, 9, BLACK)
    canvas.rect(16 * 9 + 2, 11, 12, 3, (255, 0, 255, 255))
    # 10: remove formatting, an eraser over a letter
    letter(10, "A", 2, 1)
    canvas.rect(16 * 10 + 8, 8, 6, 5, (255, 0, 255, 255))
    canvas.frame(16 * 10 + 8, 8, 6, 5, BLACK)
    # 11: link, two chain links
    for left, top in ((2, 6), (7, 3)):
        canvas.frame(16 * 11 + left, top, 7, 5, navy)
    # 12: image, a frame with a hill and a sun
    canvas.rect(16 * 12 + 1, 2, 14, 11, WHITE)
    canvas.frame(16 * 12 + 1, 2, 14, 11, BLACK)
    canvas.rect(16 * 12 + 10, 4, 2, 2, yellow)
    canvas.line(16 * 12 + 2, 11, 16 * 12 + 6, 6, (0, 128, 0, 255))
    canvas.line(16 * 12 + 6, 6, 16 * 12 + 13, 11, (0, 128, 0, 255))
    # 13: table, a grid of three by three
    canvas.rect(16 * 13 + 1, 2, 14, 11, WHITE)
    canvas.rect(16 * 13 + 1, 2, 14, 3, navy)
    canvas.frame(16 * 13 + 1, 2, 14, 11, BLACK)
    for x in (5, 10):
        canvas.line(16 * 13 + x, 2, 16 * 13 + x, 12, BLACK)
    canvas.line(16 * 13 + 1, 8, 16 * 13 + 14, 8, BLACK)
    # 14: no break, a word between two bars
    canvas.line(16 * 14 + 2, 3, 16 * 14 + 2, 11, GREY)
    canvas.line(16 * 14 + 13, 3, 16 * 14 + 13, 11, GREY)
    canvas.line(16 * 14 + 4, 7, 16 * 14 + 11, 7, BLACK)
    # 15..17: alignment
    for index, lengths, anchor in ((15, (12, 8, 12, 6), "left"), (16, (12, 8, 12, 6), "centre"),
                                   (17, (12, 8, 12, 6), "right")):
        for row, length in enumerate(lengths):
            y = 3 + 3 * row
            if anchor == "left":
                x = 2
            elif anchor == "right":
                x = 14 - length
            else:
                x = 8 - length // 2
            canvas.line(16 * index + x, y, 16 * index + x + length - 1, y, BLACK)
    # 18, 19: numbered and bulleted lists
    for row in range(3):
        y = 3 + 4 * row
        canvas.line(16 * 18 + 6, y, 16 * 18 + 14, y, BLACK)
        canvas.line(16 * 18 + 2, y - 1, 16 * 18 + 2, y + 1, navy)
        canvas.line(16 * 19 + 6, y, 16 * 19 + 14, y, BLACK)
        canvas.rect(16 * 19 + 2, y - 1, 2, 2, navy)
    # 20: rule
    canvas.rect(16 * 20 + 1, 6, 14, 3, GREY)
    canvas.line(16 * 20 + 1, 6, 16 * 20 + 14, 6, WHITE)
    # 21: design, a pencil
    canvas.line(16 * 21 + 3, 12, 16 * 21 + 12, 3, olive)
    canvas.line(16 * 21 + 4, 12, 16 * 21 + 13, 3, yellow)
    canvas.line(16 * 21 + 2, 13, 16 * 21 + 3, 12, BLACK)
    # 22: source, angle brackets
    cell(22, ["", "", "...k......k", "..k........k", ".k....k.....k", "k....k.......k", ".k..k.......k",
              "..kk.......k", "...k......k"])
    # 23: edit menu, a page with a down arrow
    canvas.rect(16 * 23 + 2, 2, 8, 11, WHITE)
    canvas.frame(16 * 23 + 2, 2, 8, 11, BLACK)
    for i in range(3):
        canvas.line(16 * 23 + 10 + i, 7 + i, 16 * 23 + 14 - i, 7 + i, BLACK)
    # 24, 25: undo and redo, bent arrows
    for index, flip in ((24, False), (25, True)):
        def px(x):
            return 16 * index + (15 - x if flip else x)
        canvas.line(px(4), 5, px(10), 5, blue)
        canvas.line(px(11), 6, px(12), 8, blue)
        canvas.line(px(12), 9, px(10), 11, blue)
        canvas.line(px(4), 2, px(4), 8, blue)
        canvas.line(px(1), 5, px(4), 8, blue)
        canvas.line(px(1), 5, px(4), 2, blue)
    # 26: open, a folder
    canvas.rect(16 * 26 + 1, 4, 13, 9, yellow)
    canvas.frame(16 * 26 + 1, 4, 13, 9, olive)
    canvas.rect(16 * 26 + 2, 2, 5, 2, olive)
    # 27: save, a disk
    canvas.rect(16 * 27 + 2, 1, 12, 13, navy)
    canvas.rect(16 * 27 + 4, 2, 8, 5, WHITE)
    canvas.rect(16 * 27 + 5, 9, 6, 5, GREY)
    # 28: cut
    canvas.line(16 * 28 + 4, 1, 16 * 28 + 9, 9, BLACK)
    canvas.line(16 * 28 + 11, 1, 16 * 28 + 6, 9, BLACK)
    for cx in (16 * 28 + 4, 16 * 28 + 11):
        canvas.frame(cx - 2, 9, 5, 5, blue)
    # 29: copy, two pages
    for left, top in ((1, 1), (6, 4)):
        canvas.rect(16 * 29 + left, top, 8, 10, WHITE)
        canvas.frame(16 * 29 + left, top, 8, 10, GREY)
    # 30: paste, a board and a page
    canvas.rect(16 * 30 + 1, 2, 11, 12, maroon)
    canvas.frame(16 * 30 + 1, 2, 11, 12, BLACK)
    canvas.rect(16 * 30 + 4, 1, 5, 3, GREY)
    canvas.rect(16 * 30 + 7, 6, 8, 9, WHITE)
    canvas.frame(16 * 30 + 7, 6, 8, 9, GREY)
    canvas.save(468)


def main():
    os.makedirs(HERE, exist_ok=True)
    tab_strip_pictures()
    fund_flow_bars()
    for number, rows in ((28594, PIN_PUSHED), (28595, PIN_LYING), (140, CLOSE)):
        assert all(len(r) == len(rows[0]) for r in rows)
        write_png(os.path.join(HERE, "%d.png" % number), rows)
    help_mark()
    program_icon()
    page_icons()
    check_boxes()
    setting_list_checks()
    small_icons()
    drag_cursors()
    divider_cursors()
    glyph_strip()
    sort_mark()
    capture_tip_background()
    capture_cursor()
    chart_images()
    chart_marks()
    pane_buttons()
    chart_buttons()
    draw_tools()
    table_scroll_skin()
    ranking_sort_icon()
    big_order_settings()
    report_list_tool_bar()
    replay_buttons()
    info_browser_pictures()
    float_window_buttons()
    hand_cursor()
    info_prompt_pictures()
    editor_tool_bar()


if __name__ == "__main__":
    main()
