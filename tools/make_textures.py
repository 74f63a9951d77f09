#!/usr/bin/env python3
"""Generates the stage's surface textures into assets/Textures/: ground, brick, crate, concrete
and metal, 128 x 128 RGBA PNG each, made to tile seamlessly.

Colours are near white-balanced greys and tints meant to be multiplied by a mesh's colour.
The output is deterministic: noise comes from a fixed hash of the pixel position, not from the
random module, and the PNG carries no time stamp, so running the script again reproduces the
committed files byte for byte.

Usage: tools/make_textures.py [--out DIR]   (default: assets/Textures below the repository root)
"""

import argparse
import math
import os
import struct
import zlib

SIZE = 128


def hash01(x, y, seed):
    """A value in [0, 1) fixed by the integer lattice point and the seed."""
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFFFF) / float(1 << 24)


def value_noise(x, y, cell, seed):
    """Smooth noise over a lattice of `cell` pixels that wraps at SIZE, so the texture tiles."""
    cells = SIZE // cell
    gx, gy = x / cell, y / cell
    x0, y0 = int(math.floor(gx)), int(math.floor(gy))
    fx, fy = gx - x0, gy - y0
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)

    def corner(i, j):
        return hash01((x0 + i) % cells, (y0 + j) % cells, seed)

    top = corner(0, 0) * (1 - fx) + corner(1, 0) * fx
    bottom = corner(0, 1) * (1 - fx) + corner(1, 1) * fx
    return top * (1 - fy) + bottom * fy


def fractal(x, y, seed, cells=(32, 16, 8, 4)):
    total, weight, w = 0.0, 0.0, 1.0
    for i, cell in enumerate(cells):
        total += value_noise(x, y, cell, seed + i) * w
        weight += w
        w *= 0.55
    return total / weight


def clamp(v):
    return max(0, min(255, int(round(v * 255))))


def ground(x, y):
    n = fractal(x, y, 11)
    grit = hash01(x, y, 12)
    v = 0.62 + 0.32 * (n - 0.5) + 0.10 * (grit - 0.5)
    # Sparse darker stains and lighter pebbles.
    stain = value_noise(x, y, 64, 13)
    v *= 0.85 + 0.15 * min(1.0, stain * 1.6)
    if grit > 0.985:
        v += 0.18
    return v * 1.0, v * 0.97, v * 0.90


BRICK_ROWS = 8
BRICKS_PER_ROW = 4


def brick(x, y):
    bh = SIZE // BRICK_ROWS
    bw = SIZE // BRICKS_PER_ROW
    row = y // bh
    offset = (bw // 2) if row % 2 else 0
    col = ((x + offset) % SIZE) // bw
    lx = (x + offset) % bw
    ly = y % bh
    mortar = lx < 2 or ly < 2
    n = fractal(x, y, 21, cells=(16, 8, 4))
    if mortar:
        v = 0.78 + 0.12 * (n - 0.5)
        return v, v * 0.97, v * 0.92
    tint = hash01(col, row, 22)
    shade = 0.80 + 0.28 * tint + 0.22 * (n - 0.5)
    # The top and left edges of a brick catch the light, the others sit in shadow.
    if ly == 2 or lx == 2:
        shade *= 1.08
    if ly == bh - 1 or lx == bw - 1:
        shade *= 0.82
    red = 0.75 + 0.20 * hash01(col, row, 23)
    return shade * red, shade * (0.42 + 0.08 * tint), shade * 0.32


def crate(x, y):
    edge = 12
    n = value_noise(x * 4 % SIZE, y, 8, 31)
    grain = 0.5 + 0.5 * math.sin((x * 0.35) + 6 * fractal(x, y, 32, cells=(32, 16)))
    plank = (x // 29) % 2
    v = 0.70 + 0.10 * (grain - 0.5) + 0.10 * (n - 0.5) - 0.05 * plank
    frame = x < edge or y < edge or x >= SIZE - edge or y >= SIZE - edge
    # A diagonal brace from corner to corner.
    brace = abs(x - y) < edge * 0.7
    if frame or brace:
        v = 0.82 + 0.08 * (grain - 0.5)
    # Dark seams between planks and around the frame and the brace.
    seam = (x % 29 == 0) and not frame
    if seam or x in (edge, SIZE - edge - 1) or y in (edge, SIZE - edge - 1) or \
            (abs(abs(x - y) - edge * 0.7) < 1.0 and not frame):
        v *= 0.55
    # Nails at the frame's corners.
    for cx in (edge // 2, SIZE - edge // 2):
        for cy in (edge // 2, SIZE - edge // 2):
            if (x - cx) ** 2 + (y - cy) ** 2 < 4:
                return 0.35, 0.35, 0.38
    return v, v * 0.78, v * 0.52


def concrete(x, y):
    n = fractal(x, y, 41)
    v = 0.74 + 0.24 * (n - 0.5) + 0.06 * (hash01(x, y, 42) - 0.5)
    # Panel joints every half texture.
    if x % 64 in (0, 1) or y % 64 in (0, 1):
        v *= 0.70
    return v, v, v * 1.02


def metal(x, y):
    n = fractal(x, y, 51, cells=(32, 8))
    v = 0.72 + 0.16 * (n - 0.5) + 0.04 * math.sin(y * 0.6)
    # Hoops around the barrel.
    if y % 64 in range(8, 14):
        v *= 0.72
    return v, v * 1.0, v * 1.04


TEXTURES = {"ground": ground, "brick": brick, "crate": crate, "concrete": concrete, "metal": metal}


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def render(shade):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            r, g, b = shade(x, y)
            row += [clamp(r), clamp(g), clamp(b), 255]
        rows.append(row)
    return png(SIZE, SIZE, rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Textures")
    parser.add_argument("--out", default=default)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, shade in TEXTURES.items():
        with open(os.path.join(args.out, name + ".png"), "wb") as f:
            f.write(render(shade))


if __name__ == "__main__":
    main()
