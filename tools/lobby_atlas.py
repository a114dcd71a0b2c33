#!/usr/bin/env python3
"""Writes resources/Atlas/Lobby.png and Lobby.json: the lobby and top-bar pictures (play-button art,
item icons, heart slots, button frames, badges, page dots, the speech bubble, the eight looks of
the free-clover ad badge).

Shapes are signed distance functions, so edges come out smooth without an image library; words
on the play buttons use a small block font. Run it again after changing a picture."""
import json
import math
import os

from story_atlas import png

NAVY, INK, CREAM, BRASS, TEAL, WHITE = (16, 19, 34), (44, 47, 80), (244, 239, 230), (201, 164, 92), (46, 125, 130), (255, 255, 255)
ROSE, GREEN, GREY = (214, 72, 92), (72, 160, 96), (120, 124, 146)

# ---- signed distance shapes (negative inside, in pixels) ----


def rrect(x0, y0, x1, y1, r):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
    def sd(x, y):
        qx, qy = abs(x - cx) - hx + r, abs(y - cy) - hy + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return sd


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def polygon(points):
    def sd(x, y):
        d, inside = float("inf"), False
        for i, (ax, ay) in enumerate(points):
            bx, by = points[i - 1]
            ex, ey = bx - ax, by - ay
            t = max(0, min(1, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
            d = min(d, math.hypot(x - ax - ex * t, y - ay - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -d if inside else d
    return sd


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


# A 5 x 7 block font for the words on the play buttons.
GLYPHS = {
    "P": ["1111", "1001", "1001", "1110", "1000", "1000", "1000"],
    "R": ["1110", "1001", "1001", "1110", "1010", "1001", "1001"],
    "O": ["0110", "1001", "1001", "1001", "1001", "1001", "0110"],
    "L": ["1000", "1000", "1000", "1000", "1000", "1000", "1111"],
    "G": ["0111", "1000", "1000", "1011", "1001", "1001", "0111"],
    "U": ["1001", "1001", "1001", "1001", "1001", "1001", "0110"],
    "E": ["1111", "1000", "1000", "1110", "1000", "1000", "1111"],
    "N": ["1001", "1101", "1101", "1011", "1011", "1001", "1001"],
    "D": ["1110", "1001", "1001", "1001", "1001", "1001", "1110"],
    "I": ["111", "010", "010", "010", "010", "010", "111"],
    "S": ["0111", "1000", "1000", "0110", "0001", "0001", "1110"],
    "C": ["0111", "1000", "1000", "1000", "1000", "1000", "0111"],
    "A": ["0110", "1001", "1001", "1111", "1001", "1001", "1001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
}


def text(word, cx, cy, cell):
    """Blocks of `cell` pixels, centred on (cx, cy)."""
    width = sum(len(GLYPHS[c][0]) + 1 for c in word) - 1
    x0, y0 = cx - width * cell / 2, cy - 3.5 * cell
    blocks = []
    for c in word:
        for row, bits in enumerate(GLYPHS[c]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    bx, by = x0 + col * cell, y0 + row * cell
                    blocks.append(rrect(bx, by, bx + cell, by + cell, cell * 0.2))
        x0 += (len(GLYPHS[c][0]) + 1) * cell
    return union(*blocks)


# ---- pictures: (width, height, [(shape, fill rgba, outline rgba, outline width)], border) ----


def play_button(fill, outline, word, mark):
    w, h = 300, 132
    layers = [(rrect(2, 2, w - 2, h - 2, 30), fill + (255,), outline + (255,), 5),
              (rrect(12, 12, w - 12, h - 12, 22), (0, 0, 0, 0), outline + (110,), 2),
              (mark, CREAM + (255,), (0, 0, 0, 0), 0)]
    if word:
        layers.append((text(word, w / 2 + 22, 42, 4), CREAM + (255,), (0, 0, 0, 0), 0))
    return (w, h, layers, None)


def triangle(cx, cy, s):
    return polygon([(cx - s * 0.6, cy - s), (cx + s, cy), (cx - s * 0.6, cy + s)])


def star(cx, cy, r):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return polygon(pts)


def heart(cx, cy, s):
    return union(circle(cx - s * 0.48, cy - s * 0.2, s * 0.52), circle(cx + s * 0.48, cy - s * 0.2, s * 0.52),
                 polygon([(cx - s * 0.98, cy - s * 0.05), (cx + s * 0.98, cy - s * 0.05), (cx, cy + s * 0.95)]))


def key(s):
    ring = minus(circle(s * 0.3, s * 0.5, s * 0.26), circle(s * 0.3, s * 0.5, s * 0.09))
    shaft = rrect(s * 0.45, s * 0.41, s * 0.95, s * 0.59, 2)
    teeth = union(rrect(s * 0.7, s * 0.5, s * 0.8, s * 0.78, 2), rrect(s * 0.84, s * 0.5, s * 0.95, s * 0.7, 2))
    return union(ring, shaft, teeth)


def clover(s):
    r, c = s * 0.19, s / 2
    leaves = [circle(c + dx * r * 1.05, c - s * 0.06 + dy * r * 1.05, r) for dx, dy in ((-1, -1), (1, -1), (-1, 1), (1, 1))]
    stem = polygon([(c - 2, c + s * 0.1), (c + 2, c + s * 0.1), (c + s * 0.22, s * 0.94), (c + s * 0.15, s * 0.94)])
    return union(*leaves, stem)


def clover_ad(ring, back, turn):
    """The free-clover badge: a ringed disc with a clover, turned by `turn` degrees, and a play mark."""
    s, c = 112, 56
    a = math.radians(turn)
    ca, sa = math.cos(a), math.sin(a)
    leaf = clover(64)

    def turned(x, y):
        dx, dy = x - c, y - c + 4
        return leaf(dx * ca + dy * sa + 32, -dx * sa + dy * ca + 32)
    return (s, s, [(circle(c, c, 53), back + (255,), ring + (255,), 5),
                   (circle(c, c, 44), (0, 0, 0, 0), ring + (120,), 2),
                   (turned, GREEN + (255,), INK + (255,), 2.5),
                   (circle(88, 88, 17), ROSE + (255,), WHITE + (255,), 3),
                   (triangle(90, 88, 8), WHITE + (255,), (0, 0, 0, 0), 0)], None)


CLOVER_AD_LOOKS = [(BRASS, NAVY, 0), (CREAM, TEAL, -14), (BRASS, INK, 12), (WHITE, NAVY, -24),
                   (CREAM, INK, 22), (BRASS, TEAL, -6), (WHITE, INK, 8), (CREAM, NAVY, -30)]

PICTURES = {
    "button8_kg": play_button(NAVY, BRASS, "EPISODE", triangle(58, 66, 26)),
    "button13_prologue": play_button(TEAL, CREAM, "PROLOGUE", triangle(50, 66, 24)),
    "button14_ending": play_button(INK, BRASS, "ENDING", star(56, 66, 30)),
    "ITEM_1000": (56, 56, [(key(56), BRASS + (255,), INK + (255,), 2.5)], None),
    "ITEM_1001": (56, 56, [(heart(28, 27, 24), ROSE + (255,), INK + (255,), 3)], None),
    "ITEM_2000": (56, 56, [(clover(56), GREEN + (255,), INK + (255,), 3)], None),
    "heart_off": (56, 56, [(heart(28, 27, 24), GREY + (120,), INK + (200,), 3)], None),
    "lobby_button": (64, 64, [(rrect(1, 1, 63, 63, 18), NAVY + (225,), BRASS + (255,), 3)], 24),
    "lobby_button_light": (64, 64, [(rrect(1, 1, 63, 63, 18), CREAM + (245,), INK + (255,), 3)], 24),
    "topbar_slot": (48, 48, [(rrect(1, 1, 47, 47, 22), NAVY + (200,), BRASS + (200,), 2)], 22),
    "badge_new": (30, 30, [(circle(15, 15, 13), ROSE + (255,), WHITE + (255,), 3)], None),
    "tip_bubble": (64, 64, [(rrect(1, 1, 63, 63, 20), CREAM + (248,), INK + (255,), 3)], 24),
    "dot_on": (18, 18, [(circle(9, 9, 7.5), BRASS + (255,), (0, 0, 0, 0), 0)], None),
    "dot_off": (18, 18, [(circle(9, 9, 6.5), WHITE + (90,), (0, 0, 0, 0), 0)], None),
    # the title's moon: a soft halo, the disc with two seas, the night side in shadow
    "moon": (130, 130, [(circle(65, 65, 63), CREAM + (22,), (0, 0, 0, 0), 0),
                        (circle(65, 65, 52), CREAM + (26,), (0, 0, 0, 0), 0),
                        (circle(65, 65, 40), (233, 226, 200, 255), (0, 0, 0, 0), 0),
                        (circle(52, 56, 9), (208, 200, 176, 255), (0, 0, 0, 0), 0),
                        (circle(70, 80, 6), (208, 200, 176, 255), (0, 0, 0, 0), 0),
                        (lambda x, y: max(circle(65, 65, 40.5)(x, y), circle(84, 56, 36)(x, y)),
                         NAVY + (190,), (0, 0, 0, 0), 0)], None),
}
for n, (ring, back, turn) in enumerate(CLOVER_AD_LOOKS, start=1):
    PICTURES["maincloverad_%d" % n] = clover_ad(ring, back, turn)


def render(width, height, layers):
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            px, py, acc = x + 0.5, y + 0.5, [0.0, 0.0, 0.0, 0.0]
            for shape, fill, outline, line in layers:
                d = shape(px, py)
                if d > 1:
                    continue
                outer = max(0.0, min(1.0, 0.5 - d))
                inner = max(0.0, min(1.0, 0.5 - (d + line))) if line else outer
                for colour, cover in ((outline, outer - inner), (fill, inner)):
                    a = colour[3] / 255 * cover
                    if a <= 0:
                        continue
                    out_a = a + acc[3] * (1 - a)
                    for i in range(3):
                        acc[i] = (colour[i] * a + acc[i] * acc[3] * (1 - a)) / out_a
                    acc[3] = out_a
            row.append((round(acc[0]), round(acc[1]), round(acc[2]), round(acc[3] * 255)))
        rows.append(row)
    return rows


def main():
    # One shelf per row of pictures, 2 pixels apart.
    width, x, y, shelf, placed = 640, 0, 0, 0, []
    for name, (w, h, layers, border) in PICTURES.items():
        if x + w > width:
            x, y, shelf = 0, y + shelf + 2, 0
        placed.append((name, x, y, w, h, layers, border))
        x, shelf = x + w + 2, max(shelf, h)
    height = y + shelf
    canvas = [[(0, 0, 0, 0)] * width for _ in range(height)]
    sprites = []
    for name, px, py, w, h, layers, border in placed:
        for dy, row in enumerate(render(w, h, layers)):
            canvas[py + dy][px:px + w] = row
        sprite = {"name": name, "rect": [px, py, w, h]}
        if border:
            sprite["border"] = [border] * 4
        sprites.append(sprite)
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Atlas")
    with open(os.path.join(out, "Lobby.png"), "wb") as f:
        f.write(png(width, height, canvas))
    with open(os.path.join(out, "Lobby.json"), "w") as f:
        json.dump({"texture": "Atlas/Lobby.png", "sprites": sprites}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
