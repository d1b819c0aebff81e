#!/usr/bin/env python3
"""Draw sonicle2's pictures pixel by pixel and write them as binary PPM files.

Usage: draw_resources.py OUTDIR

Writes OUTDIR/icon.ppm (32 x 32) and OUTDIR/strip.ppm (54 x 285), and the
icon again as OUTDIR/icon.xpm, an XPM image in C syntax that the program
compiles in.  tools/make_resources.sh turns the PPM files into the PNG and
JPEG files the program uses and installs; run that script rather than this
one.  Standard library only.
"""

import math
import os
import sys

# The application icon, one character per pixel.  A lecturer in navy with a
# red face points a white stick at a yellow board with lines of writing; the
# stick and the board cast grey shadows and the board stands on two legs.
ICON_COLOURS = {
    ".": (0xC0, 0xC0, 0xC0),  # silver ground
    "K": (0x00, 0x00, 0x00),  # black
    "G": (0x80, 0x80, 0x80),  # grey shadow
    "N": (0x00, 0x00, 0x80),  # navy
    "R": (0xFF, 0x00, 0x00),  # red
    "Y": (0xFF, 0xFF, 0x00),  # yellow
    "W": (0xFF, 0xFF, 0xFF),  # white
}

ICON = [
    "................................",
    "................................",
    "................................",
    "..............KKKKKKKKKKKKKKKKK.",
    ".....NNN......KYYYYYYYYYYYYYYYKG",
    "....NNNNN.....KYYYYYYYYYYYYYYYKG",
    "....NRRRR.....KYYYYYWYYYYYYYYYKG",
    "....NRRKR.....KYYYWWGYYYYYYYYYKG",
    "....NRRRR.....KYWWGKKKKKKKKKYYKG",
    "....NRRRRR....WWGGYYYYYYYYYYYYKG",
    ".....RRR...RWWKGYYYYYYYYYYYYYYKG",
    "......N...N...KYYKKKKKKKKKKKKYKG",
    "..NNNNNNNN....KYYYYYYYYYYYYYYYKG",
    "..NNNNNNN.....KYYYYYYYYYYYYYYYKG",
    "..NNNNNNN.....KYYKKKKKKKKKYYYYKG",
    "..NNNNNNN.....KYYYYYYYYYYYYYYYKG",
    "..NNNNNNN.....KYYYYYYYYYYYYYYYKG",
    "..NNNNNNN.....KYYKKKKKKKKKKKYYKG",
    "..RNNNNNN.....KYYYYYYYYYYYYYYYKG",
    "...NNNNNN.....KYYYYYYYYYYYYYYYKG",
    "...NNNNNN.....KYYKKKKKKKYYYYYYKG",
    "...NNNNNN.....KYYYYYYYYYYYYYYYKG",
    "...NN..NN.....KYYYYYYYYYYYYYYYKG",
    "...NN..NN.....KKKKKKKKKKKKKKKKKG",
    "...NN..NN......GGKGGGGGGGGGKGGGG",
    "...NN..NN........K.........K....",
    "...NN..NN........K.........K....",
    "...NN..NN........K.........K....",
    "...NN..NN........K.........K....",
    "...KKK.KKK......KKK.......KKK...",
    "................................",
    "................................",
]

# The lecturer pictogram of the help strip, drawn over the gradient
# ("." leaves the gradient showing).  Dark blue figure and stick, yellow
# board with a brown frame.
PICTO_COLOURS = {
    "B": (0x1A, 0x2A, 0x6C),  # dark blue
    "F": (0x6A, 0x48, 0x20),  # board frame
    "Y": (0xFF, 0xE0, 0x40),  # board
}

PICTO = [
    "...........FFFFFFFFFFFFFFFFFFF",
    "...........FYYYYYYYYYYYYYYYYYF",
    "...BBB.....FYYYYYYYYYYYYYYYYYF",
    "..BBBBB....FYYYYYYYYYYYYYYYYYF",
    "..BBBBB....FYYYYBYYYYYYYYYYYYF",
    "..BBBBB....FYYYBYYYYYYYYYYYYYF",
    "...BBB.....FYYBYYYYYYYYYYYYYYF",
    "....B....BBBYBYYYYYYYYYYYYYYYF",
    "..BBBBBBBBBBBYYYYYYYYYYYYYYYYF",
    ".BBBBBBBB..FYYYYYYYYYYYYYYYYYF",
    ".BBBBBBB...FYYYYYYYYYYYYYYYYYF",
    ".B.BBBBB...FYYYYYYYYYYYYYYYYYF",
    ".B.BBBBB...FYYYYYYYYYYYYYYYYYF",
    "...BBBBB...FFFFFFFFFFFFFFFFFFF",
    "...BBBBB.........F.........F..",
    "...BB.BB.........F.........F..",
    "...BB.BB.........F.........F..",
    "...BB.BB.........F.........F..",
    "...BB.BB.........F.........F..",
    "..BBB.BBB.......FFF.......FFF.",
]

STRIP_WIDTH, STRIP_HEIGHT = 54, 285
STRIP_TOP = (0xFF, 0xF5, 0xD6)  # cream
STRIP_BOTTOM = (0xE0, 0xA8, 0x30)  # golden
PICTO_CENTRE_Y = 57


def grid_pixels(rows, colours):
    width = len(rows[0])
    for y, row in enumerate(rows):
        if len(row) != width:
            raise ValueError(f"row {y} is {len(row)} wide, expected {width}")
    return [[colours.get(ch) for ch in row] for row in rows]


def mix(a, b, t):
    return tuple(round(p + (q - p) * t) for p, q in zip(a, b))


def strip_pixels():
    rows = []
    for y in range(STRIP_HEIGHT):
        # Ease in so the top stays cream for a while before warming up.
        t = (y / (STRIP_HEIGHT - 1)) ** 1.4
        base = mix(STRIP_TOP, STRIP_BOTTOM, t)
        row = []
        for x in range(STRIP_WIDTH):
            # A soft light streak rising from lower left to upper right
            # across the lower half: its centre line runs through
            # (0, 235) and (53, 185).
            d = (y - 235 + x * 50 / 53) / math.hypot(1, 50 / 53)
            glow = 0.24 * math.exp(-(d / 9.0) ** 2)
            row.append(mix(base, (0xFF, 0xFF, 0xF4), glow))
        rows.append(row)

    picto = grid_pixels(PICTO, PICTO_COLOURS)
    left = (STRIP_WIDTH - len(PICTO[0])) // 2
    top = PICTO_CENTRE_Y - len(PICTO) // 2
    for dy, line in enumerate(picto):
        for dx, colour in enumerate(line):
            if colour is not None:
                rows[top + dy][left + dx] = colour
    return rows


def write_ppm(path, rows):
    height, width = len(rows), len(rows[0])
    data = bytearray(f"P6\n{width} {height}\n255\n".encode("ascii"))
    for row in rows:
        for colour in row:
            data.extend(colour)
    with open(path, "wb") as f:
        f.write(data)


def write_xpm(path, name, rows, colours):
    height, width = len(rows), len(rows[0])
    lines = [f"{width} {height} {len(colours)} 1"]
    lines += [f"{ch} c #{r:02X}{g:02X}{b:02X}" for ch, (r, g, b) in sorted(colours.items())]
    lines += rows
    body = ",\n".join(f'    "{line}"' for line in lines)
    with open(path, "w", encoding="ascii") as f:
        f.write("/* XPM */\n")
        f.write("/* Generated by tools/draw_resources.py: edit the grid there. */\n")
        f.write(f"static const char* const {name}[] = {{\n{body}}};\n")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    outdir = sys.argv[1]
    icon = grid_pixels(ICON, ICON_COLOURS)
    if len(icon) != 32 or len(icon[0]) != 32:
        sys.exit("icon grid must be 32 x 32")
    write_ppm(os.path.join(outdir, "icon.ppm"), icon)
    write_xpm(os.path.join(outdir, "icon.xpm"), "sonicle2_icon", ICON, ICON_COLOURS)
    write_ppm(os.path.join(outdir, "strip.ppm"), strip_pixels())


if __name__ == "__main__":
    main()
