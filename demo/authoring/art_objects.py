"""Objects of the story (evidence, the image choices, shop goods), each drawn in a
300 x 300 frame centred on (150, 150) so any picture can place and scale it.
Writing on paper is drawn as ink strokes, never as letters."""
import math

from art_kit import INK, NAVY, TEAL, BRASS, IVORY, SEA, RED, FOG, dark, light, mix, path, rect, ellipse, line, group

SILVER, PAPER, OLDPAPER, WOOD, IRON = '#C8CCD4', '#F3EBDD', '#E2D2AE', '#6A4A30', '#4A4E56'


def scribble(x, y, w, rows, gap=16, colour='#3A3A5A', seed=1, width=2.2):
    """Handwriting as wavy strokes."""
    out = []
    s = seed
    for r in range(rows):
        s = (s * 7 + 3) % 11
        length = w * (0.6 + 0.04 * s) if r < rows - 1 else w * 0.45
        d = 'M%g %g' % (x, y + r * gap)
        xx = x
        k = 0
        while xx < x + length:
            k += 1
            d += ' q4 %g 8 0' % (-5 if (k + s) % 3 else 4)
            xx += 8
        out.append('<path d="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round"/>' % (d, colour, width))
    return ''.join(out)


def key(d, cx=150, cy=150, s=1.0, colour=BRASS, angle=-30):
    return group([ellipse(0, -70, 34, 34, d.shaded(colour), INK, 4), ellipse(0, -70, 14, 14, '#00000000', INK, 4),
                  rect(-9, -38, 18, 130, d.shaded(colour), INK, 4),
                  path('M9 50 h22 v14 h-10 v10 h12 v14 h-24 Z', d.shaded(colour), INK, 4)],
                 'translate(%g %g) rotate(%g) scale(%g)' % (cx, cy, angle, s))


def watch(d, cx=150, cy=150, s=1.0, back=False):
    out = [path('M-14 -108 h28 v24 h-28 Z', d.shaded(SILVER), INK, 3), ellipse(0, -114, 14, 10, 'none', SILVER, 5),
           ellipse(0, 0, 92, 92, d.shaded(SILVER), INK, 4), ellipse(0, 0, 76, 76, IVORY if not back else SILVER, INK, 3)]
    if back:
        out.append(scribble(-50, -20, 100, 3, 20, '#6A6E78', 5, 2.5))
        out.append(ellipse(0, 0, 64, 64, 'none', '#9A9EA8', 2))
    else:
        for k in range(12):
            a = math.radians(k * 30)
            out.append(line(math.sin(a) * 60, -math.cos(a) * 60, math.sin(a) * 70, -math.cos(a) * 70, INK, 4 if k % 3 == 0
                            else 2))
        # stopped at eight minutes to twelve
        out += [line(0, 0, math.sin(math.radians(356)) * 40, -math.cos(math.radians(356)) * 40, INK, 6),
                line(0, 0, math.sin(math.radians(312)) * 60, -math.cos(math.radians(312)) * 60, INK, 4),
                ellipse(0, 0, 6, 6, INK), path('M20 30 L58 10', 'none', '#FFFFFF', 3, ' opacity="0.7"')]
        out.append(path('M-30 -60 L10 -20 L-10 10 L30 50', 'none', '#6A6E78', 1.5))
    out.append(path('M-4 92 q-40 40 -90 50 M4 92 q40 40 90 50', 'none', '#7A3A5A', 6))
    return group(out, 'translate(%g %g) scale(%g)' % (cx, cy, s))


def letter(d, cx=150, cy=150, s=1.0, angle=0, paper=PAPER, rows=7, seed=1):
    return group([rect(-80, -105, 160, 210, paper, INK, 3, 4), scribble(-62, -80, 124, rows, 22, '#3A3A5A', seed)],
                 'translate(%g %g) rotate(%g) scale(%g)' % (cx, cy, angle, s))


def envelope(d, cx=150, cy=150, s=1.0, angle=0, colour='#E8DCC4'):
    return group([rect(-100, -62, 200, 124, d.shaded(colour, 0.15), INK, 3, 4),
                  path('M-100 -62 L0 10 L100 -62', 'none', INK, 3), ellipse(0, 10, 16, 16, RED, INK, 2)],
                 'translate(%g %g) rotate(%g) scale(%g)' % (cx, cy, angle, s))


def footprints(d, cx=150, cy=150, s=1.0, count=6):
    out = []
    for k in range(count):
        x = -60 + (k % 2) * 50 + k * 8
        y = 110 - k * 48
        out.append(group([ellipse(0, 0, 14, 24, '#2A4A5A', extra=' opacity="0.75"'),
                          ellipse(0, 30, 11, 12, '#2A4A5A', extra=' opacity="0.75"')],
                         'translate(%g %g) rotate(12)' % (x, y)))
    return group(out, 'translate(%g %g) scale(%g)' % (cx, cy, s))


def hammer(d, cx=150, cy=150, s=1.0):
    return group([rect(-12, -40, 24, 170, d.shaded(WOOD), INK, 3, 6), rect(-70, -90, 140, 54, d.shaded(IRON), INK, 4, 6),
                  path('M70 -90 q24 26 0 54', d.shaded(IRON), INK, 4)], 'translate(%g %g) rotate(-25) scale(%g)' % (cx, cy, s))


def tidewheel(d, cx=150, cy=150, s=1.0):
    out = [ellipse(0, 0, 110, 110, d.shaded(dark(BRASS, 0.2)), INK, 4), ellipse(0, 0, 80, 80, NAVY, INK, 3)]
    for k in range(8):
        a = math.radians(k * 45)
        out.append(line(math.cos(a) * 80, math.sin(a) * 80, math.cos(a) * 110, math.sin(a) * 110, INK, 3))
    out.append(path('M-70 10 q17 -24 35 0 t35 0 t35 0 t35 0', 'none', '#8ECAD8', 5))
    out.append(path('M0 0 L0 -70', 'none', BRASS, 6) + ellipse(0, 0, 10, 10, BRASS, INK, 2))
    out.append(path('M-40 40 a46 46 0 0 0 80 0', 'none', light(BRASS, 0.2), 4))
    return group(out, 'translate(%g %g) scale(%g)' % (cx, cy, s))


def iron_door(d, cx=150, cy=150, s=1.0):
    out = [rect(-90, -130, 180, 260, d.shaded(IRON), INK, 4, 8)]
    out += [ellipse(-74 + (k % 6) * 30, -114 + (k // 6) * 76, 5, 5, dark(IRON, 0.4)) for k in range(24)]
    out.append(rect(-46, -40, 92, 34, d.shaded(BRASS), INK, 3, 3))
    out.append(line(-34, -23, 34, -23, dark(BRASS, 0.45), 3))
    out.append(rect(84, -80, 14, 40, dark(IRON, 0.3), INK, 2) + rect(84, 40, 14, 40, dark(IRON, 0.3), INK, 2))
    out.append(ellipse(-60, 10, 12, 12, 'none', dark(IRON, 0.5), 4))
    return group(out, 'translate(%g %g) scale(%g)' % (cx, cy, s))


def cufflink(d, cx=150, cy=150, s=1.0):
    return group([rect(-16, 0, 32, 60, d.shaded(BRASS), INK, 3, 6), ellipse(0, 0, 62, 62, d.shaded(BRASS), INK, 4),
                  ellipse(0, 0, 44, 44, dark(BRASS, 0.15), INK, 2),
                  path('M-16 -22 V22 M16 -22 V22 M-16 0 H16', 'none', dark(BRASS, 0.55), 7),
                  path('M-30 -30 q10 -12 26 -14', 'none', '#FFFFFF', 4, ' opacity="0.6"')],
                 'translate(%g %g) scale(%g)' % (cx, cy, s))


def ledger(d, cx=150, cy=150, s=1.0):
    out = [rect(-120, -90, 240, 180, d.shaded('#5A2A2A'), INK, 4, 6),
           path('M-110 -80 L0 -72 L110 -80 L110 80 L0 88 L-110 80 Z', PAPER, INK, 3), line(0, -72, 0, 88, INK, 3)]
    for k in range(8):
        y = -56 + k * 17
        out += [line(-100, y, -10, y + 1, '#9AB0C8', 1.5), line(10, y + 1, 100, y, '#9AB0C8', 1.5)]
    out.append(scribble(-96, -52, 80, 7, 17, '#3A3A5A', 2, 1.8))
    out.append(scribble(16, -52, 80, 4, 17, '#3A3A5A', 4, 1.8))
    out.append(path('M18 26 L96 40', 'none', RED, 4))
    return group(out, 'translate(%g %g) scale(%g)' % (cx, cy, s))


def shoes(d, cx=150, cy=150, s=1.0):
    one = [path('M-70 20 Q-70 -20 -30 -24 L10 -30 Q30 -10 70 0 Q90 10 84 30 L-70 30 Z', d.shaded('#1A1A20'), INK, 4),
           rect(-72, 28, 158, 10, '#2A1E18', INK, 2), path('M-10 -20 l20 8 M-2 -26 l20 8', 'none', '#5A5A60', 2)]
    salt = ''.join(ellipse(-50 + (k * 37) % 120, 20 + (k % 3) * 5, 6, 3, '#F4F6F8', extra=' opacity="0.9"')
                   for k in range(9))
    return group([group(one + [salt], 'translate(-20 -40)'), group(one + [salt], 'translate(20 50)')],
                 'translate(%g %g) scale(%g)' % (cx, cy, s))


def tide_table(d, cx=150, cy=150, s=1.0):
    out = [rect(-120, -100, 240, 200, OLDPAPER, INK, 3, 4)]
    out += [line(-100, -80 + k * 32, 100, -80 + k * 32, '#B8A27A', 1.5) for k in range(6)]
    out += [line(-100 + k * 40, -80, -100 + k * 40, 80, '#B8A27A', 1.5) for k in range(6)]
    out.append(path('M-100 40 C-70 -70 -30 -70 0 40 S70 150 100 -40', 'none', NAVY, 4))
    out.append(ellipse(-16, 2, 10, 10, 'none', RED, 4))
    return group(out, 'translate(%g %g) scale(%g)' % (cx, cy, s))


def portrait(d, cx=150, cy=150, s=1.0, crooked=6):
    """Old Master Hyeon, the housekeeper and the little girl with a watch on a ribbon."""
    out = [rect(-110, -140, 220, 280, d.shaded(BRASS), INK, 4, 4), rect(-92, -122, 184, 244, d.vertical('#5A4A3A', '#2A2018'))]
    # the master
    out += [path('M-86 122 Q-80 10 -44 0 Q-10 10 -4 122 Z', '#1A1A22', INK, 2), ellipse(-44, -30, 22, 26, '#D8B89A', INK, 2),
            path('M-66 -40 Q-44 -70 -22 -40', '#6A6A70', None, 0), path('M-54 -16 q10 -6 20 0', 'none', '#6A6A70', 4)]
    # the housekeeper in her apron
    out += [path('M4 122 Q10 20 40 10 Q70 20 78 122 Z', '#3A3A4A', INK, 2), path('M22 40 L58 40 L64 122 L16 122 Z',
                                                                                   PAPER, INK, 2),
            ellipse(40, -20, 20, 24, '#E8C8AA', INK, 2), path('M20 -24 Q40 -60 60 -24 Q56 -44 40 -44 Q24 -44 20 -24 Z',
                                                                '#2A1E1A', None, 0)]
    # the girl
    out += [path('M-4 122 Q-2 70 12 64 Q26 70 28 122 Z', '#7A3A5A', INK, 2), ellipse(12, 50, 12, 14, '#F0D4BC', INK, 2),
            path('M0 46 Q12 30 24 46', '#141418', None, 0), ellipse(12, 86, 5, 5, SILVER, INK, 1.5)]
    return group(out, 'translate(%g %g) rotate(%g) scale(%g)' % (cx, cy, crooked, s))


def box(d, cx=150, cy=150, s=1.0, open_=True):
    out = [path('M-110 -10 L110 -10 L110 90 L-110 90 Z', d.shaded('#5A4A3A'), INK, 4)]
    out += [ellipse(-90 + k * 30, 70 - (k % 2) * 50, 8, 5, '#8A5A2A', extra=' opacity="0.7"') for k in range(7)]
    if open_:
        out.insert(0, path('M-110 -10 L-90 -110 L130 -110 L110 -10 Z', d.shaded(dark('#5A4A3A', 0.2)), INK, 4))
        out.append(path('M-80 -10 L-60 -50 L80 -50 L90 -10 Z', '#C9B690', INK, 3))
        out.append(rect(-20, -44, 50, 18, RED, INK, 2, 3))
    else:
        out.append(path('M-116 -10 L116 -10 L110 -40 L-110 -40 Z', d.shaded(dark('#5A4A3A', 0.2)), INK, 4))
    out.append(rect(-14, -4, 28, 30, d.shaded(IRON), INK, 3, 4))
    return group(out, 'translate(%g %g) scale(%g)' % (cx, cy, s))


def will(d, cx=150, cy=150, s=1.0):
    return group([path('M-120 -90 L120 -90 L110 110 L-110 110 Z', '#6A6A4A', INK, 3, ' opacity="0.9"'),
                  rect(-96, -120, 192, 230, OLDPAPER, INK, 3, 3), scribble(-76, -90, 152, 8, 20, '#2A2A3A', 3),
                  path('M-40 96 q30 -20 60 0 t50 -6', 'none', '#2A2A5A', 3), ellipse(64, 60, 22, 22, RED, INK, 2),
                  path('M54 80 l-6 24 l10 -8 l10 8 l-4 -24', RED, INK, 1.5)],
                 'translate(%g %g) scale(%g)' % (cx, cy, s))


def report(d, cx=150, cy=150, s=1.0):
    return group([rect(-110, -130, 220, 260, d.shaded('#C9B07A', 0.2), INK, 3, 4),
                  rect(-90, -150, 80, 30, '#C9B07A', INK, 3, 6), rect(-86, -100, 172, 210, PAPER, INK, 2, 2),
                  scribble(-70, -76, 140, 6, 22, '#3A3A5A', 6), rect(-70, 60, 60, 30, 'none', RED, 4, 4, ' opacity="0.7"'),
                  path('M0 80 q20 -14 40 0 t40 -4', 'none', '#2A2A5A', 3)],
                 'translate(%g %g) rotate(-4) scale(%g)' % (cx, cy, s))


def stationery(d, cx=150, cy=150, s=1.0):
    return group([letter(d, -30, 10, 1, -8, PAPER, 6, 2), letter(d, 30, -10, 1, 6, '#F6F0E6', 0),
                  path('M-30 100 L130 -40 L140 -30 L-20 110 Z', '#1E2A44', INK, 3), path('M-30 100 l-10 22 l20 -12 Z',
                                                                                       BRASS, INK, 2)],
                 'translate(%g %g) scale(%g)' % (cx, cy, s))


def letters_bundle(d, cx=150, cy=150, s=1.0):
    return group([envelope(d, 0, 30, 1, -6, '#E2D2AE'), envelope(d, 10, 0, 1, 4, '#EADFC8'), envelope(d, -6, -30, 1, -2),
                  path('M-100 0 Q0 20 100 -10', 'none', '#8A2A3A', 6)], 'translate(%g %g) scale(%g)' % (cx, cy, s))


def clover(d, cx=150, cy=150, s=1.0):
    leaves = [ellipse(0, -28, 22, 28, d.shaded('#4E9A5A', 0.3), INK, 3, ' transform="rotate(%d)"' % a) for a in (0, 120, 240)]
    return group([path('M0 10 Q10 50 -4 70', 'none', '#2E6A3A', 6)] + leaves + [ellipse(0, 0, 8, 8, '#3E7A46')],
                 'translate(%g %g) scale(%g)' % (cx, cy, s))


def heart(d, cx=150, cy=150, s=1.0, colour='#D6485C'):
    return group(path('M0 30 C-60 -10 -40 -60 0 -30 C40 -60 60 -10 0 30 Z', d.shaded(colour, 0.3), INK, 3),
                 'translate(%g %g) scale(%g)' % (cx, cy, s))


def gift(d, cx=150, cy=150, s=1.0, colour=TEAL):
    return group([rect(-70, -30, 140, 100, d.shaded(colour), INK, 3, 6), rect(-78, -56, 156, 32, d.shaded(light(colour, 0.1)),
                                                                                INK, 3, 6),
                  rect(-10, -56, 20, 126, BRASS, INK, 2), path('M0 -56 q-40 -40 -50 -6 Z M0 -56 q40 -40 50 -6 Z', BRASS,
                                                               INK, 3)],
                 'translate(%g %g) scale(%g)' % (cx, cy, s))


def chest(d, cx=150, cy=150, s=1.0):
    return group([path('M-90 -20 Q0 -90 90 -20 Z', d.shaded(WOOD), INK, 4), rect(-90, -20, 180, 100, d.shaded(WOOD), INK, 4, 4),
                  rect(-90, -4, 180, 14, BRASS, INK, 2), rect(-14, -12, 28, 34, BRASS, INK, 3, 4),
                  clover(d, -40, -40, 0.5), clover(d, 30, -44, 0.55)],
                 'translate(%g %g) scale(%g)' % (cx, cy, s))


def bubble(d, cx=150, cy=150, s=1.0, colour=SEA):
    return group([path('M-80 -50 h160 a20 20 0 0 1 20 20 v60 a20 20 0 0 1 -20 20 h-100 l-30 30 v-30 h-30 a20 20 0 0 1 -20 -20 '
                       'v-60 a20 20 0 0 1 20 -20 Z', d.shaded(colour), INK, 3),
                  ellipse(-40, 0, 10, 10, IVORY), ellipse(0, 0, 10, 10, IVORY), ellipse(40, 0, 10, 10, IVORY)],
                 'translate(%g %g) scale(%g)' % (cx, cy, s))


def no_ads(d, cx=150, cy=150, s=1.0):
    return group([rect(-80, -60, 160, 120, d.shaded(FOG), INK, 3, 10), rect(-64, -44, 128, 70, '#2A3A5A', INK, 2, 4),
                  path('M-30 -24 l50 20 l-50 20 Z', IVORY, None, 0), ellipse(0, 0, 104, 104, 'none', RED, 12),
                  line(-72, -72, 72, 72, RED, 12)], 'translate(%g %g) scale(%g)' % (cx, cy, s))


EVIDENCE = {
    'EV_CLOCK_KEY': lambda d: key(d, 150, 150, 1.1, SILVER), 'EV_FOOTPRINTS': lambda d: footprints(d),
    'EV_WATCH': lambda d: watch(d, 150, 160, 1.1), 'EV_LETTERS': lambda d: letters_bundle(d),
    'EV_STATIONERY': lambda d: stationery(d), 'EV_HAMMER_TALE': lambda d: hammer(d),
    'EV_IRON_DOOR': lambda d: iron_door(d), 'EV_CUFFLINK': lambda d: cufflink(d, 150, 140, 1.4),
    'EV_LEDGER': lambda d: ledger(d), 'EV_SHOES': lambda d: shoes(d), 'EV_TIDE_TABLE': lambda d: tide_table(d),
    'EV_PORTRAIT': lambda d: portrait(d, 150, 150, 0.95), 'EV_BRASS_KEY': lambda d: key(d, 150, 150, 1.0, BRASS, 20),
    'EV_SHAFT_BOX': lambda d: box(d, 150, 170, 1.1, False), 'EV_WILL': lambda d: will(d),
    'EV_OLD_REPORT': lambda d: report(d),
}
CHOICES = {'WATCH': lambda d: watch(d, 150, 160, 1.15, back=True), 'LETTER': lambda d: envelope(d, 150, 150, 1.2, -8),
           'HAMMER': lambda d: hammer(d, 150, 150, 1.1), 'TIDEWHEEL': lambda d: tidewheel(d, 150, 150, 1.1)}
