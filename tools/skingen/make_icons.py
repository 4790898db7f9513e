#!/usr/bin/env python3
"""Draws the skin's small pictures (device icons, battery states, program logo) as PNG files.

Run from the repository root: python3 tools/skingen/make_icons.py
Plain Python only, so the pictures can be remade on any machine that builds the program.
"""
import os
import struct
import zlib

SKIN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "skin")

GREY = (0x8A, 0x93, 0xA3, 255)
LIGHT = (0xE6, 0xE8, 0xEC, 255)
ACCENT = (0xE8, 0x34, 0x4E, 255)
GREEN = (0x3D, 0xDC, 0x84, 255)
AMBER = (0xFF, 0xB0, 0x20, 255)
CLEAR = (0, 0, 0, 0)


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[CLEAR] * width for _ in range(height)]

    def rect(self, x0, y0, x1, y1, colour, round_=0):
        """Fills [x0, x1) x [y0, y1) with rounded corners of radius round_."""
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                dx = max(x0 + round_ - x - 0.5, 0, x + 0.5 - (x1 - round_))
                dy = max(y0 + round_ - y - 0.5, 0, y + 0.5 - (y1 - round_))
                if dx * dx + dy * dy <= round_ * round_:
                    self.pixels[y][x] = colour

    def frame(self, x0, y0, x1, y1, colour, width=1, round_=0):
        inner = [row[:] for row in self.pixels]
        self.rect(x0, y0, x1, y1, colour, round_)
        self.rect_from(inner, x0 + width, y0 + width, x1 - width, y1 - width, max(round_ - width, 0))

    def rect_from(self, source, x0, y0, x1, y1, round_):
        """Restores the pixels of source inside the rectangle (cuts the middle out of a frame)."""
        saved = self.pixels
        mask = Canvas(self.width, self.height)
        mask.rect(x0, y0, x1, y1, (1, 1, 1, 1), round_)
        for y in range(self.height):
            for x in range(self.width):
                if mask.pixels[y][x] != CLEAR:
                    saved[y][x] = source[y][x]

    def polygon(self, points, colour):
        for y in range(self.height):
            for x in range(self.width):
                if inside(points, x + 0.5, y + 0.5):
                    self.pixels[y][x] = colour

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in self.pixels)

        def chunk(tag, data):
            body = tag + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                      chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def inside(points, x, y):
    result = False
    for i in range(len(points)):
        (xa, ya), (xb, yb) = points[i], points[i - 1]
        if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
            result = not result
    return result


def keyboard_icon(colour, synchro):
    c = Canvas(48, 48)
    c.frame(4, 13, 44, 37, colour, 2, 4)
    for row, (y, offset, count) in enumerate([(18, 9, 8), (23, 11, 7), (28, 9, 8)]):
        for i in range(count):
            x = offset + i * 4
            c.rect(x, y, x + 3, y + 3, colour)
    c.rect(16, 32, 32, 34, colour)
    if synchro:
        c.rect(36, 2, 46, 12, GREEN, 5)
    return c


def unknown_icon(colour, synchro):
    c = Canvas(48, 48)
    c.frame(8, 8, 40, 40, colour, 2, 16)
    c.rect(22, 30, 26, 34, colour)
    c.frame(17, 14, 31, 26, colour, 3, 7)
    c.rect(17, 20, 24, 28, CLEAR)
    if synchro:
        c.rect(36, 2, 46, 12, GREEN, 5)
    return c


def mouse_icon(colour, synchro):
    c = Canvas(48, 48)
    c.frame(14, 6, 34, 42, colour, 2, 10)
    c.rect(23, 6, 25, 20, colour)
    c.rect(22, 11, 26, 17, colour, 2)
    c.rect(14, 19, 34, 21, colour)
    if synchro:
        c.rect(36, 2, 46, 12, GREEN, 5)
    return c


def mousepad_icon(colour, synchro):
    c = Canvas(48, 48)
    c.frame(4, 12, 44, 38, colour, 2, 5)
    for i in range(5):
        c.rect(9 + i * 7, 15, 13 + i * 7, 17, ACCENT)
    c.frame(27, 21, 37, 33, colour, 2, 5)
    if synchro:
        c.rect(36, 2, 46, 12, GREEN, 5)
    return c


def headset_icon(colour, synchro):
    c = Canvas(48, 48)
    c.frame(8, 8, 40, 40, colour, 3, 16)
    c.rect(8, 24, 40, 40, CLEAR)
    c.rect(6, 24, 14, 38, colour, 3)
    c.rect(34, 24, 42, 38, colour, 3)
    c.rect(16, 36, 19, 42, colour)
    c.rect(16, 40, 26, 43, ACCENT, 1)
    if synchro:
        c.rect(36, 2, 46, 12, GREEN, 5)
    return c


def battery(fill_colour, fill, bolt):
    c = Canvas(24, 24)
    c.frame(2, 7, 20, 17, LIGHT, 2, 2)
    c.rect(20, 10, 23, 14, LIGHT)
    if fill:
        c.rect(5, 10, 5 + fill, 14, fill_colour)
    if bolt:
        c.polygon([(12, 5), (7, 13), (11, 13), (10, 19), (16, 11), (12, 11), (13, 5)], AMBER)
    return c


def logo():
    c = Canvas(64, 64)
    c.rect(0, 0, 64, 64, (0x18, 0x1B, 0x21, 255), 14)
    c.rect(10, 24, 54, 44, ACCENT, 5)
    for i in range(6):
        c.rect(14 + i * 6, 28, 18 + i * 6, 32, (0x18, 0x1B, 0x21, 255))
    c.rect(20, 36, 44, 40, (0x18, 0x1B, 0x21, 255))
    return c


def record_pulse():
    """The stop button's face while recording: a red pill the button fades in and out."""
    c = Canvas(92, 28)
    c.rect(0, 0, 92, 28, ACCENT, 6)
    return c


def main():
    icons = os.path.join(SKIN, "common", "device_ico")
    for stem, draw in (("kb_device", keyboard_icon), ("unknow_device", unknown_icon),
                       ("ms_device", mouse_icon), ("hard_mp_device", mousepad_icon),
                       ("soft_mp_device", mousepad_icon), ("hd_device", headset_icon)):
        draw(GREY, False).save(os.path.join(icons, stem + "_normal.png"))
        draw(LIGHT, False).save(os.path.join(icons, stem + "_selected.png"))
        draw(GREY, True).save(os.path.join(icons, stem + "_synchro_normal.png"))
        draw(LIGHT, True).save(os.path.join(icons, stem + "_synchro_selected.png"))
    power = os.path.join(SKIN, "power")
    battery(GREEN, 12, False).save(os.path.join(power, "powered.png"))
    battery(GREEN, 8, True).save(os.path.join(power, "powering.png"))
    battery(LIGHT, 12, False).save(os.path.join(power, "power.png"))
    logo().save(os.path.join(SKIN, "common", "logo.png"))
    record_pulse().save(os.path.join(SKIN, "common", "record_pulse.png"))


if __name__ == "__main__":
    main()
