#!/usr/bin/env python3
"""Draws the interface's icons into assets/ui/: the settings screen's speaker with sound waves
(sound_on.png) and with a cross (sound_off.png), the rating box's star and its outline
(star.png, star_outline.png), and the start-up logo's emblem, a gun sight (emblem.png).

Each icon is RGBA, 96x96 (the emblem 256x256), white shapes with smoothed edges on a
transparent ground, so an Image tints it with its colour. The output is deterministic (no time stamps), so running the script
again reproduces the committed files byte for byte.

Usage: tools/make_ui_icons.py [--out DIR]   (default: assets/ui below the repository root)
"""

import argparse
import math
import os
import struct
import zlib

SIZE = 96
EMBLEM_SIZE = 256
SAMPLES = 4  # per axis, for the smoothed edges


def speaker(x, y):
    """The speaker: a box and a cone opening to the right."""
    if 18 <= x <= 34 and 36 <= y <= 60:
        return True
    if 34 <= x <= 52:
        half = 12 + (x - 34) * (36 - 12) / 18
        return abs(y - 48) <= half
    return False


def waves(x, y):
    """Two arcs to the right of the speaker."""
    r = math.hypot(x - 50, y - 48)
    if x < 58 or abs(y - 48) > (x - 50) * 1.2:
        return False
    return 14 <= r <= 19 or 25 <= r <= 30


def cross(x, y):
    """A cross to the right of the speaker."""
    if not (58 <= x <= 84 and 35 <= y <= 61):
        return False
    u, v = x - 71, y - 48
    return abs(u - v) <= 3.5 or abs(u + v) <= 3.5


def star_corners(cx, cy, outer, inner):
    """The ten corners of a five-pointed star with one point up (y grows downwards)."""
    corners = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / 5
        corners.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return corners


def inside(polygon, x, y):
    """Even-odd test of a point against a closed polygon."""
    hit = False
    for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


STAR = star_corners(48, 51, 45, 18)
# The outline's inner edge: the same star shrunk about its centre, leaving a rim about 7 wide.
STAR_HOLE = star_corners(48, 51, 45 - 16, 18 - 6.5)


def star(x, y):
    return inside(STAR, x, y)


def star_outline(x, y):
    return inside(STAR, x, y) and not inside(STAR_HOLE, x, y)


def emblem(x, y):
    """A gun sight: a thick ring, four ticks pointing at the centre and a centre dot."""
    c = EMBLEM_SIZE / 2
    u, v = x - c, y - c
    r = math.hypot(u, v)
    if 92 <= r <= 112:
        return True
    if r <= 12:
        return True
    tick = (abs(u) <= 7 and 40 <= abs(v) <= 124) or (abs(v) <= 7 and 40 <= abs(u) <= 124)
    return tick


def draw(shape, size=SIZE):
    rows = []
    for py in range(size):
        row = bytearray([0])  # PNG filter type: none
        for px in range(size):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    hits += shape(x, y)
            alpha = round(255 * hits / (SAMPLES * SAMPLES))
            row += bytes([255, 255, 255, alpha])
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels, size=SIZE):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(root, "assets", "ui"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    icons = {
        "sound_on.png": (lambda x, y: speaker(x, y) or waves(x, y), SIZE),
        "sound_off.png": (lambda x, y: speaker(x, y) or cross(x, y), SIZE),
        "star.png": (star, SIZE),
        "star_outline.png": (star_outline, SIZE),
        "emblem.png": (emblem, EMBLEM_SIZE),
    }
    for name, (shape, size) in icons.items():
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(png(draw(shape, size), size))


if __name__ == "__main__":
    main()
