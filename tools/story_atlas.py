#!/usr/bin/env python3
"""Writes resources/Atlas/Story.png and Story.json: the frames of the talk box, choices and log.

Flat rounded boxes in the game's navy, teal and brass palette, drawn with plain zlib so no image
library is needed. Run it again after changing a frame."""
import json
import math
import os
import struct
import zlib

NAVY, INK, CREAM, BRASS, TEAL, WHITE = (16, 19, 34), (44, 47, 80), (244, 239, 230), (201, 164, 92), (46, 125, 130), (255, 255, 255)

# name: (size, radius, fill rgba, outline rgba, outline width, border kept unstretched)
FRAMES = {
    "talkbox_02": (96, 22, CREAM + (255,), INK + (255,), 4, 30),
    "talkbox_03": (96, 22, NAVY + (222,), BRASS + (255,), 3, 30),
    "nametag": (64, 18, INK + (255,), BRASS + (255,), 3, 24),
    "select_button": (96, 26, CREAM + (250,), INK + (255,), 4, 32),
    "select_button_paid": (96, 26, (252, 241, 214, 250), BRASS + (255,), 5, 32),
    "select_glow": (96, 30, (0, 0, 0, 0), (255, 226, 150, 200), 10, 36),
    "ad_mark": (48, 12, TEAL + (255,), WHITE + (255,), 3, 16),
    "price_tag": (48, 14, BRASS + (255,), INK + (255,), 3, 18),
    "imgchoice_frame01": (96, 18, (0, 0, 0, 0), CREAM + (255,), 8, 30),
    "imgchoice_frame02": (96, 22, (0, 0, 0, 0), (255, 255, 255, 170), 12, 34),
    "imgchoice_frame03": (96, 18, (0, 0, 0, 0), BRASS + (255,), 8, 30),
    "imgchoice_frame04": (96, 22, (0, 0, 0, 0), (255, 214, 120, 190), 12, 34),
    "timer_bar": (32, 1, TEAL + (255,), (0, 0, 0, 0), 0, 4),
    "timer_back": (32, 10, NAVY + (200,), BRASS + (255,), 2, 12),
    "log_slot": (64, 14, (255, 255, 255, 28), (255, 255, 255, 60), 2, 20),
    "button": (64, 20, INK + (255,), BRASS + (255,), 3, 26),
}


def coverage(x, y, size, radius, inset):
    """How much of pixel (x, y) lies inside the rounded square shrunk by `inset`."""
    lo, hi = inset, size - inset
    r = max(radius - inset, 0.5)
    total = 0
    for sy in range(4):
        for sx in range(4):
            px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
            cx = min(max(px, lo + r), hi - r)
            cy = min(max(py, lo + r), hi - r)
            if lo <= px <= hi and lo <= py <= hi and math.hypot(px - cx, py - cy) <= r:
                total += 1
    return total / 16


def draw(size, radius, fill, outline, width):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            outer = coverage(x, y, size, radius, 0)
            inner = coverage(x, y, size, radius, width) if width else outer
            ring = max(outer - inner, 0)
            a_fill, a_ring = fill[3] / 255 * inner, outline[3] / 255 * ring
            a = a_fill + a_ring
            if a <= 0:
                row.append((0, 0, 0, 0))
                continue
            rgb = tuple(round((fill[i] * a_fill + outline[i] * a_ring) / a) for i in range(3))
            row.append(rgb + (round(min(a, 1) * 255),))
        rows.append(row)
    return rows


def png(width, height, pixels):
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    width = sum(f[0] + 2 for f in FRAMES.values())
    height = max(f[0] for f in FRAMES.values())
    canvas = [[(0, 0, 0, 0)] * width for _ in range(height)]
    sprites, x = [], 0
    for name, (size, radius, fill, outline, line, border) in FRAMES.items():
        for y, row in enumerate(draw(size, radius, fill, outline, line)):
            canvas[y][x:x + size] = row
        sprites.append({"name": name, "rect": [x, 0, size, size], "border": [border] * 4})
        x += size + 2
    out = os.path.join(os.path.dirname(__file__), "..", "resources", "Atlas")
    with open(os.path.join(out, "Story.png"), "wb") as f:
        f.write(png(width, height, canvas))
    with open(os.path.join(out, "Story.json"), "w") as f:
        json.dump({"texture": "Atlas/Story.png", "sprites": sprites}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
