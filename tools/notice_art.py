#!/usr/bin/env python3
"""Writes demo/notice/*.png: the pictures of the demo's notices (an event on the tidal causeway and
a letter from the hotel), which the build puts on the content host under AOS/Notice/. Shapes are
the lobby atlas's signed distance functions; like all demo art, no words. Run it again after
changing a picture."""
import math
import os

from lobby_atlas import circle, polygon, render, rrect, union
from story_atlas import png

NAVY, INK, CREAM, BRASS, TEAL = (16, 19, 34, 255), (44, 47, 80, 255), (244, 239, 230, 255), (201, 164, 92, 255), (46, 125, 130, 255)
SEA, FOAM, NIGHT, SEAL = (30, 62, 96, 255), (150, 196, 206, 255), (26, 30, 54, 255), (168, 52, 64, 255)
W, H = 600, 300


def waves(y, amplitude, length, phase):
    """The sea below a wavy line."""
    def sd(x, yy):
        return y + amplitude * math.sin(2 * math.pi * x / length + phase) - yy
    return sd


def inside(shape):
    """The shape cut to the picture's rounded frame."""
    frame = rrect(0, 0, W, H, 18)
    return lambda x, y: max(shape(x, y), frame(x, y))


def tide():
    lighthouse = union(polygon([(408, 92), (432, 92), (440, 200), (400, 200)]), rrect(396, 76, 444, 96, 4))
    return [
        (rrect(0, 0, W, H, 18), NIGHT, BRASS, 6),
        (circle(140, 90, 44), CREAM, None, 0),
        (circle(160, 80, 40), NIGHT, None, 0),
        (polygon([(330, 210), (420, 150), (520, 210)]), INK, None, 0),
        (lighthouse, CREAM, INK, 3),
        (rrect(404, 118, 436, 128, 2), SEAL, None, 0),
        (inside(polygon([(444, 84), (600, 40), (600, 130)])), (250, 226, 140, 140), None, 0),
        (inside(waves(214, 6, 90, 0)), SEA, None, 0),
        (inside(waves(240, 5, 70, 1.3)), TEAL, None, 0),
        (rrect(60, 262, 540, 268, 3), FOAM, None, 0),
        (rrect(0, 0, W, H, 18), (0, 0, 0, 0), BRASS, 6),
    ]


def letter():
    flap = polygon([(170, 90), (300, 180), (430, 90)])
    return [
        (rrect(0, 0, W, H, 18), INK, BRASS, 6),
        (rrect(160, 80, 440, 240, 10), CREAM, BRASS, 4),
        (flap, (226, 214, 196, 255), BRASS, 3),
        (circle(300, 176, 26), SEAL, (120, 30, 44, 255), 3),
        (polygon([(300, 160), (310, 176), (300, 192), (290, 176)]), BRASS, None, 0),
        (circle(80, 70, 10), BRASS, None, 0),
        (circle(520, 230, 14), BRASS, None, 0),
        (circle(540, 80, 6), FOAM, None, 0),
    ]


PICTURES = {"NOTICE_TIDE": tide, "NOTICE_LETTER": letter}


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo", "notice")
    for name, layers in PICTURES.items():
        rows = render(W, H, [(s, f, o or (0, 0, 0, 0), line) for s, f, o, line in layers()])
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(png(W, H, rows))


if __name__ == "__main__":
    main()
