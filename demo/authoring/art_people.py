"""The cast: faces (one sprite per character and expression), standing pictures and
talk-box busts.  A face sprite is the whole front of the head (skin, fringe, features),
so laid over a standing picture at the face position it replaces the face drawn there:
the lobby, which shows the standing picture alone, sees the same face as the stage."""
from art_kit import INK, BRASS, IVORY, RED, SKIN, dark, light, mix, path, rect, ellipse, line, group, picture

# character code: skin, hair colour, hair style, eye colour, build, extras
CAST = {
    1: dict(skin='light', hair='#3B2A24', style='bob', eyes='#6A4630', fem=True, build='slim'),
    3: dict(skin='warm', hair='#26262E', style='short', eyes='#3A2A20', build='broad', extras=('stubble', 'glasses')),
    4: dict(skin='light', hair='#17161A', style='part', eyes='#2E2A26', build='medium'),
    5: dict(skin='pale', hair='#7E3A24', style='bun', eyes='#4F6E4A', fem=True, build='slim',
            extras=('lines', 'specs')),
    6: dict(skin='tan', hair='#141318', style='cap', eyes='#2A2018', build='broad'),
    7: dict(skin='tan', hair='#E6E2DA', style='knit', eyes='#3A3A44', build='medium', extras=('beard', 'lines')),
    8: dict(skin='pale', hair='#121216', style='long', eyes='#3A2A22', fem=True, build='slim'),
    9: dict(skin='light', hair='#C79E55', style='swept', eyes='#4A5E82', build='medium'),
    13: dict(skin='old', hair='#A2A2A8', style='slick', eyes='#2A2A2A', build='stout',
             extras=('moustache', 'lines', 'heavy')),
}
CAST[2] = CAST[1]   # the night look of the protagonist is the same person
# people who appear only in drawn scenes, never on the stage: the senior officer of twenty years ago
EXTRAS = {90: dict(skin='warm', hair='#6A6A70', style='cap', eyes='#2A2A2A', build='stout',
                   extras=('moustache', 'lines', 'heavy'))}

# face id -> eyes, brows, mouth, marks
EXPRESSIONS = {
    1: ('open', 'flat', 'flat', ()), 2: ('open', 'soft', 'smile', ()), 3: ('happy', 'soft', 'laugh', ()),
    4: ('wide', 'worried', 'wavy', ('sweat',)), 5: ('half', 'angry', 'frown', ()), 6: ('open', 'angry', 'flat', ()),
    7: ('half', 'cocked', 'smirk', ()), 8: ('half', 'flat', 'flat', ()), 9: ('happy', 'soft', 'smile', ()),
    10: ('wide', 'raised', 'o', ()), 11: ('tearful', 'worried', 'frown', ('tears',)), 12: ('open', 'flat', 'small', ()),
    13: ('open', 'angry', 'frown', ()), 14: ('open', 'raised', 'small', ()), 15: ('open', 'soft', 'smile', ('blush',)),
    16: ('happy', 'soft', 'laugh', ('blush',)), 17: ('wide', 'worried', 'wavy', ('blush', 'sweat')),
    18: ('open', 'flat', 'small', ('blush',)), 19: ('big', 'worried', 'small', ()), 20: ('wide', 'raised', 'o', ('blush',)),
}
# looks only drawn scenes use
SCENE_EXPRESSIONS = {'asleep': ('closed', 'flat', 'flat', ())}
# the five expressions a reviewer checks first: neutral, smiling, angry, surprised, sad
KEY_FACES = (('neutral', 12), ('smiling', 2), ('angry', 13), ('surprised', 10), ('sad', 11))

FRINGE = {
    'bob': 'M24 118 C16 38 70 8 112 12 C156 16 184 46 178 112 C170 80 156 62 134 54 C120 72 92 82 58 80 '
           'C44 90 32 102 24 118 Z',
    'short': 'M28 98 C24 40 64 12 104 14 C148 16 178 44 172 98 C166 72 152 58 142 54 L134 66 L124 52 L110 64 '
             'L96 50 L82 62 L70 52 C52 60 36 74 28 98 Z',
    'part': 'M28 98 C24 40 66 14 104 14 C150 14 178 44 172 96 C166 64 142 46 110 44 L104 30 L96 46 '
            'C66 48 42 64 28 98 Z',
    'bun': 'M28 106 C22 44 64 14 100 16 C138 14 180 44 172 106 C164 66 132 44 100 40 C68 44 38 66 28 106 Z',
    'cap': 'M26 98 C26 70 40 58 50 56 L150 56 C162 58 174 70 174 98 C164 80 150 76 100 76 C52 76 36 80 26 98 Z',
    'knit': 'M30 100 C30 84 36 74 40 74 L160 74 C166 74 170 84 170 100 C160 90 140 86 100 86 C60 86 40 90 30 100 Z',
    'swept': 'M28 100 C20 36 70 6 116 12 C162 18 184 56 172 100 C164 64 146 44 118 38 C96 44 70 46 52 58 '
             'C40 68 32 82 28 100 Z M112 40 Q90 64 98 88 Q104 62 126 44 Z',
    'slick': 'M30 94 C26 40 66 20 102 20 C142 20 176 42 170 94 C160 60 134 44 100 42 C68 42 42 58 30 94 Z',
    'long': 'M24 124 C18 40 64 12 100 14 C136 12 182 40 176 124 C170 84 150 52 104 34 C98 48 76 64 60 78 '
            'C44 90 30 104 24 124 Z',
}
BACK_HAIR = {
    'bob': 'M12 112 C6 20 194 20 188 112 L192 196 Q164 210 142 190 L58 190 Q36 210 8 196 Z',
    'long': 'M14 100 C6 14 194 14 186 100 L200 330 Q100 350 0 330 Z',
    'bun': 'M22 100 C18 20 182 20 178 100 Z M62 8 a38 30 0 1 0 76 0 a38 30 0 1 0 -76 0 Z',
}


def _face_outline(c):
    if c['fem']:
        return 'M30 100 C30 156 70 190 100 192 C130 190 170 156 170 100 C170 52 140 28 100 28 C60 28 30 52 30 100 Z'
    return 'M30 98 C30 164 64 194 100 195 C136 194 170 164 170 98 C170 50 140 26 100 26 C60 26 30 50 30 98 Z'


def _eye(x, kind, c, skin_dark):
    y = 112
    ry = 11 if c['fem'] else 8.5
    iris = 8 if c['fem'] else 6.5
    lid = '<path d="M%g %g Q%g %g %g %g" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round"/>'
    out = []
    if kind in ('happy',):
        return lid % (x - 13, y + 3, x, y - 11, x + 13, y + 3, INK, 4.5)
    if kind == 'closed':
        return lid % (x - 13, y, x, y + 6, x + 13, y, INK, 4) + (
            line(x - (11 if x < 100 else -11), y + 2, x - (15 if x < 100 else -15), y + 6, INK, 2.5) if c['fem'] else '')
    if kind == 'half':
        out.append(path('M%g %g A13 %g 0 0 0 %g %g Z' % (x - 13, y - 1, ry, x + 13, y - 1), '#FFFFFF', None, 0))
        out.append(path('M%g %g A%g %g 0 0 0 %g %g Z' % (x - iris, y - 1, iris, iris, x + iris, y - 1),
                        c['eyes'], None, 0))
        out.append(ellipse(x, y + 2, 3, 3, INK))
        out.append(line(x - 14, y - 1, x + 14, y - 2, INK, 4.5))
        return ''.join(out)
    if kind == 'wide':
        ry += 3
        iris -= 1.5
    if kind == 'big':
        ry += 2
        iris += 2
    out.append(ellipse(x, y, 13, ry, '#FFFFFF'))
    out.append(ellipse(x, y + 1, iris, min(iris, ry), c['eyes']))
    out.append(ellipse(x, y + 1, iris * 0.45, min(iris, ry) * 0.45, INK))
    out.append(ellipse(x - iris * 0.4, y - iris * 0.35, 2.4, 2.4, '#FFFFFF'))
    if kind in ('big', 'tearful'):
        out.append(ellipse(x + iris * 0.35, y + iris * 0.4, 1.6, 1.6, '#FFFFFF'))
        out.append(path('M%g %g Q%g %g %g %g' % (x - 12, y + ry - 1, x, y + ry + 3, x + 12, y + ry - 1),
                        'none', '#9ED2F0', 2.5))
    out.append(lid % (x - 14, y + 2, x, y - ry * 1.9, x + 14, y + 1, INK, 4.5))
    if c['fem']:
        side = -1 if x < 100 else 1
        out.append(line(x + side * 13, y - 2, x + side * 18, y - 7, INK, 3))
    return ''.join(out)


BROW = {  # inner and outer lift (negative is up)
    'flat': (0, 0), 'soft': (-2, 2), 'angry': (7, -4), 'worried': (-8, 4), 'raised': (-7, -6),
}


def _brows(kind, c):
    width = 8 if 'heavy' in c.get('extras', ()) else 5
    colour = dark(c['hair'], 0.25) if c['style'] not in ('knit',) else '#9A948C'
    out = []
    for side in (-1, 1):
        ex = 100 + side * 28
        k = kind
        if kind == 'cocked':
            k = 'raised' if side == 1 else 'flat'
        inner, outer = BROW[k]
        y = 88
        out.append('<path d="M%g %g Q%g %g %g %g" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round"/>'
                   % (ex - side * 12, y + inner, ex + side * 2, y - 4 + (inner + outer) / 2, ex + side * 15, y + outer,
                      colour, width))
    return ''.join(out)


def _mouth(kind, c):
    y = 162 if 'moustache' in c.get('extras', ()) else 158
    lip = dark(SKIN[c['skin']][1], 0.35)
    if kind == 'flat':
        return line(89, y, 111, y, lip, 4)
    if kind == 'small':
        return path('M92 %g Q100 %g 108 %g' % (y, y + 3, y), 'none', lip, 4)
    if kind == 'smile':
        return path('M84 %g Q100 %g 116 %g' % (y - 4, y + 10, y - 4), 'none', lip, 4)
    if kind == 'laugh':
        return (path('M82 %g L118 %g Q100 %g 82 %g Z' % (y - 5, y - 5, y + 22, y - 5), '#7A2A2E', lip, 3)
                + path('M90 %g Q100 %g 110 %g Q100 %g 90 %g Z' % (y + 8, y + 3, y + 8, y + 15, y + 8), '#D9706E', None, 0))
    if kind == 'frown':
        return path('M86 %g Q100 %g 114 %g' % (y + 5, y - 6, y + 5), 'none', lip, 4)
    if kind == 'o':
        return ellipse(100, y + 2, 7, 9, '#7A2A2E', lip, 3)
    if kind == 'smirk':
        return path('M88 %g Q104 %g 116 %g' % (y + 1, y + 4, y - 8), 'none', lip, 4)
    return path('M84 %g q5 -5 8 0 q5 5 8 0 q5 -5 8 0 q5 5 8 0' % y, 'none', lip, 3.5)


def face_group(code, n, defs):
    """The front of the head in a 200 x 200 frame."""
    c = dict(CAST.get(code) or EXTRAS[code])
    c.setdefault('fem', False)
    extras = c.get('extras', ())
    skin, shade = SKIN[c['skin']]
    eyes, brows, mouth, marks = EXPRESSIONS.get(n) or SCENE_EXPRESSIONS[n]
    out = [ellipse(30, 114, 10, 16, skin, INK, 3), ellipse(170, 114, 10, 16, skin, INK, 3),
           path(_face_outline(c), defs.shaded(skin, 0.16), INK, 3.5)]
    out.append(path('M40 150 C52 180 80 190 100 190 C86 184 58 172 40 150 Z', shade, None, 0, ' opacity="0.5"'))
    if 'stubble' in extras:
        out.append(path('M40 140 C48 180 78 193 100 193 C122 193 152 180 160 140 C146 168 126 176 100 176 '
                        'C74 176 54 168 40 140 Z', '#4A3A34', None, 0, ' opacity="0.22"'))
    if 'beard' in extras:
        out.append(path('M34 126 C36 186 70 212 100 212 C130 212 164 186 166 126 C152 160 132 170 100 170 '
                        'C68 170 48 160 34 126 Z', '#E9E5DE', INK, 2.5))
    if 'lines' in extras:
        out += [path('M60 126 q12 6 24 0', 'none', shade, 2.5), path('M116 126 q12 6 24 0', 'none', shade, 2.5),
                path('M74 60 q26 -6 52 0', 'none', shade, 2.5) if c['style'] != 'knit' else '',
                path('M78 140 q-6 14 4 24', 'none', shade, 2.5), path('M122 140 q6 14 -4 24', 'none', shade, 2.5)]
    out.append(path('M100 126 q-5 11 3 14', 'none', shade, 3))
    out.append(path(FRINGE[c['style']], defs.shaded(c['hair'], 0.3), INK, 3))
    if c['style'] in ('bob', 'long', 'swept', 'part', 'bun', 'slick'):
        out.append(path('M58 40 Q90 24 130 30', 'none', light(c['hair'], 0.35), 5, ' opacity="0.7"'))
    if c['style'] == 'short':
        out += [path('M30 96 Q30 80 36 74 L40 100 Z', '#9A9AA0', None, 0), path('M170 96 Q170 80 164 74 L160 100 Z',
                                                                               '#9A9AA0', None, 0)]
    if c['style'] == 'cap':
        out += [path('M22 64 C26 6 174 6 178 64 Z', '#1F2F52', INK, 3), rect(20, 56, 160, 18, '#141E36', INK, 3, 4),
                path('M22 72 Q100 100 178 72 Q100 84 22 72 Z', '#10172A', INK, 3),
                ellipse(100, 38, 10, 12, BRASS, INK, 2.5)]
    if c['style'] == 'knit':
        out.append(path('M26 80 C22 -2 178 -2 174 80 Z', '#A8453A', INK, 3))
        out.append(rect(22, 62, 156, 24, '#8E3730', INK, 3, 8))
        out += [line(34 + i * 12, 66, 34 + i * 12, 82, '#6E2A24', 2.5) for i in range(12)]
        out += [path('M30 100 Q26 124 36 140 L40 104 Z', c['hair'], INK, 2),
                path('M170 100 Q174 124 164 140 L160 104 Z', c['hair'], INK, 2)]
    out.append(_brows(brows, c))
    out += [_eye(72, eyes, c, shade), _eye(128, eyes, c, shade)]
    if 'moustache' in extras:
        out.append(path('M76 150 Q100 136 124 150 Q112 158 100 151 Q88 158 76 150 Z', c['hair'], INK, 2.5))
    if 'beard' in extras:
        out.append(path('M78 150 Q100 138 122 150 Q110 156 100 152 Q90 156 78 150 Z', '#F2EFEA', INK, 2))
    out.append(_mouth(mouth, c))
    if 'glasses' in extras:
        out += [ellipse(72, 112, 19, 17, '#FFFFFF', '#2A2A2E', 3.5, ' fill-opacity="0.12"'),
                ellipse(128, 112, 19, 17, '#FFFFFF', '#2A2A2E', 3.5, ' fill-opacity="0.12"'),
                path('M91 110 Q100 104 109 110', 'none', '#2A2A2E', 3.5), line(53, 108, 34, 104, '#2A2A2E', 3.5),
                line(147, 108, 166, 104, '#2A2A2E', 3.5)]
    if 'specs' in extras:
        out += [rect(52, 98, 40, 28, '#FFFFFF', BRASS, 3.5, 9, ' fill-opacity="0.12"'),
                rect(108, 98, 40, 28, '#FFFFFF', BRASS, 3.5, 9, ' fill-opacity="0.12"'),
                path('M92 108 Q100 102 108 108', 'none', BRASS, 3),
                path('M52 108 Q36 150 40 200', 'none', BRASS, 1.8, ' stroke-dasharray="3 3"')]
    if 'blush' in marks:
        out += [ellipse(64, 140, 15, 7, '#EE8C8C', extra=' opacity="0.6"'),
                ellipse(136, 140, 15, 7, '#EE8C8C', extra=' opacity="0.6"')]
        out += [line(58 + i * 6, 144, 62 + i * 6, 136, '#D86A6A', 1.8) for i in range(3)]
        out += [line(130 + i * 6, 144, 134 + i * 6, 136, '#D86A6A', 1.8) for i in range(3)]
    if 'tears' in marks:
        out += [path('M64 124 q-4 14 0 22 q6 -2 4 -10 Z', '#9ED2F0', '#5A9AC0', 1.5),
                path('M136 124 q4 14 0 22 q-6 -2 -4 -10 Z', '#9ED2F0', '#5A9AC0', 1.5)]
    if 'sweat' in marks:
        out.append(path('M166 56 q-10 16 0 22 q10 -6 0 -22 Z', '#BFE4F6', '#5A9AC0', 2))
    return ''.join(out)


def face(code, n):
    return picture(200, 200, lambda d: face_group(code, n, d))


# --- outfits: style, main colour, inner colour, legs, shoes, neck piece, extras ---
OUTFITS = {
    6011: ('coat', '#B89A6A', '#2A3A5C', '#2A2A34', '#5A3A24', 'scarf', ('belt',)),
    6012: ('skirt', '#2F6F73', '#F3EBDD', '#1E2A44', '#1A1A22', 'collar', ()),
    6013: ('gown', '#7A2440', '#7A2440', '#7A2440', '#C9A45C', 'none', ('necklace',)),
    6014: ('vest', '#3E6FA0', '#F6F0E2', '#E8E2D2', '#7A4A2A', 'open', ('chain',)),
    6000: ('coat', '#22304A', '#1A1F2C', '#16181F', '#1A1A22', 'hood', ()),
    6031: ('coat', '#5E5A52', '#3A3E48', '#2E3038', '#2A1E18', 'tie', ()),
    6032: ('vest', '#6A4A30', '#E6E0D4', '#3A3530', '#2A1E18', 'tie', ()),
    6033: ('suit', '#1A1C24', '#F3EBDD', '#1A1C24', '#101014', 'bow', ()),
    6034: ('sweater', '#9A3A2A', '#9A3A2A', '#4A4036', '#2A1E18', 'collar', ()),
    6041: ('suit', '#6E1E2A', '#F3EBDD', '#22202A', '#101014', 'bow', ('buttons',)),
    6042: ('vest', '#1E1C24', '#F3EBDD', '#22202A', '#101014', 'bow', ()),
    6043: ('coat', '#2F4A3A', '#22202A', '#22202A', '#101014', 'collar', ()),
    6044: ('suit', '#C8B28A', '#2A3A5C', '#C8B28A', '#5A3A24', 'tie', ('pocket',)),
    6051: ('dress', '#5C2A4E', '#5C2A4E', '#3A2034', '#2A1A24', 'shawl', ()),
    6052: ('skirt', '#B8923A', '#F3EBDD', '#4A3A2E', '#3A2418', 'collar', ()),
    6053: ('gown', '#18161E', '#18161E', '#18161E', '#C9A45C', 'none', ('necklace',)),
    6054: ('coat', '#4F8FB8', '#F3EBDD', '#2A2A34', '#3A2418', 'scarf', ('belt',)),
    6061: ('suit', '#1F2F52', '#BFD0E4', '#1A2440', '#101014', 'tie', ('badge', 'belt')),
    6062: ('coat', '#D8C13A', '#1F2F52', '#1A2440', '#101014', 'collar', ('stripes',)),
    6063: ('sweater', '#5A6E5A', '#5A6E5A', '#3A3A44', '#4A3A2A', 'none', ()),
    6064: ('vest', '#7A2A2A', '#DCE6F0', '#2E3038', '#2A1E18', 'bow', ('chain',)),
    6071: ('coat', '#D4A532', '#E8E0CC', '#3A4A5A', '#22252C', 'none', ('boots',)),
    6072: ('sweater', '#E8E0CC', '#E8E0CC', '#4A5A3A', '#3A3022', 'none', ('apron',)),
    6073: ('suit', '#6A5238', '#E8E0CC', '#6A5238', '#2A1E18', 'tie', ()),
    6074: ('vest', '#3A6A5A', '#E8E0CC', '#3A3A44', '#22252C', 'collar', ('boots',)),
    6091: ('suit', '#E8E4DA', '#6C8EBF', '#E8E4DA', '#8A6A4A', 'open', ()),
    6092: ('suit', '#1C1C20', '#A8573E', '#2A3040', '#101014', 'open', ()),
    6093: ('coat', '#8A2A3A', '#F3EBDD', '#1A1C24', '#101014', 'bow', ('pocket',)),
    6094: ('sweater', '#3A8A8A', '#3A8A8A', '#E8E4DA', '#8A6A4A', 'collar', ()),
    6131: ('suit', '#16171D', '#F3EBDD', '#16171D', '#0C0C10', 'bow', ('pocket',)),
    6132: ('vest', '#55585F', '#F3EBDD', '#55585F', '#0C0C10', 'tie', ('chain',)),
    6081: ('dress', '#26242E', '#26242E', '#1A1820', '#101014', 'collar', ()),
    6133: ('robe', '#6A1C26', '#E6D6C0', '#2A2024', '#2A1A18', 'none', ()),
    6134: ('suit', '#D8D2C2', '#6C8EBF', '#D8D2C2', '#5A3A24', 'tie', ('badge',)),
}
BUILD = {'slim': (102, 78), 'medium': (124, 98), 'broad': (138, 106), 'stout': (136, 126)}


def _body(code, index, d, n=12):
    """A standing figure in the 560 x 1120 frame, head frame at (180, 130)."""
    c = CAST.get(code) or EXTRAS[code]
    style, main, inner, legs, shoes, neck, extras = OUTFITS[index]
    sw, ww = BUILD[c['build']]
    skin, shade = SKIN[c['skin']]
    x0, x1 = 280 - sw, 280 + sw
    out = []
    if c['style'] in BACK_HAIR:
        out.append(group(path(BACK_HAIR[c['style']], dark(c['hair'], 0.15), INK, 3), 'translate(180 130)'))
    # legs and shoes
    if style in ('gown', 'dress'):
        hem = 1080 if style == 'gown' else 930
        if style == 'dress':
            out += [rect(238, 900, 30, 170, skin, INK, 3), rect(292, 900, 30, 170, skin, INK, 3)]
            out += [ellipse(248, 1080, 26, 13, shoes, INK, 3), ellipse(312, 1080, 26, 13, shoes, INK, 3)]
        out.append(path('M%g 640 L%g %g Q280 %g %g %g L%g 640 Z' % (280 - ww, 280 - ww - 90, hem, hem + 24,
                                                                    280 + ww + 90, hem, 280 + ww),
                        d.shaded(main), INK, 3))
        out.append(path('M250 700 Q236 880 220 %g M300 700 Q320 880 340 %g' % (hem, hem), 'none', dark(main, 0.3), 3))
    elif style == 'skirt':
        out += [rect(238, 860, 30, 200, dark(legs, 0.1), INK, 3), rect(292, 860, 30, 200, dark(legs, 0.1), INK, 3)]
        out += [ellipse(248, 1072, 26, 13, shoes, INK, 3), ellipse(312, 1072, 26, 13, shoes, INK, 3)]
        out.append(path('M%g 660 L%g 880 L%g 880 L%g 660 Z' % (280 - ww, 280 - ww - 30, 280 + ww + 30, 280 + ww),
                        d.shaded(legs), INK, 3))
    else:
        lw = ww * 0.48
        out.append(path('M%g 680 L%g 1068 L%g 1068 L282 760 L%g 1068 L%g 1068 L%g 680 Z' % (
            280 - ww + 4, 280 - ww + 14, 280 - 8, 302, 280 + ww - 14, 280 + ww - 4), d.shaded(legs), INK, 3))
        out.append(line(280 - lw, 760, 280 - lw + 4, 1060, dark(legs, 0.3), 2))
        boot = 'boots' in extras
        for sx in (280 - ww / 2 - 6, 280 + ww / 2 + 6):
            if boot:
                out.append(rect(sx - 32, 960, 64, 110, shoes, INK, 3, 10))
            out.append(ellipse(sx, 1074, 40, 16, shoes, INK, 3))
    # arms behind the garment's sides
    for side in (-1, 1):
        sx = 280 + side * sw
        sleeve = main if style not in ('vest',) else inner
        out.append(path('M%g 392 Q%g 540 %g 690 L%g 690 Q%g 540 %g 420 Z' % (
            sx, sx + side * 26, sx + side * 22, sx - side * 24, sx - side * 14, sx - side * 40),
            d.shaded(sleeve), INK, 3))
        out.append(ellipse(sx, 712, 19, 25, skin, INK, 3))
    # neck
    out.append(rect(258, 300, 44, 80, skin, INK, 3))
    out.append(path('M258 330 Q280 352 302 330 L302 350 Q280 366 258 350 Z', shade, None, 0))
    # upper garment
    top = 'M%g 372 Q%g 376 %g 400 L%g 700 L%g 700 L%g 400 Q%g 376 %g 372 Q280 400 %g 372 Z' % (
        240, x0 + 10, x0, 280 - ww, 280 + ww, x1, x1 - 10, 320, 240)
    if style in ('coat', 'robe'):
        hem = 980 if style == 'coat' else 1010
        top = 'M240 372 Q%g 376 %g 400 L%g %g L%g %g L%g 400 Q%g 376 320 372 Q280 400 240 372 Z' % (
            x0 + 10, x0, 280 - ww - 40, hem, 280 + ww + 40, hem, x1, x1 - 10)
    if style not in ('gown', 'dress') or True:
        out.append(path(top, d.shaded(inner if style in ('vest',) else main), INK, 3))
    if style in ('gown', 'dress'):
        out.append(path('M%g 372 Q280 430 %g 372' % (240, 320), 'none', dark(main, 0.3), 3))
        if neck == 'shawl':
            out.append(path('M%g 390 Q280 520 %g 390 L%g 470 Q280 600 %g 470 Z' % (x0 + 6, x1 - 6, x1 + 6, x0 - 6),
                            d.shaded(IVORY, 0.2), INK, 3))
    elif style == 'sweater':
        out += [path('M%g %g Q280 %g %g %g' % (280 - ww + 6, y, y + 10, 280 + ww - 6, y), 'none', dark(main, 0.2), 2.5)
                for y in range(440, 700, 36)]
        out.append(path('M246 372 Q280 400 314 372 L320 392 Q280 420 240 392 Z', dark(main, 0.1), INK, 3))
    else:
        # shirt front and lapels
        out.append(path('M250 376 L280 560 L310 376 Z', inner if style != 'vest' else main, INK, 3))
        if style == 'vest':
            out.append(path('M%g 420 L262 560 L262 690 L%g 690 Z' % (280 - ww + 8, 280 - ww + 4), d.shaded(main),
                            INK, 3))
            out.append(path('M%g 420 L298 560 L298 690 L%g 690 Z' % (280 + ww - 8, 280 + ww - 4), d.shaded(main),
                            INK, 3))
        else:
            out.append(path('M240 374 L224 430 L268 470 L280 560 L250 380 Z', dark(main, 0.2), INK, 3))
            out.append(path('M320 374 L336 430 L292 470 L280 560 L310 380 Z', dark(main, 0.28), INK, 3))
        if style in ('coat',):
            out.append(line(280, 560, 280, 970, dark(main, 0.4), 3))
        if style == 'robe':
            out.append(path('M250 376 L320 700 L300 1000', 'none', dark(main, 0.4), 4))
    if neck == 'tie':
        out.append(path('M272 392 L288 392 L294 520 L280 540 L266 520 Z', RED if code != 6 else '#14203A', INK, 2.5))
    elif neck == 'bow':
        out.append(path('M280 392 L252 378 L252 406 Z M280 392 L308 378 L308 406 Z', '#141418', INK, 2.5))
    elif neck == 'scarf':
        out.append(path('M244 368 Q280 404 316 368 L322 396 Q280 430 238 396 Z', '#2A3A5C', INK, 3))
        out.append(path('M300 400 L318 540 L294 546 L286 410 Z', '#2A3A5C', INK, 3))
    elif neck == 'hood':
        out.append(path('M224 372 Q280 330 336 372 L340 410 Q280 440 220 410 Z', dark(main, 0.2), INK, 3))
    elif neck == 'collar':
        out.append(path('M244 372 L262 404 L280 384 L298 404 L316 372', '#F3EBDD', INK, 3))
    elif neck == 'open':
        out.append(path('M262 380 L280 430 L298 380', skin, INK, 2.5))
    if 'belt' in extras:
        y = 640 if style != 'coat' else 660
        out.append(rect(280 - ww - (14 if style == 'coat' else 0), y, 2 * ww + (28 if style == 'coat' else 0), 24,
                        dark(main, 0.45), INK, 3))
        out.append(rect(268, y - 2, 24, 28, BRASS, INK, 2.5, 3))
    if 'buttons' in extras:
        out += [ellipse(280 + dx, y, 5, 5, BRASS, INK, 1.5) for y in (580, 620, 660) for dx in (-20, 20)]
    if 'badge' in extras:
        out.append(path('M330 450 l14 -8 l14 8 l-2 18 l-12 8 l-12 -8 Z', BRASS, INK, 2.5))
    if 'pocket' in extras:
        out.append(path('M318 470 L352 470 L346 456 L338 464 L332 454 L324 464 Z', RED, INK, 2))
    if 'chain' in extras:
        out.append(path('M262 600 Q290 630 320 596', 'none', BRASS, 3))
    if 'necklace' in extras:
        out.append(path('M254 372 Q280 412 306 372', 'none', BRASS, 3) + ellipse(280, 404, 7, 9, '#E6E8F0', INK, 2))
    if 'stripes' in extras:
        out += [rect(280 - ww - 30, y, 2 * ww + 60, 14, '#DCE2E6', None, 0, 0, ' opacity="0.85"') for y in (760, 820)]
    if 'apron' in extras:
        out.append(path('M%g 560 L%g 940 L%g 940 L%g 560 Z' % (280 - ww + 10, 280 - ww, 280 + ww, 280 + ww - 10),
                        d.shaded('#4E6E46'), INK, 3))
    out.append(group(face_group(code, n, d), 'translate(180 130)'))
    return ''.join(out)


def figure(code, index):
    return picture(560, 1120, lambda d: _body(code, index, d))


def bust(code, index):
    """The talk-box picture: the standing picture's head and shoulders, face at the same size."""
    return picture(300, 300, lambda d: group(_body(code, index, d), 'translate(-130 -110)'))


def outfit_icon(code, index, backdrop):
    return picture(120, 120, lambda d: ellipse(60, 60, 58, 58, backdrop, INK, 3)
                   + group(_body(code, index, d), 'translate(4 -18) scale(0.2)'))


def person(code, d, n=12, index=None):
    """A standing figure with an expression, in the 560 x 1120 frame, for drawn scenes."""
    return _body(code, index or 6000 + code * 10 + 1, d, n)


def closeup(code, n, d, light_from='#FFD98A'):
    """A dramatic head-and-shoulders close-up for a 720 x 720 cut scene."""
    return (rect(0, 0, 720, 720, d.vertical('#0C0E16', '#1E2A44'))
            + ellipse(200, 160, 520, 520, d.glow(light_from, 0.35))
            + group(person(code, d, n), 'translate(-398 -268) scale(2.6)')
            + path('M720 0 L720 720 L380 720 Q560 360 720 0 Z', '#05070C', None, 0, ' opacity="0.45"'))
