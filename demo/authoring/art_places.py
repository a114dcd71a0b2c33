"""Backgrounds: the places of the story, 720 x 1280.  Rooms are drawn in one-point
perspective (back wall, floor, ceiling, side walls) with light from a window or lamp;
outdoor places have a sky for their time of day.  No words are drawn."""
from art_kit import INK, NAVY, TEAL, BRASS, IVORY, SEA, RED, FOG, dark, light, mix, path, rect, ellipse, line, \
    group, picture, moon, stars, waves

W, H = 720, 1280
BACK = (150, 300, 570, 820)   # back wall: left, top, right, bottom
VP = (360, 560)


def _floor_boards(d, colour, n=9):
    l, t, r, b = BACK
    out = [path('M0 %d L%d %d L%d %d L%d %d Z' % (H, l, b, r, b, W, H), d.vertical(dark(colour, 0.25), colour), INK, 2)]
    for i in range(1, n):
        x_back = l + (r - l) * i / n
        x_front = -200 + (W + 400) * i / n
        out.append(line(x_back, b, x_front, H, dark(colour, 0.35), 2))
    for k in range(1, 5):
        y = b + (H - b) * (k / 5) ** 1.7
        out.append(line(0, y, W, y, dark(colour, 0.2), 1.2, ' opacity="0.5"'))
    return ''.join(out)


def room(d, wall, floor, ceiling=None, boards=True):
    l, t, r, b = BACK
    ceiling = ceiling or dark(wall, 0.4)
    out = [rect(0, 0, W, H, dark(wall, 0.5)),
           path('M0 0 L%d %d L%d %d L0 %d Z' % (l, t, l, b, H), d.vertical(dark(wall, 0.2), dark(wall, 0.45)), INK, 2),
           path('M%d 0 L%d %d L%d %d L%d %d Z' % (W, r, t, r, b, W, H), d.vertical(dark(wall, 0.3), dark(wall, 0.55)),
                INK, 2),
           path('M0 0 L%d 0 L%d %d L%d %d Z' % (W, r, t, l, t), d.vertical(dark(ceiling, 0.3), ceiling), INK, 2),
           rect(l, t, r - l, b - t, d.vertical(light(wall, 0.08), dark(wall, 0.15)), INK, 2)]
    # skirting and a picture rail
    out.append(rect(l, b - 24, r - l, 24, dark(wall, 0.45)))
    out.append(line(l, t + 60, r, t + 60, dark(wall, 0.3), 3))
    if boards:
        out.append(_floor_boards(d, floor))
    else:
        out.append(path('M0 %d L%d %d L%d %d L%d %d Z' % (H, l, b, r, b, W, H), d.vertical(dark(floor, 0.3), floor),
                        INK, 2))
    return ''.join(out)


def window(d, x, y, w, h, night=True, sky=None, curtain=RED):
    sky = sky or ('#18223C' if night else '#9CC4DC')
    out = [rect(x - 10, y - 10, w + 20, h + 20, dark(BRASS, 0.5), INK, 3),
           rect(x, y, w, h, d.vertical(sky, light(sky, 0.25) if night else light(sky, 0.4)))]
    if night:
        # the storm: the moon between clouds, rain on the glass
        out.append(moon(x + w * 0.7, y + h * 0.28, min(w, h) * 0.12, sky))
        out += [ellipse(x + w * cx, y + h * cy, w * rx, h * 0.06, '#2A3450', extra=' opacity="0.85"')
                for cx, cy, rx in ((0.25, 0.18, 0.3), (0.85, 0.42, 0.22), (0.45, 0.5, 0.28))]
        out += [line(x + w * ((k * 0.37) % 1), y + h * ((k * 0.53) % 0.8), x + w * ((k * 0.37) % 1) - 6,
                     y + h * ((k * 0.53) % 0.8) + h * 0.12, '#9CB4D8', 1.5, ' opacity="0.55"') for k in range(14)]
        out.append(path('M%g %g Q%g %g %g %g L%g %g L%g %g Z' % (x, y + h * 0.8, x + w * 0.4, y + h * 0.7, x + w,
                                                                   y + h * 0.78, x + w, y + h, x, y + h), '#0E1424'))
    else:
        out.append(ellipse(x + w * 0.3, y + h * 0.3, min(w, h) * 0.1, min(w, h) * 0.1, '#FFF4D0'))
        out.append(rect(x, y + h * 0.72, w, h * 0.28, '#6C94B0'))
    out += [line(x + w / 2, y, x + w / 2, y + h, dark(BRASS, 0.5), 6), line(x, y + h / 2, x + w, y + h / 2,
                                                                         dark(BRASS, 0.5), 6)]
    out.append(path('M%g %g L%g %g Q%g %g %g %g L%g %g Z' % (x - 34, y - 16, x + 22, y - 16, x + 2, y + h / 2, x + 14,
                                                               y + h + 30, x - 40, y + h + 30), d.shaded(curtain), INK, 2.5))
    out.append(path('M%g %g L%g %g Q%g %g %g %g L%g %g Z' % (x + w + 34, y - 16, x + w - 22, y - 16, x + w - 2, y + h / 2,
                                                               x + w - 14, y + h + 30, x + w + 40, y + h + 30),
                    d.shaded(curtain), INK, 2.5))
    # light the window throws on the floor
    out.append(path('M%g 820 L%g 820 L%g 1280 L%g 1280 Z' % (x, x + w, x + w * 1.8 - 200, x * 1.2 - 220),
                    '#DDE6FF' if night else '#FFF1C8', None, 0, ' opacity="0.10"'))
    return ''.join(out)


def lamp_glow(d, x, y, r, colour='#FFD98A', opacity=0.55):
    return ellipse(x, y, r, r, d.glow(colour, opacity))


def side_frames(d, left=True, count=3, colour=FOG):
    """Portraits hung on a side wall, drawn in the wall's perspective."""
    out = []
    for i in range(count):
        t0, t1 = 0.1 + i * 0.3, 0.3 + i * 0.3
        if left:
            x0, x1 = 150 * t0, 150 * t1
        else:
            x0, x1 = W - 150 * t1, W - 150 * t0
        top0, top1 = 380 - 300 * (1 - t0) * 0.7, 380 - 300 * (1 - t1) * 0.7
        if not left:
            top0, top1 = top1, top0
        bot0, bot1 = H - top0 * 1.2 - 300, H - top1 * 1.2 - 300
        out.append(path('M%g %g L%g %g L%g %g L%g %g Z' % (x0, top0, x1, top1, x1, bot1, x0, bot0), colour, BRASS, 8))
        cx, cy = (x0 + x1) / 2, (top0 + top1 + bot0 + bot1) / 4
        out.append(ellipse(cx, cy - 20, abs(x1 - x0) * 0.22, 26, dark(colour, 0.35)))
        out.append(path('M%g %g Q%g %g %g %g' % (cx - abs(x1 - x0) * 0.35, cy + 70, cx, cy + 10, cx + abs(x1 - x0) * 0.35,
                                                  cy + 70), dark(colour, 0.45), None, 0))
    return ''.join(out)


def chandelier(d, cx, y, s=1.0, lit=True):
    out = [line(cx, 0, cx, y, BRASS, 4)]
    if lit:
        out.append(lamp_glow(d, cx, y + 60 * s, 260 * s, '#FFE6A8', 0.45))
    out.append(path('M%g %g Q%g %g %g %g Q%g %g %g %g Z' % (cx - 120 * s, y + 40 * s, cx, y + 150 * s, cx + 120 * s,
                                                            y + 40 * s, cx, y + 70 * s, cx - 120 * s, y + 40 * s),
                    d.shaded(BRASS), INK, 3))
    for k in range(-3, 4):
        x = cx + k * 34 * s
        out.append(line(x, y + 50 * s + abs(k) * -6 * s, x, y + 110 * s - abs(k) * 12 * s, IVORY, 2))
        out.append(ellipse(x, y + 36 * s - abs(k) * 4 * s, 6 * s, 10 * s, '#FFF2C0' if lit else FOG))
    out.append(ellipse(cx, y + 150 * s, 18 * s, 26 * s, light(BRASS, 0.3), INK, 2))
    return ''.join(out)


def sofa(d, x, y, w, colour):
    return (rect(x, y, w, 70, d.shaded(colour), INK, 3, 20) + rect(x - 20, y + 50, w + 40, 80, d.shaded(dark(colour, 0.1)),
                                                                   INK, 3, 18)
            + rect(x - 30, y + 30, 40, 110, dark(colour, 0.2), INK, 3, 14)
            + rect(x + w - 10, y + 30, 40, 110, dark(colour, 0.2), INK, 3, 14)
            + rect(x, y + 130, 14, 30, INK) + rect(x + w - 14, y + 130, 14, 30, INK))


def table(d, x, y, w, colour='#5A3A24', cloth=None):
    out = [path('M%g %g L%g %g L%g %g L%g %g Z' % (x + 30, y, x + w - 30, y, x + w, y + 40, x, y + 40),
                cloth or d.shaded(colour), INK, 3),
           rect(x + 10, y + 40, 16, 120, dark(colour, 0.3), INK, 2), rect(x + w - 26, y + 40, 16, 120, dark(colour, 0.3),
                                                                           INK, 2)]
    return ''.join(out)


def table_lamp(d, x, y):
    return (lamp_glow(d, x, y - 40, 170) + rect(x - 5, y - 40, 10, 40, BRASS, INK, 2)
            + path('M%g %g L%g %g L%g %g L%g %g Z' % (x - 40, y - 40, x + 40, y - 40, x + 24, y - 90, x - 24, y - 90),
                   '#F2DCA8', INK, 2.5))


def shelves(d, x, y, w, h, wood='#4A3020'):
    out = [rect(x, y, w, h, d.shaded(wood), INK, 3)]
    rows = 5
    colours = ['#7A2E2E', '#2F5A6E', '#6E6A3A', '#3A2E4A', '#8A6A3A', '#2E4A3A']
    for r in range(rows):
        yy = y + 14 + r * (h - 20) / rows
        hh = (h - 20) / rows - 12
        out.append(rect(x + 6, yy + hh, w - 12, 8, dark(wood, 0.4)))
        xx, k = x + 10, r * 3
        while xx < x + w - 24:
            bw = 10 + (k * 7) % 12
            out.append(rect(xx, yy + (k % 3) * 4, bw, hh - (k % 3) * 4, colours[k % len(colours)], INK, 1.5))
            xx += bw + 2
            k += 1
    return ''.join(out)


def door(d, x, y, w, h, colour='#5A3A24', open_=False):
    out = [rect(x - 8, y - 8, w + 16, h + 8, dark(colour, 0.4), INK, 3)]
    if open_:
        out.append(rect(x, y, w, h, '#06080E'))
        out.append(path('M%g %g L%g %g L%g %g L%g %g Z' % (x, y, x + w * 0.35, y + 20, x + w * 0.35, y + h - 10, x, y + h),
                        d.shaded(colour), INK, 3))
    else:
        out += [rect(x, y, w, h, d.shaded(colour), INK, 3), rect(x + 14, y + 18, w - 28, h * 0.4, 'none', dark(colour, 0.35), 3),
                rect(x + 14, y + h * 0.5, w - 28, h * 0.42, 'none', dark(colour, 0.35), 3),
                ellipse(x + w - 18, y + h * 0.52, 6, 6, BRASS, INK, 1.5)]
    return ''.join(out)


def clock_face(d, cx, cy, r, back=False, hands=(355, 60)):
    """A dial with hour marks; from behind (the clock room) it glows with the light outside."""
    out = [ellipse(cx, cy, r + 16, r + 16, d.shaded(BRASS), INK, 4),
           ellipse(cx, cy, r, r, d.glow('#FFF1C8', 0.95) if back else IVORY, INK, 3)]
    if back:
        out.insert(0, ellipse(cx, cy, r * 1.6, r * 1.6, d.glow('#CFE0FF', 0.25)))
    for k in range(12):
        import math
        a = math.radians(k * 30)
        x0, y0 = cx + math.sin(a) * r * 0.8, cy - math.cos(a) * r * 0.8
        x1, y1 = cx + math.sin(a) * r * 0.95, cy - math.cos(a) * r * 0.95
        out.append(line(x0, y0, x1, y1, INK, 6 if k % 3 == 0 else 3))
    import math
    for ang, length, wdt in ((hands[0], 0.5, 8), (hands[1], 0.78, 5)):
        a = math.radians(-ang if back else ang)
        out.append(line(cx, cy, cx + math.sin(a) * r * length, cy - math.cos(a) * r * length, INK, wdt))
    out.append(ellipse(cx, cy, 10, 10, INK))
    return ''.join(out)


def gear(cx, cy, r, teeth, colour, stroke=INK):
    import math
    pts = []
    for k in range(teeth * 2):
        a = math.pi * k / teeth
        rr = r if k % 2 == 0 else r * 0.86
        a0, a1 = a - math.pi / teeth * 0.45, a + math.pi / teeth * 0.45
        pts += [(cx + math.cos(a0) * rr, cy + math.sin(a0) * rr), (cx + math.cos(a1) * rr, cy + math.sin(a1) * rr)]
    d = 'M' + ' L'.join('%.1f %.1f' % p for p in pts) + ' Z'
    return (path(d, colour, stroke, 3) + ellipse(cx, cy, r * 0.6, r * 0.6, 'none', dark(colour, 0.35), 6)
            + ellipse(cx, cy, r * 0.16, r * 0.16, dark(colour, 0.4), stroke, 3)
            + ''.join(line(cx, cy, cx + math.cos(math.pi * k / 3) * r * 0.6, cy + math.sin(math.pi * k / 3) * r * 0.6,
                           dark(colour, 0.35), 8) for k in range(6)))


def island(d, y, colour, lit):
    """Gull Island on the horizon: rock, the hotel and its clock tower."""
    out = [path('M120 %g Q220 %g 300 %g L320 %g L420 %g Q500 %g 610 %g Z' % (y, y - 60, y - 70, y - 120, y - 110, y - 60, y),
                colour, None, 0),
           rect(300, y - 190, 26, 100, colour), path('M296 %g L313 %g L330 %g Z' % (y - 190, y - 230, y - 190), colour, None, 0),
           rect(340, y - 150, 120, 60, colour)]
    if lit:
        out += [rect(350 + k * 20, y - 138 + (k % 2) * 20, 8, 10, '#FFD98A') for k in range(5)]
        out.append(ellipse(313, y - 170, 7, 7, '#FFF1C8'))
    return ''.join(out)


def sea_view(d, sky_top, sky_bottom, sea, horizon=620, sun=None, night=False, island_at=None, causeway=False,
             lit=False):
    out = [rect(0, 0, W, horizon, d.vertical(sky_top, sky_bottom))]
    if night:
        out.append(stars(W, horizon - 60, 7, 50))
    if sun:
        x, y, r, c = sun
        out.append(ellipse(x, y, r * 4, r * 4, d.glow(c, 0.5)) + ellipse(x, y, r, r, c))
    if island_at:
        out.append(island(d, horizon, island_at, lit))
    out.append(rect(0, horizon, W, H - horizon, d.vertical(light(sea, 0.15), dark(sea, 0.35))))
    if sun:
        x = sun[0]
        out.append(path('M%g %g L%g %g L%g %g L%g %g Z' % (x - 10, horizon, x + 10, horizon, x + 140, H, x - 140, H),
                        sun[3], None, 0, ' opacity="0.18"'))
    out.append(waves(horizon + 10, H, W, light(sea, 0.45)))
    if causeway:
        out.append(path('M330 %g L390 %g L560 %d L160 %d Z' % (horizon, horizon, H, H), d.vertical('#6E6656', '#4A4438'),
                        INK, 2))
        for k in range(1, 12):
            t = (k / 12) ** 2
            y = horizon + (H - horizon) * t
            out.append(line(330 - 170 * t, y, 390 + 170 * t, y, '#3A352C', 1 + 2 * t))
        for k in range(6):
            t = (k / 6) ** 1.6
            y = horizon + (H - horizon) * t
            for side in (-1, 1):
                x = 360 + side * (40 + 240 * t)
                out.append(rect(x - 3 - 6 * t, y - 10 - 60 * t, 6 + 12 * t, 10 + 60 * t, '#3A2E22', INK, 1.5))
        out.append(path('M160 %d Q260 1180 300 1090 Q330 1200 420 1110' % H, 'none', light(sea, 0.5), 3, ' opacity="0.6"'))
    return ''.join(out)


def hotel_facade(d):
    out = [rect(0, 0, W, H, d.vertical('#0C1124', '#2A3356')), stars(W, 500, 3, 60), moon(560, 170, 46, '#121A32')]
    out.append(path('M0 1280 L0 700 L60 660 L60 560 L250 560 L250 420 L300 420 L300 280 L360 200 L420 280 L420 420 '
                    'L470 420 L470 560 L660 560 L660 660 L720 700 L720 1280 Z', d.vertical('#2A3148', '#151A2A'), INK, 3))
    out.append(clock_face(d, 360, 340, 44))
    for row in range(4):
        for col in range(10):
            x = 30 + col * 68
            y = 620 + row * 110
            if 250 < x < 440 and row < 1:
                continue
            lit = (row * 7 + col * 3) % 5 != 0
            out.append(rect(x, y, 36, 60, '#FFD98A' if lit else '#0E1220', INK, 2, 4))
            if lit:
                out.append(ellipse(x + 18, y + 30, 40, 40, d.glow('#FFD98A', 0.25)))
    out.append(path('M280 1280 L300 1070 L420 1070 L440 1280 Z', '#0E0C10', INK, 3))
    out.append(path('M300 1070 Q360 1000 420 1070', '#FFD98A', INK, 3))
    out += [rect(200 - k * 30, 1180 + k * 30, 320 + k * 60, 30, '#4A4654', INK, 2) for k in range(3)]
    out.append(lamp_glow(d, 250, 1060, 80) + lamp_glow(d, 470, 1060, 80))
    return ''.join(out)


def cave(d, deep=False):
    out = [rect(0, 0, W, H, '#0A1014')]
    if not deep:
        out.append(path('M180 900 Q200 420 360 360 Q520 420 540 900 Z', d.vertical('#3E6A86', '#9CC2D0')))
        out.append(waves(760, 900, W, '#DCEFF4', 3, 4))
    out.append(path('M0 0 H720 V1280 H0 Z M180 900 Q200 420 360 360 Q520 420 540 900 Z', d.vertical('#1A262C', '#0C1216'),
                    None, 0, ' fill-rule="evenodd"'))
    # stalactites hang from the rim of the cave mouth; strata in the rock catch a little light
    for x, top, length in () if deep else ((262, 470, 90), (300, 404, 70), (338, 372, 110), (384, 374, 64),
                                           (424, 400, 96), (460, 452, 58)):
        out.append(path('M%g %g Q%g %g %g %g Q%g %g %g %g Z' % (x - 16, top - 30, x - 4, top + length * 0.5, x,
                                                               top + length, x + 4, top + length * 0.5, x + 16,
                                                               top - 30), '#141C20', None, 0))
    for k in range(7):
        y = 120 + k * 110
        out.append(path('M0 %d Q120 %d 200 %d' % (y, y - 30, y + 20), 'none', '#2A3A42', 3, ' opacity="0.7"'))
        out.append(path('M720 %d Q600 %d 520 %d' % (y + 40, y + 10, y + 60), 'none', '#2A3A42', 3, ' opacity="0.7"'))
    out.append(rect(0, 900, W, 380, d.vertical('#1E4A50', '#0C1E22')))
    out.append(waves(910, H, W, '#6AA8A8', 6, 5))
    out.append(path('M0 1000 Q120 960 200 1020 L260 1280 L0 1280 Z', '#1A2024', INK, 2))
    out.append(path('M720 980 Q600 940 540 1010 L480 1280 L720 1280 Z', '#161C20', INK, 2))
    if deep:
        out.append(rect(250, 420, 220, 420, '#2E2A26', INK, 4, 6))
        out += [ellipse(270 + (k % 4) * 60, 450 + (k // 4) * 120, 6, 6, '#6A5A44') for k in range(16)]
        out.append(rect(320, 600, 80, 30, BRASS, INK, 2, 3))
        out.append(rect(440, 620, 14, 60, '#5A4A3A', INK, 2))
        out.append(lamp_glow(d, 180, 660, 260, '#FF8A4A', 0.35))
    return ''.join(out)


def shaft(d):
    out = [rect(0, 0, W, H, '#080C0E'),
           path('M200 0 L520 0 L460 1280 L260 1280 Z', d.vertical('#3A4A48', '#141C1C'), INK, 3)]
    for k in range(18):
        y = k * 74
        out.append(line(200 + k * 3.4, y, 520 - k * 3.4, y, '#101616', 2))
        for j in range(4):
            out.append(line(220 + j * 80 + (k % 2) * 40, y, 220 + j * 80 + (k % 2) * 40, y + 74, '#101616', 2))
    out.append(ellipse(360, 0, 200, 160, d.glow('#CFE0FF', 0.5)))
    for k in range(16):
        y = 120 + k * 70
        out.append(line(330, y, 390, y, '#6A5A4A', 6))
    out += [line(330, 80, 330, 1240, '#4A3E34', 8), line(390, 80, 390, 1240, '#4A3E34', 8)]
    out.append(rect(260, 1150, 200, 130, d.vertical('#2A5A5A', '#0A1A1A')))
    out.append(waves(1160, H, W, '#6AA8A8', 3, 3))
    return ''.join(out)


def stairs(d):
    out = [room(d, '#3A3448', '#4A4050', boards=False)]
    out.append(window(d, 300, 340, 120, 220, True))
    for k in range(12):
        t = k / 12
        y = 1280 - k * 70
        w = 560 - k * 28
        out.append(path('M%g %g L%g %g L%g %g L%g %g Z' % (360 - w / 2, y, 360 + w / 2, y, 360 + w / 2 - 14, y - 70,
                                                           360 - w / 2 + 14, y - 70), mix('#6A5A50', '#2A2430', t), INK, 2))
        out.append(rect(360 - w / 2 + 14, y - 70, w - 28, 14, mix('#8A7A6A', '#3A3440', t)))
    out.append(path('M40 1280 L260 440 M680 1280 L460 440', 'none', BRASS, 10))
    out += [line(40 + k * 22, 1280 - k * 84, 40 + k * 22, 1180 - k * 84, BRASS, 4) for k in range(10)]
    out += [line(680 - k * 22, 1280 - k * 84, 680 - k * 22, 1180 - k * 84, BRASS, 4) for k in range(10)]
    out.append(lamp_glow(d, 130, 500, 140) + lamp_glow(d, 590, 500, 140))
    return ''.join(out)


def garden(d):
    out = [rect(0, 0, W, 560, d.vertical('#8CB8D8', '#DCEBF0')), ellipse(560, 150, 50, 50, '#FFF4D0'),
           ellipse(560, 150, 160, 160, d.glow('#FFF4D0', 0.5))]
    out.append(rect(0, 480, W, 100, '#5E8A9A'))
    out.append(path('M0 560 Q360 500 720 560 L720 1280 L0 1280 Z', d.vertical('#6E9A5A', '#3E6A3A'), INK, 2))
    out.append(path('M300 560 L420 560 L620 1280 L100 1280 Z', d.vertical('#C9B690', '#9A8660'), INK, 2))
    for x, y, r in ((80, 700, 110), (640, 680, 100), (40, 1000, 150), (690, 980, 140), (200, 600, 70), (520, 600, 70)):
        out.append(ellipse(x, y, r, r * 0.9, d.shaded('#2E5A34', 0.3), INK, 3))
        for k in range(5):
            out.append(ellipse(x + ((k * 37) % 80) - 40, y + ((k * 53) % 70) - 40, r * 0.12, r * 0.12, '#C8384A', INK, 1.5))
    out.append(path('M470 560 L470 380 L620 380 L620 560 Z M470 380 L545 300 L620 380', 'none', '#E6EEF0', 5))
    out.append(rect(470, 380, 150, 180, '#BFE0E8', None, 0, 0, ' opacity="0.5"'))
    return ''.join(out)


def terrace(d):
    out = [sea_view(d, '#5C6EA8', '#F2B48A', '#5A78A0', 700, (360, 640, 50, '#FFD49A'), island_at=None)]
    out.append(path('M0 640 Q120 620 200 650 L0 660 Z', '#3A3E5A') + ''.join(
        ellipse(40 + k * 34, 648, 3, 3, '#9ACCFF') for k in range(5)))
    out.append(rect(0, 940, W, 40, '#D8CCB6', INK, 3))
    out += [path('M%d 980 q-14 60 0 120 h24 q14 -60 0 -120 Z' % (30 + k * 70), '#CFC2AA', INK, 2) for k in range(10)]
    out.append(rect(0, 1100, W, 180, d.vertical('#B8A88E', '#8A7A62'), INK, 3))
    return ''.join(out)


def corridor(d, portraits=False, wall='#2C3040', lit=True):
    out = [room(d, wall, '#3A2A2A')]
    l, t, r, b = BACK
    out.append(path('M300 1280 L340 820 L380 820 L420 1280 Z', '#6A2A2E', None, 0, ' opacity="0.8"'))
    if portraits:
        out.append(side_frames(d, True) + side_frames(d, False))
        out.append(window(d, 290, 380, 140, 260, True, curtain='#3A2E4A'))
        out.append(path('M290 820 L430 820 L520 1280 L200 1280 Z', '#DDE6FF', None, 0, ' opacity="0.12"'))
    else:
        out.append(door(d, 320, 560, 80, 260, '#3A2A24'))
        for k in range(3):
            s = 1 - k * 0.3
            out.append(path('M%g %g L%g %g L%g %g L%g %g Z' % (20 + k * 45, 500 + k * 40, 70 + k * 40, 520 + k * 36,
                                                               70 + k * 40, 1040 - k * 80, 20 + k * 45, 1100 - k * 90),
                            '#3A2A24', INK, 2))
            out.append(path('M%g %g L%g %g L%g %g L%g %g Z' % (700 - k * 45, 500 + k * 40, 650 - k * 40, 520 + k * 36,
                                                               650 - k * 40, 1040 - k * 80, 700 - k * 45, 1100 - k * 90),
                            '#3A2A24', INK, 2))
            if lit:
                out.append(lamp_glow(d, 110 + k * 40, 420 + k * 40, 60 * s, '#FFB860', 0.5))
    out.append(rect(0, 0, W, H, '#05070C', None, 0, 0, ' opacity="0.35"'))
    return ''.join(out)


def interior(name, d, bare=False):
    """Rooms of the hotel and the island; bare leaves the ballroom's chandelier out."""
    if name == 'LOBBY_HALL':
        out = [room(d, '#6A5440', '#7A5A3A', '#4A3A2A'), chandelier(d, 360, 150, 1.1)]
        out.append(door(d, 290, 520, 140, 300, '#4A3020'))
        out.append(path('M300 520 Q360 460 420 520', 'none', BRASS, 6))
        out.append(shelves(d, 160, 440, 110, 260, '#4A3020') + rect(450, 440, 110, 260, d.shaded('#4A3020'), INK, 3))
        out += [ellipse(470 + (k % 4) * 24, 470 + (k // 4) * 40, 5, 5, BRASS) for k in range(20)]
        out.append(path('M80 1000 L640 1000 L680 1120 L40 1120 Z', d.shaded('#5A3A24'), INK, 3))
        out.append(rect(40, 1120, 640, 160, d.shaded('#4A3020'), INK, 3))
        out.append(ellipse(520, 990, 18, 10, BRASS, INK, 2) + path('M506 990 Q520 960 534 990', BRASS, INK, 2))
        out.append(table_lamp(d, 160, 1000))
        return ''.join(out)
    if name == 'BALLROOM':
        out = [room(d, '#4A3A5C', '#C9A45C', '#2A2038', boards=False)]
        out += [window(d, 190 + k * 130, 380, 80, 280, True, curtain='#5A1E3A') for k in range(3)]
        for k in range(9):
            for j in range(6):
                if (k + j) % 2 == 0:
                    t = j / 6
                    out.append(ellipse(40 + k * 80, 860 + 420 * t * t, 40 + 30 * t, 8 + 14 * t, '#E6D4A0', None, 0,
                                       ' opacity="0.35"'))
        if not bare:
            out.append(chandelier(d, 360, 120, 1.5))
        out.append(table(d, 30, 1040, 200, cloth='#F3EBDD') + table(d, 490, 1040, 200, cloth='#F3EBDD'))
        out += [path('M%d 1030 l-8 -40 h16 Z' % x, '#E6F0F4', INK, 1.5) for x in (80, 130, 170, 540, 600, 640)]
        return ''.join(out)
    if name == 'CLOCK_ROOM':
        out = [room(d, '#3A3326', '#5A4A30', '#2A241A'), clock_face(d, 360, 520, 190, back=True)]
        out.append(gear(110, 900, 150, 14, '#8A7040') + gear(620, 860, 120, 12, '#7A6236')
                   + gear(520, 1150, 160, 16, '#6A5430'))
        out.append(rect(240, 960, 240, 140, d.shaded('#4A3E2A'), INK, 3))
        out.append(path('M180 1280 Q260 1210 340 1250 Q420 1200 540 1280 Z', '#0A0C10', None, 0, ' opacity="0.4"'))
        return ''.join(out)
    if name == 'CLOCK_GEARS':
        out = [rect(0, 0, W, H, d.vertical('#2E2A20', '#14120C'))]
        out.append(ellipse(360, 300, 420, 420, d.glow('#FFD98A', 0.3)))
        for x, y, r, n, c in ((120, 260, 230, 18, '#8A7040'), (560, 420, 180, 14, '#A08448'),
                              (300, 760, 260, 20, '#7A6236'), (650, 1050, 200, 16, '#8A7040'),
                              (60, 1140, 160, 12, '#6A5430')):
            out.append(gear(x, y, r, n, c))
        out.append(path('M0 600 L720 540', 'none', '#3A3022', 24) + path('M0 980 L720 900', 'none', '#3A3022', 18))
        return ''.join(out)
    if name == 'LOUNGE':
        out = [room(d, '#4A3B33', '#6A4A34', '#2A201A'), window(d, 200, 360, 120, 260, True),
               shelves(d, 380, 360, 170, 440)]
        out.append(path('M200 700 L320 700 L330 820 L190 820 Z', '#2A1E18', INK, 2))
        out.append(ellipse(260, 800, 50, 20, '#FF9A40', extra=' opacity="0.8"') + lamp_glow(d, 260, 780, 220, '#FF9A40', 0.5))
        out.append(sofa(d, 60, 960, 300, '#6E2A2E') + table(d, 420, 1040, 220, '#4A2E1E'))
        out.append(table_lamp(d, 600, 1040))
        out.append(path('M470 1030 l20 -40 l20 40 Z', '#BFE0E8', INK, 1.5))
        return ''.join(out)
    if name == 'BOATHOUSE':
        out = [room(d, '#46505C', '#5A4A35', '#2A3038')]
        out.append(rect(150, 300, 420, 420, d.vertical('#203A54', '#6A8AA0')) + waves(640, 720, W, '#9CC2D0', 3, 3))
        out.append(path('M150 720 L570 720 L700 1280 L20 1280 Z', d.vertical('#2A4A5A', '#16303A'), INK, 2))
        out.append(waves(740, H, W, '#6A9AAA', 6, 5))
        out.append(path('M0 720 L150 720 L20 1280 L0 1280 Z M720 720 L570 720 L700 1280 L720 1280 Z', '#5A4A35', INK, 2))
        out.append(path('M250 980 Q360 1080 470 980 L440 930 L280 930 Z', d.shaded('#8A4A2A'), INK, 3))
        out.append(line(360, 930, 360, 640, '#4A3020', 6))
        out += [path('M%d 420 q30 40 0 80 q-30 40 0 80' % x, 'none', '#C9B690', 4) for x in (40, 90)]
        out.append(lamp_glow(d, 620, 460, 140) + rect(605, 440, 30, 44, '#FFD98A', INK, 2, 4))
        return ''.join(out)
    if name == 'HYEONJU_ROOM':
        out = [room(d, '#5A4450', '#6A4A40', '#3A2A34'), window(d, 380, 360, 150, 260, True, curtain='#7A5A8A')]
        out.append(path('M40 860 L330 860 L360 1000 L10 1000 Z', '#F3EBDD', INK, 3) + rect(10, 1000, 350, 120,
                                                                                           d.shaded('#6A3A5A'), INK, 3))
        out.append(rect(30, 760, 300, 110, d.shaded('#4A2E24'), INK, 3, 10))
        out.append(table(d, 420, 900, 260, '#4A2E1E'))
        out.append(rect(480, 840, 110, 60, '#2A2A30', INK, 2, 6) + rect(494, 810, 82, 36, '#F3EBDD', INK, 1.5))
        out += [path('M%d %d l26 -6 l4 18 l-26 6 Z' % (450 + k * 40, 1130 + (k % 2) * 30), '#F3EBDD', INK, 1.5)
                for k in range(5)]
        out.append(table_lamp(d, 640, 900))
        return ''.join(out)
    if name == 'KITCHEN':
        out = [room(d, '#8A7A5A', '#7A6A50', '#4A3E2A'), window(d, 300, 360, 120, 180, False)]
        out.append(rect(150, 620, 420, 200, d.shaded('#6A4A30'), INK, 3))
        out += [rect(170 + k * 100, 640, 80, 160, 'none', '#4A3020', 3) for k in range(4)]
        out.append(rect(150, 600, 420, 24, '#C9C2B0', INK, 2))
        out += [ellipse(180 + k * 70, 400, 26, 26, '#8A8A90', INK, 2) + line(180 + k * 70, 374, 180 + k * 70, 330, INK, 3)
                for k in (0, 5)]
        out.append(table(d, 150, 1000, 420, '#8A6A44'))
        out.append(path('M240 990 q20 -40 60 0 Z', '#C8384A', INK, 2) + ellipse(450, 985, 40, 12, '#E6E0D4', INK, 2))
        return ''.join(out)
    if name == 'BILLIARD_ROOM':
        out = [room(d, '#24402E', '#4A3020', '#14241A'), shelves(d, 170, 420, 120, 360),
               rect(430, 420, 120, 360, d.shaded('#4A3020'), INK, 3)]
        out += [line(450 + k * 20, 440, 455 + k * 20, 760, '#C9A45C', 5) for k in range(4)]
        out.append(lamp_glow(d, 360, 880, 320, '#FFE6A8', 0.45))
        out.append(path('M170 880 L550 880 L660 1120 L60 1120 Z', '#1E5A36', '#4A2A18', 18))
        out += [ellipse(x, y, 11, 11, c, INK, 1.5) for x, y, c in ((300, 960, '#F3EBDD'), (420, 1000, '#C8384A'),
                                                                       (440, 1030, '#E6C040'), (460, 1000, '#2A4A8A'))]
        out.append(line(120, 1230, 330, 965, '#C9A45C', 6))
        out.append(path('M330 600 L390 600 L360 560 Z', BRASS, INK, 2) + line(360, 0, 360, 560, BRASS, 3))
        return ''.join(out)
    if name == 'OFFICE':
        out = [room(d, '#4A4A52', '#5A4A3A', '#2A2A30'), window(d, 290, 340, 140, 220, False, curtain='#3A4A5A')]
        out.append(shelves(d, 160, 360, 100, 440) + shelves(d, 460, 360, 100, 440))
        out.append(path('M120 960 L600 960 L660 1060 L60 1060 Z', d.shaded('#5A3A24'), INK, 3)
                   + rect(60, 1060, 600, 220, d.shaded('#4A3020'), INK, 3))
        out.append(table_lamp(d, 540, 960))
        out.append(path('M240 950 l80 -6 l4 20 l-80 6 Z', '#F3EBDD', INK, 1.5))
        out.append(path('M380 956 l40 -30 l6 6 l-40 30 Z', '#2A2A30', INK, 1.5))
        return ''.join(out)
    if name == 'ARCHIVE':
        out = [room(d, '#3E3428', '#4A3A28', '#2A2018')]
        out += [shelves(d, 160 + k * 140, 340, 120, 470, '#3A2A1A') for k in range(3)]
        out.append(side_frames(d, True, 2, '#6A5A44'))
        out.append(lamp_glow(d, 520, 980, 260))
        out.append(table(d, 300, 1000, 380, '#4A3020'))
        out += [rect(360 + k * 70, 970 - k * 6, 60, 30 + k * 6, '#C9B690', INK, 2) for k in range(3)]
        return ''.join(out)
    raise KeyError(name)


SCENES = {
    'CAUSEWAY_DUSK': lambda d: sea_view(d, '#3B3F66', '#E89A6B', '#3A4A6A', 600, (520, 560, 40, '#FFB46A'),
                                        island_at='#1A1C2C', causeway=True, lit=True),
    'CAUSEWAY_MORNING': lambda d: sea_view(d, '#8FB3C9', '#F0E2C4', '#5A8AA8', 600, (160, 420, 36, '#FFF4D0'),
                                           island_at='#5A6A7A', causeway=True),
    'HOTEL_FACADE': hotel_facade, 'SEA_CAVE': lambda d: cave(d), 'TIDE_SHAFT': shaft, 'CLOCK_STAIRS': stairs,
    'GARDEN': garden, 'TERRACE_DAWN': terrace, 'GALLERY': lambda d: corridor(d, True, '#3A2E3E'),
    'CORRIDOR_DARK': lambda d: corridor(d, False, '#1C1F2A'),
}
OVERLAYS = {'BLACK': '#000000', 'WHITE': '#FFFFFF', 'RECALL': '#D9C9A0', 'Highlighting': '#FFF3C4'}
PLACES = sorted(set(SCENES) | {'LOBBY_HALL', 'BALLROOM', 'CLOCK_ROOM', 'CLOCK_GEARS', 'LOUNGE', 'BOATHOUSE',
                               'HYEONJU_ROOM', 'KITCHEN', 'BILLIARD_ROOM', 'OFFICE', 'ARCHIVE'})


def background(name):
    draw = SCENES.get(name) or (lambda d: interior(name, d))
    return picture(W, H, draw)


def overlay(name):
    return picture(W, H, lambda d: rect(0, 0, W, H, OVERLAYS[name]))
