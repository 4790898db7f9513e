#!/usr/bin/env python3
"""Draws the background pictures of the skin picker: translucent tints, so the window's own
colour (dark or light look) shows through and every text stays readable on them.

Run from the repository root: python3 tools/skingen/make_backgrounds.py
"""
import os
import struct
import zlib

SKIN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "skin")
WIDTH, HEIGHT = 320, 200

# name: (colour of the top-right glow, colour of the bottom-left glow, strongest alpha)
PICTURES = {
    "common/background.png": ((0xE8, 0x34, 0x4E), (0x12, 0x14, 0x18), 34),
    "common/skin/skin_1.png": ((0x1E, 0x6F, 0xE8), (0x12, 0x3A, 0x7A), 70),
    "common/skin/skin_2.png": ((0x9B, 0x3B, 0xE8), (0xE8, 0x34, 0x4E), 70),
    "common/skin/skin_3.png": ((0x1E, 0xC8, 0xA8), (0x16, 0x5E, 0x7A), 70),
    "common/skin/skin_4.png": ((0xFF, 0xB0, 0x20), (0xE8, 0x34, 0x4E), 60),
}


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def picture(first, second, alpha):
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            # 0 at the bottom-left corner, 1 at the top-right one.
            t = (x / (WIDTH - 1) + (1 - y / (HEIGHT - 1))) / 2
            colour = [round(a * t + b * (1 - t)) for a, b in zip(first, second)]
            weight = abs(t - 0.5) * 2
            row += colour + [round(alpha * weight)]
        rows.append(row)
    return png(WIDTH, HEIGHT, rows)


def main():
    for name, (first, second, alpha) in PICTURES.items():
        path = os.path.join(SKIN, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(picture(first, second, alpha))


if __name__ == "__main__":
    main()
