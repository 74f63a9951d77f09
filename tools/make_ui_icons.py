#!/usr/bin/env python3
"""Draws the settings screen's two sound icons into assets/ui/: a speaker with sound waves
(sound_on.png) and a speaker with a cross (sound_off.png).

Each icon is 96x96 RGBA, white shapes with smoothed edges on a transparent ground, so an Image
tints it with its colour. The output is deterministic (no time stamps), so running the script
again reproduces the committed files byte for byte.

Usage: tools/make_ui_icons.py [--out DIR]   (default: assets/ui below the repository root)
"""

import argparse
import math
import os
import struct
import zlib

SIZE = 96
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


def draw(shape):
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # PNG filter type: none
        for px in range(SIZE):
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


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(root, "assets", "ui"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    icons = {
        "sound_on.png": lambda x, y: speaker(x, y) or waves(x, y),
        "sound_off.png": lambda x, y: speaker(x, y) or cross(x, y),
    }
    for name, shape in icons.items():
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(png(draw(shape)))


if __name__ == "__main__":
    main()
