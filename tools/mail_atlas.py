#!/usr/bin/env python3
"""Writes resources/Atlas/Mail.png and Mail.json: the mail box's letters (letter_13 unread, a
sealed envelope; letter_11 read, an opened one) and the reward icons of the mail popup
(ITEM_<code>, with the outfit icon 30005 and the remove-ads item 3103).

Reuses the shapes and the renderer of popup_atlas.py. Run it again after changing a picture."""
import math

from popup_atlas import LEAF, ROSE, clover, heart, key, render, write_atlas
from story_atlas import BRASS, CREAM, INK, NAVY, TEAL


def envelope(px, py):
    return 0.08 < px < 0.92 and 0.24 < py < 0.8


def flap_closed(px, py):
    # The V of the sealed flap, from the top corners to the middle.
    return envelope(px, py) and abs(py - 0.24 - 0.5 * (0.5 - abs(px - 0.5)) * 1.1) < 0.035


def flap_open(px, py):
    # The flap folded up above the envelope.
    return 0.08 < px < 0.92 and 0.04 < py <= 0.24 and py > 0.24 - (0.42 - abs(px - 0.5)) * 0.5


def seal(px, py):
    return math.hypot(px - 0.5, py - 0.5) <= 0.1


def dress(px, py):
    top = 0.36 < px < 0.64 and 0.14 < py < 0.46
    skirt = py >= 0.46 and py < 0.9 and abs(px - 0.5) < 0.14 + (py - 0.46) * 0.6
    return top or skirt


def no_ads(px, py):
    r = math.hypot(px - 0.5, py - 0.5)
    ring = 0.34 <= r <= 0.46
    bar = abs((px - 0.5) + (py - 0.5)) < 0.06 and r < 0.42
    return ring or bar


def pictures():
    return {
        "letter_13": render(72, [(envelope, CREAM + (255,)), (flap_closed, NAVY + (255,)), (seal, ROSE + (255,))]),
        "letter_11": render(72, [(envelope, CREAM + (200,)), (flap_open, TEAL + (255,))]),
        "ITEM_1000": render(64, [(key, BRASS + (255,))]),
        "ITEM_1001": render(64, [(heart, ROSE + (255,))]),
        "ITEM_2000": render(64, [(clover, LEAF + (255,))]),
        "ITEM_3103": render(64, [(no_ads, INK + (255,))]),
        "ITEM_30005": render(64, [(dress, TEAL + (255,))]),
    }


def main():
    write_atlas("Mail", pictures())


if __name__ == "__main__":
    main()
