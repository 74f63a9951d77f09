#!/usr/bin/env python3
"""Makes the web app's icons from the game's emblem: the emblem's white shape on the game's dark
blue, as square PNG files of the sizes given (Python's zlib only: no image library needed).

    tools/web/make-icons.py EMBLEM.png OUT_FOLDER [SIZE ...]   (sizes default to 192 512)

Writes OUT_FOLDER/icon-SIZE.png. The emblem must be an 8-bit RGBA or RGB PNG, not interlaced.
"""

import struct
import sys
import zlib

BACKGROUND = (0x1D, 0x3A, 0x5C)
MARGIN = 0.125  # of the icon's side on each edge: the emblem keeps inside a maskable icon's safe zone


def read_png(path):
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("make-icons: %s is not a PNG file" % path)
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit("make-icons: %s must be 8-bit RGB or RGBA, not interlaced" % path)
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(line)
        previous = line
    pixels = [[tuple(row[x * channels:x * channels + channels]) + ((255,) if channels == 3 else ())
               for x in range(width)] for row in rows]
    return width, height, pixels


def icon(emblem, size):
    width, height, pixels = emblem
    inner = size * (1 - 2 * MARGIN)
    out = bytearray()
    for y in range(size):
        out.append(0)  # no filter
        for x in range(size):
            # The emblem pixel under this icon pixel's centre, averaged over the pixels it covers.
            u0 = (x - size * MARGIN) / inner * width
            v0 = (y - size * MARGIN) / inner * height
            step = width / inner
            total, count = [0.0, 0.0, 0.0, 0.0], 0
            for sy in range(max(1, int(step))):
                for sx in range(max(1, int(step))):
                    u, v = int(u0 + sx), int(v0 + sy)
                    if 0 <= u < width and 0 <= v < height:
                        r, g, b, a = pixels[v][u]
                        total = [total[0] + r * a, total[1] + g * a, total[2] + b * a, total[3] + a]
                    count += 1
            alpha = total[3] / (255.0 * count)
            for c in range(3):
                shape = total[c] / total[3] if total[3] else 0
                out.append(int(round(BACKGROUND[c] * (1 - alpha) + shape * alpha)))
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(out), 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    emblem = read_png(sys.argv[1])
    for size in [int(s) for s in sys.argv[3:]] or [192, 512]:
        with open("%s/icon-%d.png" % (sys.argv[2], size), "wb") as file:
            file.write(icon(emblem, size))


if __name__ == "__main__":
    main()
