#!/usr/bin/env python3
"""Writes the SVG sources of every picture and the tone sources of every sound the
content refers to.  The pictures share one look: flat shapes in the navy, teal
and brass palette with a thin ink outline, drawn for the 720 x 1280 design size.

    python3 demo/authoring/art.py      (after build.py)
"""
import glob
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
DEMO = os.path.dirname(HERE)
SCRIPTS = os.path.join(DEMO, 'scripts', 'Scripts')

INK, NAVY, TEAL, BRASS, IVORY, SEA, RED, FOG = ('#141A26', '#1E2A44', '#2F6F73', '#C9A45C',
                                                '#F3EBDD', '#3B5A7A', '#8B1A1A', '#8C9AAE')
CHAR_COLOUR = {1: '#6C8EBF', 2: '#3F4F7A', 3: '#5A5F6B', 4: '#7A8C5A', 5: '#9C4F6B', 6: '#3E6FA8',
               7: '#7A6245', 8: '#B8B0C8', 9: '#A8573E', 13: '#4A3B5C'}
FACES = range(1, 21)


def load(name):
    with open(os.path.join(SCRIPTS, name), encoding='utf-8') as f:
        return json.load(f)


def put(rel, text):
    path = os.path.join(DEMO, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


def svg(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '%s\n</svg>\n' % (w, h, w, h, body))


def label(x, y, text, size=28, colour=IVORY, anchor='middle'):
    text = text.replace('&', '&amp;').replace('<', '&lt;')
    return ('<text x="%d" y="%d" font-family="DejaVu Sans" font-size="%d" fill="%s" '
            'text-anchor="%s">%s</text>' % (x, y, size, colour, anchor, text))


# --- backgrounds: sky or wall, a horizon or floor, and a few props per place ---
PLACES = {
    'CAUSEWAY_DUSK': ('#3B3F66', '#C98B6B', 'sea'), 'CAUSEWAY_MORNING': ('#8FB3C9', '#E8D9B8', 'sea'),
    'HOTEL_FACADE': ('#2A3356', '#52607A', 'tower'), 'LOBBY_HALL': ('#5C4A3A', '#8A6E50', 'room'),
    'BALLROOM': ('#4A3A5C', '#C9A45C', 'chandelier'), 'CLOCK_STAIRS': ('#2B2B38', '#4B4B5C', 'stairs'),
    'CLOCK_ROOM': ('#3A3326', '#6B5A3A', 'gears'), 'CLOCK_GEARS': ('#2E2A20', '#7A6A44', 'gears'),
    'LOUNGE': ('#4A3B33', '#7A5E4A', 'room'), 'BOATHOUSE': ('#46505C', '#6B5A45', 'sea'),
    'SEA_CAVE': ('#141E26', '#2F4A50', 'cave'), 'TIDE_SHAFT': ('#101A1E', '#2A3E3A', 'cave'),
    'HYEONJU_ROOM': ('#5A4450', '#8A6A70', 'room'), 'KITCHEN': ('#6B5A40', '#9A8060', 'room'),
    'BILLIARD_ROOM': ('#24402E', '#3F6B4A', 'room'), 'GALLERY': ('#3A2E3E', '#5E4A5E', 'frames'),
    'CORRIDOR_DARK': ('#1C1F2A', '#33384A', 'room'), 'TERRACE_DAWN': ('#E6A97A', '#6C8EBF', 'sea'),
    'GARDEN': ('#9CC2A0', '#5E8A5A', 'garden'), 'OFFICE': ('#4A4A52', '#6E6A60', 'room'),
    'ARCHIVE': ('#3E3428', '#6A5A44', 'frames'),
}


def background(name, top, bottom, kind):
    b = ['<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
         '<stop offset="1" stop-color="%s"/></linearGradient></defs>' % (top, bottom),
         '<rect width="720" height="1280" fill="url(#g)"/>']
    if kind == 'sea':
        b.append('<rect y="760" width="720" height="520" fill="%s" opacity="0.8"/>' % SEA)
        b += ['<rect x="%d" y="%d" width="10" height="%d" fill="%s" stroke="%s"/>' % (80 + i * 120, 720 + i * 40,
              120 - i * 10, IVORY, INK) for i in range(5)]
    elif kind == 'tower':
        b.append('<rect x="250" y="200" width="220" height="900" fill="%s" stroke="%s" stroke-width="4"/>'
                 % (NAVY, INK))
        b.append('<circle cx="360" cy="330" r="80" fill="%s" stroke="%s" stroke-width="6"/>' % (IVORY, BRASS))
        b.append('<line x1="360" y1="330" x2="360" y2="265" stroke="%s" stroke-width="6"/>' % INK)
    elif kind in ('gears',):
        for x, y, r in ((200, 420, 170), (500, 620, 130), (300, 900, 210)):
            b.append('<circle cx="%d" cy="%d" r="%d" fill="none" stroke="%s" stroke-width="26" '
                     'stroke-dasharray="30 18"/>' % (x, y, r, BRASS))
    elif kind == 'cave':
        b.append('<path d="M0 0 H720 V1280 H0 Z M120 1280 Q360 200 600 1280 Z" fill="%s" fill-rule="evenodd"/>'
                 % INK)
        b.append('<rect y="1100" width="720" height="180" fill="%s" opacity="0.7"/>' % TEAL)
    elif kind == 'stairs':
        b += ['<rect x="%d" y="%d" width="300" height="40" fill="%s" stroke="%s"/>' % (210 + (i % 2) * 30,
              1200 - i * 70, FOG, INK) for i in range(14)]
    elif kind == 'chandelier':
        b.append('<path d="M360 0 V180 M220 260 Q360 420 500 260 Z" stroke="%s" stroke-width="8" fill="%s"/>'
                 % (BRASS, IVORY))
        b.append('<rect y="980" width="720" height="300" fill="%s" opacity="0.5"/>' % INK)
    elif kind == 'frames':
        b += ['<rect x="%d" y="%d" width="180" height="240" fill="%s" stroke="%s" stroke-width="10"/>' % (
              60 + (i % 3) * 220, 260 + (i // 3) * 320, FOG, BRASS) for i in range(6)]
    elif kind == 'garden':
        b += ['<circle cx="%d" cy="%d" r="%d" fill="%s"/>' % (100 + i * 130, 900 - (i % 2) * 60, 90, TEAL)
              for i in range(5)]
    else:   # room
        b.append('<rect x="220" y="220" width="280" height="420" fill="%s" stroke="%s" stroke-width="12"/>'
                 % (FOG, BRASS))
        b.append('<rect y="1000" width="720" height="280" fill="%s" opacity="0.45"/>' % INK)
    b.append(label(360, 1250, name.replace('_', ' ').title(), 22, IVORY))
    return svg(720, 1280, '\n'.join(b))


OVERLAYS = {'BLACK': '#000000', 'WHITE': '#FFFFFF', 'RECALL': '#D9C9A0', 'Highlighting': '#FFF3C4'}


# --- people ---
def figure(code, slot):
    return svg(560, 1120, figure_body(code, slot))


def figure_body(code, slot):
    c = CHAR_COLOUR.get(code, FOG)
    accent = {1: BRASS, 2: TEAL, 3: RED}.get(slot, BRASS)
    return '\n'.join([
        '<rect x="130" y="360" width="300" height="700" rx="120" fill="%s" stroke="%s" stroke-width="6"/>' % (c, INK),
        '<rect x="255" y="360" width="50" height="700" fill="%s"/>' % accent,
        '<circle cx="280" cy="230" r="120" fill="#F1D6BE" stroke="%s" stroke-width="6"/>' % INK,
        '<path d="M160 220 Q280 60 400 220 Q360 130 280 130 Q200 130 160 220 Z" fill="%s"/>' % INK,
        label(280, 1100, 'outfit %d-%d' % (code, slot), 24, IVORY)])


def torso(code, slot):
    c = CHAR_COLOUR.get(code, FOG)
    return svg(300, 300, '\n'.join([
        '<rect x="40" y="190" width="220" height="140" rx="60" fill="%s" stroke="%s" stroke-width="5"/>' % (c, INK),
        '<circle cx="150" cy="120" r="80" fill="#F1D6BE" stroke="%s" stroke-width="5"/>' % INK,
        '<path d="M70 110 Q150 10 230 110 Q200 50 150 50 Q100 50 70 110 Z" fill="%s"/>' % INK]))


def face(n):
    """Face sprite, 200 x 200: eyes, brows and mouth per expression."""
    mouth = {2: 'M70 140 Q100 165 130 140', 3: 'M65 135 Q100 185 135 135 Z', 5: 'M70 150 Q100 135 130 150',
             10: 'M88 140 A12 16 0 1 0 112 140 A12 16 0 1 0 88 140', 11: 'M70 155 Q100 135 130 155',
             13: 'M70 148 H130', 7: 'M75 145 Q110 160 130 135'}.get(n if n < 15 else n - 13, 'M75 145 H125')
    brow = {5: 'M55 70 L85 80 M145 70 L115 80', 13: 'M55 75 L85 82 M145 75 L115 82',
            4: 'M55 80 L85 70 M145 80 L115 70', 11: 'M55 80 L85 70 M145 80 L115 70'}.get(n, 'M55 75 H85 M115 75 H145')
    body = ['<path d="%s" stroke="%s" stroke-width="5" fill="none"/>' % (brow, INK),
            '<circle cx="70" cy="100" r="9" fill="%s"/><circle cx="130" cy="100" r="9" fill="%s"/>' % (INK, INK),
            '<path d="%s" stroke="%s" stroke-width="5" fill="%s"/>' % (mouth, INK, RED if n == 3 else 'none')]
    if n >= 15:
        body.append('<ellipse cx="55" cy="125" rx="16" ry="8" fill="#E89A9A"/>'
                    '<ellipse cx="145" cy="125" rx="16" ry="8" fill="#E89A9A"/>')
    return svg(200, 200, '\n'.join(body))


def card(w, h, title, colour=IVORY, frame=BRASS, note=''):
    return svg(w, h, '\n'.join([
        '<rect x="4" y="4" width="%d" height="%d" rx="16" fill="%s" stroke="%s" stroke-width="8"/>'
        % (w - 8, h - 8, colour, frame),
        label(w // 2, h // 2, title, max(16, min(40, w // 12)), INK),
        label(w // 2, h // 2 + 40, note, max(12, min(24, w // 20)), NAVY) if note else '']))


def atlas(rel, sprites):
    put(rel, json.dumps({'sprites': sprites}, indent=1) + '\n')


def main():
    rows = []
    for f in glob.glob(os.path.join(SCRIPTS, '*_*.json')):
        base = os.path.basename(f)
        if base.startswith(('DIR_', 'SIDE_', 'EPI_')):
            rows += load(base)
    bgs = {r['BG']['BG_IMG'] for r in rows} - {''}
    for name in bgs | set(PLACES):
        if name in OVERLAYS:
            continue
        top, bottom, kind = PLACES[name]
        put('bg/Textures/BG/%s.svg' % name, background(name, top, bottom, kind))
    for name, colour in OVERLAYS.items():
        put('bg/Textures/BG/%s.svg' % name, svg(720, 1280, '<rect width="720" height="1280" fill="%s"/>' % colour))

    cloth = load('CHAR_CLOTH.json')
    for r in cloth:
        code, slot = r['CHAR_CODE'], r['SLOT']
        put('costume/Textures/Costume/%d.svg' % r['INDEX'], figure(code, slot))
        put('torso/Textures/Torso/%d.svg' % r['INDEX'], torso(code, slot))
        put('atlas/Atlas/Cloth/%d.svg' % r['INDEX'], card(120, 120, str(slot), CHAR_COLOUR.get(code, FOG)))
    atlas('atlas/Atlas/Cloth.atlas.json', {str(r['INDEX']): 'Cloth/%d.svg' % r['INDEX'] for r in cloth})
    for n in FACES:
        put('atlas/Atlas/Faces/%d.svg' % n, face(n))
    for code in [1, 2, 3, 4, 5, 6, 7, 8, 9, 13]:
        atlas('atlas/Atlas/Char_%d.atlas.json' % code, {str(n): 'Faces/%d.svg' % n for n in FACES})

    photos = {r['CUT_NAME']: r['INDEX'] for r in load('CUTSCENE_PHOTO.json')}
    cuts = {r['CUT_SCENE']['CUT_NAME'] for r in rows} - {0}
    for c in cuts:
        if c // 100 == 9:
            put('cutscene/Textures/CutScene/%d.svg' % c, svg(720, 720, '<rect width="720" height="720" fill="%s"/>'
                '<g transform="translate(40 -40) scale(1.15)">%s</g>' % (NAVY, figure_body(c % 100, 1))))
        else:
            put('cutscene/Textures/CutScene/%d.svg' % c, card(560, 420, 'Scene %d' % c, FOG, BRASS,
                                                              'photo %d' % photos.get(c, 0)))
    for s in load('SELECT.json'):
        if s['IMAGE']:
            put('imagechoice/Textures/ImageChoice/%s.svg' % s['IMAGE'], card(300, 420, s['IMAGE'].title()))

    ev = load('EVIDENCE.json')
    for e in ev:
        title = e['EVID_PRE'][3:].replace('_', ' ').title()
        put('evidence/Textures/Evidence/%s.svg' % e['EVID_PRE'], card(600, 800, title, IVORY, BRASS, 'evidence'))
        put('atlas/Atlas/Evidence/%s.svg' % e['EVID_PRE'], card(150, 190, title, IVORY, RED))
    atlas('atlas/Atlas/Evidence.atlas.json', {e['EVID_PRE']: 'Evidence/%s.svg' % e['EVID_PRE'] for e in ev})

    shop = load('SHOP.json')
    for s in shop:
        put('atlas/Atlas/Shop/%d.svg' % s['INDEX'], card(560, 200, 'No.%d' % s['INDEX'], IVORY, TEAL))
    atlas('atlas/Atlas/Shop.atlas.json', {str(s['INDEX']): 'Shop/%d.svg' % s['INDEX'] for s in shop})

    sides = [r for r in load('DIRECTION_SEQ.json') if r['TYPE'] == 5]
    sprites = {}
    for r in sides:
        f = r['DIRECTION_FILE']
        for suffix, colour in (('', IVORY), ('_ENABLE', IVORY), ('_DISABLE', FOG)):
            put('atlas/Atlas/SideStory/%s%s.svg' % (f, suffix), card(300, 200, '%02d' % r['SCEN_NUMBER'], colour))
            sprites[f + suffix] = 'SideStory/%s%s.svg' % (f, suffix)
        put('illust/Textures/Illust/9100%d.svg' % r['SCEN_NUMBER'], card(720, 1280, 'Side story %d'
                                                                          % r['SCEN_NUMBER'], FOG))
        put('share/Textures/Share/910%02d.svg' % r['SCEN_NUMBER'], card(720, 720, 'Veridane', FOG))
    atlas('atlas/Atlas/SideStory.atlas.json', sprites)
    for r in load('ENDING_SEQ.json'):
        n = r['SCEN_NUMBER']
        put('illust/Textures/Illust/9000%d.svg' % n, card(720, 1280, 'Ending %d' % n, IVORY))
        put('share/Textures/Share/9000%d.svg' % n, card(720, 720, 'Veridane', IVORY))
        put('record/Textures/Record/ENDING_%02d.svg' % n, card(300, 400, '%02d' % n, IVORY))
        put('record/Textures/Record/ENDING_%02d_LOCK.svg' % n, card(300, 400, '?', FOG))
    for a in load('ADS.json'):
        put('ads/Ads/%s.svg' % a['IMAGE_NAME'], card(720, 1280, a['IMAGE_NAME'].title(), NAVY, BRASS))
        put('ads/Ads/%s.svg' % a['BANNER_NAME'], card(600, 200, a['BANNER_NAME'].title(), NAVY, BRASS))

    sounds(rows)


# --- sounds: a tone source is a list of notes (MIDI number or 0 for a rest, beats) ---
BGM_MOOD = {
    'LOBBY': (84, [60, 64, 67, 72, 67, 64], 'triangle'), 'BGM_FOG': (60, [57, 60, 64, 62, 60, 57], 'sine'),
    'BGM_GALA': (120, [67, 71, 74, 79, 74, 71], 'square'), 'BGM_GALA_SAD': (70, [67, 70, 74, 72, 70, 67], 'sine'),
    'BGM_TENSION': (96, [50, 51, 50, 53, 50, 51], 'saw'), 'BGM_INVESTIGATE': (90, [55, 58, 62, 60, 58, 55], 'triangle'),
    'BGM_SEA': (66, [52, 55, 59, 57, 55, 52], 'sine'), 'BGM_CAVE': (50, [40, 43, 40, 46, 43, 40], 'sine'),
    'BGM_MEMORY': (72, [64, 67, 71, 69, 67, 64], 'sine'), 'BGM_JAZZ': (110, [62, 65, 69, 72, 69, 67], 'triangle'),
    'BGM_MECHANISM': (100, [48, 48, 55, 48, 48, 53], 'square'), 'BGM_CLIMAX': (132, [45, 48, 52, 53, 52, 48], 'saw'),
    'BGM_DAWN': (80, [60, 65, 69, 72, 74, 72], 'triangle'), 'BGM_SORROW': (60, [57, 56, 57, 60, 59, 57], 'sine'),
    'BGM_HIDDEN': (56, [61, 64, 68, 66, 64, 61], 'sine'),
}
EFFECTS = {  # name: (kind, frequency or low MIDI note, seconds)
    'SE_BELL': ('tone', 880, 1.5), 'SE_BILLIARD': ('click', 1200, 0.15), 'SE_CHAIN': ('noise', 2000, 1.0),
    'SE_CLOCK_STRIKE': ('tone', 196, 2.5), 'SE_CLOCK_TICK': ('click', 3000, 0.1), 'SE_CRASH': ('noise', 800, 1.6),
    'SE_DOOR': ('noise', 300, 0.6), 'SE_DRIP': ('tone', 1400, 0.2), 'SE_FIRE': ('noise', 500, 2.0),
    'SE_FLARE': ('noise', 4000, 1.2), 'SE_FOOTSTEPS': ('click', 250, 1.2), 'SE_GLASS': ('tone', 2400, 0.5),
    'SE_GULLS': ('tone', 1800, 0.8), 'SE_HANDCUFF': ('click', 2500, 0.3), 'SE_HEARTBEAT': ('tone', 60, 1.0),
    'SE_KNOCK': ('click', 400, 0.6), 'SE_METAL': ('tone', 620, 0.8), 'SE_PEN': ('noise', 6000, 0.6),
    'SE_POWER_DOWN': ('sweep', 440, 1.2), 'SE_RAIN': ('noise', 7000, 3.0), 'SE_SCREAM': ('sweep', 1200, 1.0),
    'SE_SPADE': ('noise', 900, 0.5), 'SE_THUNDER': ('noise', 80, 2.5), 'SE_TIDE_RISING': ('sweep', 120, 2.5),
    'SE_TYPEWRITER': ('click', 1800, 1.0), 'SE_WAVES': ('noise', 400, 3.0),
    # effects the screens play from the bundle
    'btn002Film': ('click', 1500, 0.1), 'FILM': ('noise', 3000, 0.5), 'FilmChoice': ('click', 2000, 0.1),
    'Purchase': ('chime', 1046, 0.6), 'Choice': ('chime', 784, 0.3), 'JOURNAL': ('noise', 2500, 0.4),
    'Newspaper': ('noise', 3500, 0.5), 'Reward': ('chime', 1318, 0.5), 'Store': ('chime', 659, 0.5),
    'Notopen': ('tone', 220, 0.3), 'open': ('chime', 988, 0.4), 'pricechoice': ('chime', 880, 0.3),
    'PremiumSelect': ('chime', 1175, 0.6),
}


def sounds(rows):
    bgms = ({r['BGM'] for r in rows} - {'', '1'}) | {'LOBBY'}
    for name in sorted(bgms):
        bpm, notes, wave = BGM_MOOD[name]
        put('bgm/Sound/BGM/%s.tone.json' % name, json.dumps(dict(
            wave=wave, bpm=bpm, loop=True, volume=0.5,
            notes=[[n, 1] for n in notes] + [[n - 12, 2] for n in notes[:3]] + [[0, 1]]), indent=1) + '\n')
    ses = ({r['SOUND'] for r in rows} - {''}) | set(EFFECTS)
    for name in sorted(ses):
        kind, f, sec = EFFECTS[name]
        put('effect/Sound/Effect/%s.tone.json' % name,
            json.dumps(dict(kind=kind, frequency=f, seconds=sec, volume=0.7), indent=1) + '\n')
    for k in range(1, 35):   # the lobby greets with one of 34 short logo jingles
        base = 60 + (k % 12)
        put('effect/Sound/Effect/LOGO%d.tone.json' % k, json.dumps(dict(
            kind='notes', wave='triangle', bpm=180, volume=0.6,
            notes=[[base, 1], [base + 4 + k % 3, 1], [base + 7, 1], [base + 12, 2]]), indent=1) + '\n')


if __name__ == '__main__':
    main()
