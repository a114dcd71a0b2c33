"""Drawn moments of the story: the cut scenes (560 x 420), the ending and side-story
illustrations (720 x 1280), and the crops of those the share, record and side-story
pictures use.  Each is what the text around it says happens."""
from art_kit import INK, NAVY, TEAL, BRASS, IVORY, SEA, RED, FOG, dark, light, mix, path, rect, ellipse, line, \
    group, picture, waves, stars
import art_objects as obj
import art_people as people
import art_places as places

CW, CH = 560, 420


def _place(name, d, scale=0.78, x=0, y=-300):
    """A background as the backdrop of a cut scene: scaled and shifted into the 560 x 420 frame."""
    draw = places.SCENES.get(name) or (lambda dd: places.interior(name, dd))
    return group(draw(d), 'translate(%g %g) scale(%g)' % (x, y, scale))


def _who(code, d, x, y, s, n=12, index=None, flip=False):
    t = 'translate(%g %g) scale(%g %g)' % (x, y, -s if flip else s, s)
    return group(people.person(code, d, n, index), t)


def _vignette(d, w=CW, h=CH, strength=0.55):
    return rect(0, 0, w, h, d.vignette(min(0.95, strength * 1.4)))


def _sepia(w, h, opacity=0.45):
    return rect(0, 0, w, h, '#8A6A3A', extra=' opacity="%g"' % opacity)


def cut_101(d):  # Mirae at the foot of the gear housing, key in hand, watch stopped
    out = [rect(0, 0, CW, CH, '#2A2418'), _place('CLOCK_ROOM', d, 0.8, 0, -430)]
    out.append(rect(0, 0, CW, CH, '#000000', extra=' opacity="0.25"'))
    out.append(path('M40 0 L200 0 L420 420 L120 420 Z', '#FFF1C8', None, 0, ' opacity="0.12"'))
    out.append(group(people.person(8, d, 'asleep', 6081), 'translate(520 235) rotate(84) scale(0.4)'))
    out.append(path('M330 360 q-60 26 -120 10 q30 20 110 8 Z', '#121216', None, 0, ' opacity="0.9"'))
    out.append(obj.key(d, 150, 360, 0.25, SILVER_KEY, -70))
    out.append(obj.watch(d, 250, 300, 0.16))
    out.append(ellipse(250, 300, 30, 30, d.glow('#FFFFFF', 0.5)))
    out.append(_vignette(d))
    return ''.join(out)


SILVER_KEY = '#C8CCD4'


def cut_102(d):  # a flare in the sea cave: the iron door, its brass plate, a cufflink on the hinge
    out = [_place('SEA_CAVE', d, 0.8, -8, -520), rect(0, 0, CW, CH, '#000000', extra=' opacity="0.35"')]
    out.append(ellipse(90, 300, 360, 360, d.glow('#FF5A3A', 0.55)))
    out.append(obj.iron_door(d, 320, 220, 1.2))
    out.append(obj.cufflink(d, 433, 178, 0.22))
    out.append(ellipse(433, 178, 22, 22, d.glow('#FFFFFF', 0.6)))
    # Sehui's arm holding up the flare
    out.append(ellipse(64, 214, 60, 60, d.glow('#FFF0C0', 0.9)))
    out.append(rect(54, 220, 20, 90, '#C8384A', INK, 3, 4))
    out.append(path('M56 214 q8 -30 8 -40 q10 16 8 40 Z', '#FFF4C8', '#FFB060', 2))
    out.append(path('M10 420 L44 300 L96 300 L130 420 Z', d.shaded('#B89A6A'), INK, 3))
    out.append(rect(40, 292, 60, 18, dark('#B89A6A', 0.2), INK, 2, 4))
    out.append(path('M48 296 Q46 268 60 262 L80 262 Q92 270 88 296 Z', '#F6DCC6', INK, 2.5))
    out += [line(56 + k * 8, 268, 56 + k * 8, 282, '#D2A68A', 2) for k in range(3)]
    out.append(_vignette(d, strength=0.7))
    return ''.join(out)


def cut_103(d):  # the crooked portrait, a brass key taped behind it
    out = [rect(0, 0, CW, CH, d.vertical('#3A2E3E', '#1E1826'))]
    out += [line(0, 380, CW, 380, '#2A2030', 6), rect(0, 380, CW, 40, '#241C28')]
    out.append(path('M420 0 L560 0 L560 420 L260 420 Z', '#DDE6FF', None, 0, ' opacity="0.10"'))
    out.append(obj.key(d, 388, 300, 0.3, BRASS, 30))
    out.append(rect(372, 286, 34, 14, '#E8E0C8', None, 0, 0, ' opacity="0.85" transform="rotate(30 389 293)"'))
    out.append(obj.portrait(d, 280, 200, 1.25, 9))
    out.append(_vignette(d))
    return ''.join(out)


def cut_104(d):  # the will, folded in oilcloth, in the rusted box
    out = [_place('TIDE_SHAFT', d, 0.8, -10, -560), rect(0, 0, CW, CH, '#000000', extra=' opacity="0.35"')]
    out.append(path('M0 0 L140 0 L420 420 L180 420 Z', '#FFF1C8', None, 0, ' opacity="0.15"'))
    out.append(obj.box(d, 280, 290, 1.2))
    out.append(obj.will(d, 290, 210, 0.62).replace('scale(0.62)', 'rotate(-8) scale(0.62)'))
    out.append(_vignette(d))
    return ''.join(out)


def cut_105(d):  # the envelope: drafts of the threats in Mirae's own hand
    out = [rect(0, 0, CW, CH, d.vertical('#6A4A30', '#3A2818'))]
    out += [line(0, 60 + k * 90, CW, 40 + k * 90, '#2A1A10', 3) for k in range(5)]
    out.append(obj.envelope(d, 160, 300, 1.1, -12))
    out += [obj.letter(d, 260 + k * 70, 190 + k * 10, 0.8, -14 + k * 12, '#F6F0E6', 6, k) for k in range(3)]
    out.append(path('M430 250 l70 -10', 'none', RED, 6, ' opacity="0.8"'))
    out.append(_vignette(d, strength=0.45))
    return ''.join(out)


def cut_107(d):  # the chandelier falls towards Hyeon-ju
    out = [group(places.interior('BALLROOM', d, bare=True), 'translate(0 -200) scale(0.78)'), rect(0, 0, CW, CH, '#000000', extra=' opacity="0.3"')]
    out.append(path('M280 0 L280 40', 'none', BRASS, 4) + path('M280 48 l-6 8 l6 8 l-6 8', 'none', BRASS, 4))
    out.append(group(places.chandelier(d, 0, 0, 0.9, True), 'translate(300 60) rotate(14)'))
    out += [line(200 + k * 40, 40, 200 + k * 40, 110, IVORY, 2, ' opacity="0.5"') for k in range(5)]
    out.append(_who(5, d, 170, 190, 0.22, 10, 6053))
    out.append(_who(1, d, 20, 170, 0.26, 4, 6013))
    out += [ellipse(310 + k * 30, 390, 6, 3, '#E6F0F4', extra=' opacity="0.8"') for k in range(4)]
    out.append(_vignette(d, strength=0.4))
    return ''.join(out)


def cut_108(d):  # wet footprints lead to the wall, and stop
    out = [rect(0, 0, CW, CH, '#2A2418'), rect(0, 0, CW, 150, d.vertical('#4A4438', '#3A3428'))]
    out += [rect(k * 80 + (j % 2) * 40, j * 38, 78, 36, 'none', '#2A261E', 3) for j in range(4) for k in range(8)]
    out.append(path('M0 150 L560 150 L560 420 L0 420 Z', d.vertical('#5A4A30', '#3A2E1E'), INK, 2))
    out += [line(k * 70 - 200, 420, 100 + k * 50, 150, '#2A2014', 2) for k in range(10)]
    out.append(group(obj.footprints(d, 0, 0, 1, 6), 'translate(300 300) scale(1.1 0.8) rotate(8)'))
    out.append(path('M0 0 L560 0 L560 60 L0 90 Z', '#000000', None, 0, ' opacity="0.3"'))
    out.append(_vignette(d))
    return ''.join(out)


def cut_109(d):  # the letter from Gull Island on the desk
    out = [rect(0, 0, CW, CH, d.vertical('#5A3A24', '#3A2416'))]
    out.append(ellipse(440, 60, 300, 300, d.glow('#FFD98A', 0.45)))
    out.append(obj.envelope(d, 160, 290, 0.9, 10))
    out.append(obj.letter(d, 320, 210, 1.15, -6, '#F6F0E6', 5, 9))
    out.append(path('M480 380 L540 250 L552 256 L494 386 Z', '#1E2A44', INK, 2))
    out.append(_vignette(d, strength=0.4))
    return ''.join(out)


def cut_110(d):  # a young constable on the flooded causeway at dawn, twenty years ago
    out = [_place('CAUSEWAY_MORNING', d, 0.78, 0, -330)]
    out.append(path('M140 330 q60 -26 150 -6 q20 14 -10 24 q-80 10 -140 -18 Z', '#E6E2DA', INK, 2))
    out.append(_who(3, d, 310, 100, 0.24, 11, 6061))   # Myeong-hwi, a young constable
    out.append(_who(90, d, 400, 96, 0.25, 8, 6073))    # his senior officer
    out.append(_sepia(CW, CH, 0.42))
    out.append(_vignette(d, strength=0.6))
    return ''.join(out)


def cut_111(d):  # the watch, engraved on the back
    out = [rect(0, 0, CW, CH, d.vertical('#1E2A44', '#0C1220')),
           path('M0 300 Q280 220 560 300 L560 420 L0 420 Z', '#3A2A4A', None, 0)]
    out.append(ellipse(280, 210, 260, 260, d.glow('#FFFFFF', 0.18)))
    out.append(obj.watch(d, 280, 220, 1.25, back=True))
    out.append(_vignette(d, strength=0.4))
    return ''.join(out)


def close_up(code, face):
    return lambda d: people.closeup(code, face, d)


CUTS = {101: cut_101, 102: cut_102, 103: cut_103, 104: cut_104, 105: cut_105, 107: cut_107, 108: cut_108,
        109: cut_109, 110: cut_110, 111: cut_111}
CLOSE_UP_FACE = {13: 6}   # the accused, defiant


def cut_scene(number):
    if number // 100 == 9:
        code = number % 100
        return picture(720, 720, close_up(code, CLOSE_UP_FACE.get(code, 6)))
    return picture(CW, CH, CUTS[number])


# --- full illustrations, 720 x 1280 ---
def _full(name, d):
    draw = places.SCENES.get(name) or (lambda dd: places.interior(name, dd))
    return draw(d)


def ending_1(d):  # Ebb: the case closed, the tide took the truth
    out = [_full('CAUSEWAY_MORNING', d), rect(0, 0, 720, 1280, '#3A4A5A', extra=' opacity="0.35"')]
    out.append(_who(1, d, 330, 760, 0.22, 11, 6011))
    out += [path('M%d %d q12 -10 24 0 q12 -10 24 0' % (x, y), 'none', INK, 3) for x, y in ((120, 300), (200, 250), (520, 330))]
    return ''.join(out)


def ending_2(d):  # Salt and Ink: the novel told the truth
    out = [_full('HYEONJU_ROOM', d)]
    out.append(_who(5, d, 360, 420, 0.62, 2, 6052))
    out.append(group([rect(-60, -90, 120, 180, d.shaded('#2F6F73'), INK, 4, 4), rect(-60, -90, 16, 180, dark('#2F6F73', 0.4)),
                      rect(-6, -40, 24, 90, IVORY), path('M-8 -40 L6 -66 L20 -40 Z', IVORY, None, 0),
                      ellipse(6, -20, 7, 7, BRASS), path('M-44 50 Q0 30 44 50 L44 60 L-44 60 Z', IVORY, None, 0)],
                     'translate(180 960) scale(0.9)'))
    out.append(obj.letter(d, 250, 1140, 0.5, 8, '#F6F0E6'))
    return ''.join(out)


def ending_3(d):  # Veridane at Dawn: everyone safe as the sun comes up
    out = [_full('TERRACE_DAWN', d)]
    for k, (code, idx, s) in enumerate(((7, 6071, 0.5), (5, 6051, 0.52), (3, 6031, 0.56), (1, 6011, 0.56),
                                        (6, 6061, 0.54), (4, 6041, 0.52))):
        out.append(_who(code, d, -60 + k * 122, 640 - s * 100, s, 3 if k % 2 else 2, idx))
    return ''.join(out)


def ending_4(d):  # The Thirteenth Hour: the office, the letter, a partner
    out = [_full('OFFICE', d)]
    out.append(group(places.clock_face(d, 0, 0, 70, hands=(390, 0)), 'translate(360 240)'))
    out.append(_who(3, d, 70, 520, 0.6, 12, 6032))
    out.append(_who(1, d, 370, 560, 0.56, 15, 6012))
    out.append(obj.letter(d, 360, 1000, 0.5, -6, '#E2D2AE'))
    return ''.join(out)


def side_1(d):  # Letters Never Sent
    out = [_full('CAUSEWAY_DUSK', d), rect(0, 700, 720, 580, '#1A2A44', extra=' opacity="0.3"')]
    out.append(path('M0 1000 Q200 940 380 990 L420 1280 L0 1280 Z', '#3A3430', INK, 3))
    out.append(obj.letters_bundle(d, 200, 1080, 1.3))
    out.append(obj.letter(d, 520, 900, 0.6, 20, '#F6F0E6'))
    return ''.join(out)


def side_2(d):  # The Housekeeper's Garden: two camellias
    out = [_full('GARDEN', d)]
    for x in (250, 470):
        out.append(group([ellipse(0, 0, 70, 70, '#F6F2F4', INK, 3)] + [ellipse(0, -40, 36, 40, '#FFFFFF', INK, 2,
                          ' transform="rotate(%d)"' % a) for a in range(0, 360, 72)] + [ellipse(0, 0, 20, 20, '#E6C040', INK, 2)],
                         'translate(%d 1000)' % x))
        out.append(path('M%d 1070 q-10 100 0 210' % x, 'none', '#2E5A34', 10))
    return ''.join(out)


def side_3(d):  # Nets and Knots: the boatman teaches knots
    out = [_full('BOATHOUSE', d), _who(7, d, 200, 380, 0.65, 2, 6071)]
    out.append(path('M260 900 q100 -60 200 0 q-100 60 -200 0 Z M300 880 l120 40 M300 920 l120 -40', 'none', '#C9B690', 6))
    return ''.join(out)


def side_4(d):  # The Last Chapter: the manuscript and its editor
    out = [_full('HYEONJU_ROOM', d), _who(5, d, 60, 440, 0.6, 14, 6052)]
    out.append(obj.stationery(d, 520, 1080, 0.9))
    return ''.join(out)


def side_5(d):  # The Iron Door: Officer Gang and the island's ghost story
    out = [places.cave(d, True), _who(6, d, 430, 560, 0.5, 4, 6062)]
    out.append(places.lamp_glow(d, 600, 860, 200, '#FFD98A', 0.6) + rect(585, 840, 30, 44, '#FFD98A', INK, 2, 4))
    return ''.join(out)


def side_6(d):  # Double or Nothing: the heir bets his car
    out = [_full('BILLIARD_ROOM', d), _who(9, d, 380, 420, 0.56, 7, 6092)]
    out.append(group([rect(-30, -14, 60, 28, '#1A1A20', INK, 3, 8), ellipse(-50, 0, 20, 20, 'none', SILVER_KEY, 5)],
                     'translate(250 1010)'))
    return ''.join(out)


def side_7(d):  # Night Shift: forty keys and one door nobody opens
    out = [_full('LOBBY_HALL', d), rect(0, 0, 720, 1280, '#0A1020', extra=' opacity="0.4"'),
           _who(4, d, 200, 500, 0.6, 8, 6042)]
    out.append(rect(40, 1120, 640, 160, d.shaded('#4A3020'), INK, 3))
    return ''.join(out)


ENDINGS = {1: ending_1, 2: ending_2, 3: ending_3, 4: ending_4}
SIDES = {1: side_1, 2: side_2, 3: side_3, 4: side_4, 5: side_5, 6: side_6, 7: side_7}


def illustration(draw):
    return picture(720, 1280, draw)


# the height each illustration's subject stands at, which smaller pictures of it keep in view
FOCUS = {('ending', 1): 760, ('ending', 2): 720, ('ending', 3): 700, ('ending', 4): 660,
         ('side', 1): 1000, ('side', 2): 960, ('side', 3): 620, ('side', 4): 700, ('side', 5): 760,
         ('side', 6): 700, ('side', 7): 700}


def crop(draw, w, h, grey=False, locked=False, frame=True, focus=640):
    """A smaller picture of an illustration, scaled to fill w x h around the height `focus`."""
    s = max(w / 720, h / 1280) * (1.0 if h / w > 1.2 else 1.15)
    ox = (w - 720 * s) / 2
    oy = min(0, max(h - 1280 * s, h / 2 - focus * s))

    def draw_crop(d):
        out = [group(draw(d), 'translate(%g %g) scale(%g)' % (ox, oy, s))]
        if grey:
            out.append(rect(0, 0, w, h, '#8C9AAE', extra=' opacity="0.6"'))
        if locked:
            out.append(rect(0, 0, w, h, '#0C1220', extra=' opacity="0.82"'))
            cx, cy, r = w / 2, h / 2, min(w, h) * 0.16
            out.append(path('M%g %g v-%g a%g %g 0 0 1 %g 0 v%g' % (cx - r * 0.7, cy, r * 0.5, r * 0.7, r * 0.7, r * 1.4,
                                                                  r * 0.5), 'none', BRASS, r * 0.22))
            out.append(rect(cx - r, cy, 2 * r, r * 1.4, d.shaded(BRASS), INK, 3, r * 0.2))
            out.append(ellipse(cx, cy + r * 0.6, r * 0.16, r * 0.2, INK))
        if frame:
            out.append(rect(3, 3, w - 6, h - 6, 'none', BRASS, 6, 12))
        return ''.join(out)
    return picture(w, h, draw_crop)
