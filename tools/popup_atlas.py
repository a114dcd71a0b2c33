#!/usr/bin/env python3
"""Writes resources/Atlas/Popup.png and Popup.json: the item icons of the item popup (ITEM_<code>),
the pictures of the intimacy popup (Intimacy_char<code>, Intimacy_heart) and the tours' arrow
(Tutorial_arrow, pointing up). The chat bubbles of the character episodes show the same portraits
as Voicep_<code>. The characters are drawn as the demo draws them (demo/authoring/art_people.py,
rendered with librsvg).

Shapes drawn from simple formulas with 4x4 supersampling, in the palette of the story atlas. Run
it again after changing a picture."""
import json
import math
import os

import sys

import svg_pixels
from story_atlas import BRASS, CREAM, INK, NAVY, TEAL, WHITE, png

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo", "authoring"))
import art_kit  # noqa: E402
import art_people as people  # noqa: E402

ROSE, LEAF = (214, 72, 96), (74, 158, 92)


def heart(px, py):
    x, y = (px - 0.5) * 2.6, (0.55 - py) * 2.6
    return (x * x + y * y - 1) ** 3 - x * x * y ** 3 <= 0


def clover(px, py):
    leaves = [(0.5, 0.3), (0.3, 0.5), (0.7, 0.5), (0.5, 0.7)]
    if any(math.hypot(px - cx, py - cy) <= 0.21 for cx, cy in leaves) or math.hypot(px - 0.5, py - 0.5) <= 0.15:
        return True
    return abs(px - 0.5 - (py - 0.6) * 0.4) < 0.04 and 0.6 < py < 0.97


def key(px, py):
    ring = 0.09 <= math.hypot(px - 0.3, py - 0.5) <= 0.2
    shaft = 0.45 < px < 0.92 and abs(py - 0.5) < 0.05
    teeth = (0.72 < px < 0.78 or 0.84 < px < 0.9) and 0.5 < py < 0.66
    return ring or shaft or teeth


def person(px, py):
    head = math.hypot(px - 0.5, py - 0.36) <= 0.17
    shoulders = ((px - 0.5) / 0.3) ** 2 + ((py - 0.86) / 0.26) ** 2 <= 1 and py < 0.9
    return head or shoulders


def arrow(px, py, grow=0.0):
    """Points up: a head over a shaft; `grow` widens it for an outline."""
    head = 0.04 - grow <= py <= 0.52 + grow and abs(px - 0.5) <= (py - 0.04 + grow) * 0.85
    shaft = abs(px - 0.5) <= 0.12 + grow and 0.45 <= py <= 0.96 + grow
    return head or shaft


def badge(px, py):
    return math.hypot(px - 0.5, py - 0.5) <= 0.48


def render(size, layers, height=None):
    """`layers`: (shape, rgba) drawn in order, each shape a predicate over [0, 1] squares. A picture
    `size` wide and `height` (default `size`) high; shapes see [0, 1] on both axes."""
    height = height or size
    rows = []
    for y in range(height):
        row = []
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(4):
                for sx in range(4):
                    px, py = (x + (sx + 0.5) / 4) / size, (y + (sy + 0.5) / 4) / height
                    colour = None
                    for shape, rgba in layers:
                        if shape(px, py):
                            colour = rgba
                    if colour is not None:
                        a = colour[3] / 255
                        for i in range(3):
                            acc[i] += colour[i] * a
                        acc[3] += a
            if acc[3] == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(acc[i] / acc[3]) for i in range(3)) + (round(acc[3] / 16 * 255),))
        rows.append(row)
    return rows


def portrait(code, tint, size):
    """The character as the demo draws them, smiling, head and shoulders in a round badge."""
    outfit = 6000 if code == 2 else 6000 + code * 10 + 1
    k = size / 300

    def body(d):
        return ('<clipPath id="badge"><circle cx="%g" cy="%g" r="%g"/></clipPath>' % (size / 2, size / 2, size / 2 - 2)
                + '<circle cx="%g" cy="%g" r="%g" fill="#%02X%02X%02X"/>' % ((size / 2, size / 2, size / 2 - 2) + tint)
                + '<g clip-path="url(#badge)"><g transform="translate(%g %g) scale(%g)">%s</g></g>'
                % (-130 * k, -100 * k, k, people.person(code, d, 2, outfit)))
    return svg_pixels.render(art_kit.picture(size, size, body), size, size)


def pictures():
    out = {
        "ITEM_1000": render(64, [(key, BRASS + (255,))]),
        "ITEM_1001": render(64, [(heart, ROSE + (255,))]),
        "ITEM_2000": render(64, [(clover, LEAF + (255,))]),
        "Intimacy_heart": render(96, [(heart, ROSE + (255,))]),
        "Tutorial_arrow": render(96, [(lambda x, y: arrow(x, y, 0.035), INK + (255,)), (arrow, BRASS + (255,))]),
    }
    tints = [TEAL, BRASS, ROSE, LEAF, INK, (120, 96, 170), (90, 140, 190)]
    for code in range(1, 14):
        tint = tints[code % len(tints)]
        if code in people.CAST:
            out["Intimacy_char%d" % code] = portrait(code, tint, 160)
        else:
            out["Intimacy_char%d" % code] = render(160, [(badge, tint + (255,)), (person, CREAM + (255,))])
    return out


def write_atlas(name, pics):
    """Packs `pics` (name: rows of RGBA) side by side into resources/Atlas/<name>.png and .json."""
    width = sum(len(p[0]) + 2 for p in pics.values())
    height = max(len(p) for p in pics.values())
    canvas = [[(0, 0, 0, 0)] * width for _ in range(height)]
    sprites, x = [], 0
    for sprite, pixels in pics.items():
        size = len(pixels)
        for y, row in enumerate(pixels):
            canvas[y][x:x + size] = row
        sprites.append({"name": sprite, "rect": [x, 0, size, size]})
        x += size + 2
    sprites += [{"name": "Voicep_" + s["name"][len("Intimacy_char"):], "rect": s["rect"]}
                for s in list(sprites) if s["name"].startswith("Intimacy_char")]
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Atlas")
    with open(os.path.join(out, name + ".png"), "wb") as f:
        f.write(png(width, height, canvas))
    with open(os.path.join(out, name + ".json"), "w") as f:
        json.dump({"texture": "Atlas/%s.png" % name, "sprites": sprites}, f, indent=1)
        f.write("\n")


def main():
    write_atlas("Popup", pictures())


if __name__ == "__main__":
    main()
