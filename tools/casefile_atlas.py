#!/usr/bin/env python3
"""Writes resources/Atlas/CaseFile.png and CaseFile.json: the pictures of the investigation report
and the case file: the report's button, cursor and done stamp, the character thumbnails of the
film strip (enabled and disabled), the episode buttons, the bad-ending characters, the photo lock
and the intimacy gauge.

Shapes drawn from simple formulas with 4x4 supersampling, in the palette of the story atlas. Run
it again after changing a picture."""
import json
import math
import os

from popup_atlas import badge, person, render
from story_atlas import BRASS, CREAM, INK, NAVY, TEAL, png

ROSE, GREY, DARK = (214, 72, 96), (128, 132, 148), (70, 72, 88)
CHARACTERS = [1, 3, 4, 5, 6, 7, 9, 13]
TINTS = [TEAL, BRASS, ROSE, (74, 158, 92), INK, (120, 96, 170), (90, 140, 190)]


def rounded(w, h, r):
    def shape(px, py):
        x, y = px * w, py * h
        cx, cy = min(max(x, r), w - r), min(max(y, r), h - r)
        return math.hypot(x - cx, y - cy) <= r
    return shape


def inset(shape, w, h, d):
    def inner(px, py):
        x, y = px * w, py * h
        if x < d or y < d or x > w - d or y > h - d:
            return False
        return shape((x - d) / (w - 2 * d) * 1.0, (y - d) / (h - 2 * d) * 1.0)
    return inner


def render_rect(w, h, layers):
    return render(w, layers, h)


def button(fill, edge):
    w, h = 320, 96
    outer = rounded(w, h, 30)
    return render_rect(w, h, [(outer, edge + (255,)), (inset(rounded(w - 10, h - 10, 25), w, h, 5), fill + (255,))])


def cursor(px, py):
    # a right-pointing triangle
    return px > 0.15 and abs(py - 0.5) < (0.85 - px) * 0.6


def segment(px, py, ax, ay, bx, by):
    """Distance from (px, py) to the segment a-b."""
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def stamp(px, py):
    # a ring with a tick (y grows downwards)
    ring = 0.38 <= math.hypot(px - 0.5, py - 0.5) <= 0.47
    tick = min(segment(px, py, 0.3, 0.52, 0.45, 0.67), segment(px, py, 0.45, 0.67, 0.72, 0.35)) < 0.055
    return ring or tick


def padlock(px, py):
    body = 0.2 < px < 0.8 and 0.45 < py < 0.88
    shackle = 0.13 <= math.hypot(px - 0.5, (py - 0.45) * 1.1) <= 0.22 and py < 0.47
    hole = math.hypot(px - 0.5, py - 0.63) < 0.06 or (abs(px - 0.5) < 0.025 and 0.63 < py < 0.76)
    return (body or shackle) and not hole


def speaker(px, py):
    box = 0.2 < px < 0.38 and 0.38 < py < 0.62
    cone = 0.36 <= px <= 0.56 and abs(py - 0.5) <= 0.12 + (px - 0.36) * 0.9
    wave = 0.16 <= math.hypot(px - 0.55, py - 0.5) <= 0.22 and px > 0.62 and abs(py - 0.5) < 0.2
    return box or cone or wave


def pictures():
    out = {
        "reviewpu_2": button(TEAL, BRASS),
        "reviewpu_2_1": button(GREY, DARK),
        "report_cursor": render(40, [(cursor, BRASS + (255,))]),
        "report_done": render(80, [(stamp, ROSE + (230,))]),
        "photo_lock": render(120, [(badge, NAVY + (255,)), (padlock, CREAM + (255,))]),
        "gauge_bg": render_rect(300, 24, [(rounded(300, 24, 12), NAVY + (255,))]),
        "gauge_fill": render_rect(300, 24, [(rounded(300, 24, 12), ROSE + (255,))]),
        "record_share": render(56, [(badge, BRASS + (255,))]),
    }
    for k, code in enumerate(CHARACTERS):
        tint = TINTS[k % len(TINTS)]
        out["incident file_z_%02d_Enable" % code] = render(100, [(badge, tint + (255,)), (person, CREAM + (255,))])
        out["incident file_z_%02d_Disable" % code] = render(100, [(badge, GREY + (255,)), (person, DARK + (255,))])
        out["Voicep_%d" % code] = render(80, [(badge, tint + (255,)), (speaker, CREAM + (255,))])
        out["bad_char_%d" % code] = render(160, [(badge, DARK + (255,)), (person, tint + (255,))])
    return out


def main():
    pics = pictures()
    # Shelves: pictures side by side up to a width, then the next row.
    limit, x, y, shelf = 1024, 0, 0, 0
    places = {}
    for name, pixels in pics.items():
        w, h = len(pixels[0]), len(pixels)
        if x + w > limit:
            x, y, shelf = 0, y + shelf + 2, 0
        places[name] = (x, y, w, h)
        x += w + 2
        shelf = max(shelf, h)
    width, height = limit, y + shelf
    canvas = [[(0, 0, 0, 0)] * width for _ in range(height)]
    sprites = []
    for name, pixels in pics.items():
        px, py, w, h = places[name]
        for r, row in enumerate(pixels):
            canvas[py + r][px:px + w] = row
        sprites.append({"name": name, "rect": [px, py, w, h]})
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Atlas")
    with open(os.path.join(out, "CaseFile.png"), "wb") as f:
        f.write(png(width, height, canvas))
    with open(os.path.join(out, "CaseFile.json"), "w") as f:
        json.dump({"texture": "Atlas/CaseFile.png", "sprites": sprites}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
