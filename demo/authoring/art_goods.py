"""Pictures of things on sale and of the cross-promotion: shop banners (560 x 200) show
the goods themselves, character packs show the character; the promotion pictures show
the promoted stories' own scenes."""
from art_kit import INK, NAVY, TEAL, BRASS, IVORY, SEA, RED, FOG, dark, light, path, rect, ellipse, line, group, \
    picture, stars, moon
import art_objects as obj
import art_people as people


def _banner(d, colour, things):
    return (rect(4, 4, 552, 192, d.vertical(light(colour, 0.15), dark(colour, 0.25)), BRASS, 6, 18)
            + ellipse(120, 100, 120, 90, d.glow('#FFF1C8', 0.5)) + ''.join(things))


def _clovers(d, count):
    return [obj.clover(d, 80 + (k % 4) * 48 + (k // 4) * 20, 70 + (k // 4) * 50 + (k % 2) * 14, 0.55) for k in range(count)]


def _keys(d, count):
    return [obj.key(d, 90 + k * 34, 100, 0.45, BRASS if k % 2 else '#C8CCD4', -20 + k * 12) for k in range(count)] + [
        ellipse(120, 58, 44, 16, 'none', BRASS, 5)]


def _sack(d, colour='#A8865A', s=1.0):
    return group([path('M-60 60 Q-80 -20 -30 -40 L30 -40 Q80 -20 60 60 Z', d.shaded(colour), INK, 3),
                  path('M-30 -40 Q0 -60 30 -40', 'none', '#6A4A2A', 6)], 'translate(130 110) scale(%g)' % s)


def _magnifier(d):
    return group([ellipse(0, 0, 40, 40, '#BFE0E8', INK, 6, ' fill-opacity="0.5"'), line(28, 28, 70, 70, '#4A3020', 14)],
                 'translate(110 80)')


def _faces(d, codes):
    return [group(people.face_group(c, 2, d), 'translate(%g 30) scale(0.7)' % (40 + k * 70)) for k, c in enumerate(codes)]


def shop_item(index):
    def draw(d):
        if 3400 < index < 3500:
            code = index - 3400
            return _banner(d, people.OUTFITS[6000 + code * 10 + 1][1],
                           [group(people.face_group(code, 2, d), 'translate(40 8) scale(0.92)')])
        goods = {
            3201: (TEAL, lambda: _clovers(d, 3)), 3202: (TEAL, lambda: [_sack(d, '#7A9A5A', 0.8)] + _clovers(d, 2)),
            3203: (TEAL, lambda: [_sack(d)] + _clovers(d, 6)), 3204: (SEA, lambda: _keys(d, 3)),
            3205: (SEA, lambda: _keys(d, 6)), 3206: (FOG, lambda: [obj.no_ads(d, 130, 100, 0.7)]),
            3208: (SEA, lambda: [obj.bubble(d, 130, 100, 0.9)]), 3209: (RED, lambda: [obj.heart(d, 130, 110, 1.6)]),
            3301: (NAVY, lambda: [_magnifier(d)] + _clovers(d, 2)),
            3302: (TEAL, lambda: [obj.gift(d, 130, 110, 0.9, TEAL)]),
            3303: (NAVY, lambda: [obj.gift(d, 130, 110, 0.9, RED)] + [stars(260, 180, 5, 14, '#FFFFFF')]),
            3304: (FOG, lambda: [obj.gift(d, 130, 110, 0.9, BRASS)]),
            3305: (NAVY, lambda: [obj.chest(d, 130, 110, 0.8)]),
            3306: (SEA, lambda: _faces(d, (3, 4, 5, 6, 7, 9, 13))),
        }
        colour, things = goods.get(index, (TEAL, lambda: [obj.gift(d, 130, 110, 0.9)]))
        return _banner(d, colour, things())
    return picture(560, 200, draw)


def _lantern(d, x, y, s):
    return group([ellipse(0, 0, 260, 260, d.glow('#FFC870', 0.6)), rect(-40, -60, 80, 120, '#FFE2A0', INK, 5, 10),
                  rect(-50, -76, 100, 20, '#3A2A1A', INK, 4, 4), rect(-50, 58, 100, 18, '#3A2A1A', INK, 4, 4),
                  path('M-20 -76 Q0 -120 20 -76', 'none', '#3A2A1A', 6), ellipse(0, 0, 14, 22, '#FF9A3A')],
                 'translate(%g %g) scale(%g)' % (x, y, s))


def _forest(d, w, h):
    out = [rect(0, 0, w, h, d.vertical('#0C1820', '#1E3A3A'))]
    for k in range(9):
        x = (k * 97) % w
        out.append(path('M%g %g l-60 %g h120 Z' % (x, h * 0.2 + (k % 3) * 30, h * 0.8), '#0A1418', None, 0, ' opacity="0.9"'))
    return ''.join(out)


def _glasshouse(d, w, h):
    out = [rect(0, 0, w, h, d.vertical('#101830', '#2A3A5A')), stars(w, h // 2, 11, 40), moon(w * 0.8, h * 0.12, 30, '#141C34')]
    cx, base, gw = w / 2, h * 0.85, min(w * 0.7, h * 0.85)
    out.append(path('M%g %g L%g %g L%g %g L%g %g L%g %g Z' % (cx - gw / 2, base, cx - gw / 2, base - gw * 0.5, cx,
                                                              base - gw * 0.85, cx + gw / 2, base - gw * 0.5, cx + gw / 2,
                                                              base), '#BFE6D8', '#E6F0F0', 6, ' fill-opacity="0.25"'))
    for k in range(1, 6):
        x = cx - gw / 2 + gw * k / 6
        out.append(line(x, base, x, base - gw * 0.5 - (gw * 0.35) * (1 - abs(x - cx) / (gw / 2)), '#E6F0F0', 3))
    out.append(ellipse(cx, base - gw * 0.3, gw * 0.4, gw * 0.3, d.glow('#9AF0C0', 0.5)))
    for k in range(7):
        x = cx - gw * 0.4 + k * gw * 0.13
        tall, wide = gw * (0.2 + (k % 3) * 0.08), gw * 0.045
        out.append(path('M%g %g q-%g -%g 0 -%g q%g %g 0 %g' % (x, base, wide, tall * 0.6, tall, wide, tall * 0.6, tall),
                        '#3E8A5A', INK, 2))
    out.append(rect(0, base, w, h - base, '#101820'))
    return ''.join(out)


def promo(name, w, h):
    def draw(d):
        if 'LANTERN' in name:
            return _forest(d, w, h) + _lantern(d, w / 2, h / 2, min(w, h) / 500) + rect(3, 3, w - 6, h - 6, 'none', BRASS, 6,
                                                                                      12)
        return _glasshouse(d, w, h) + rect(3, 3, w - 6, h - 6, 'none', BRASS, 6, 12)
    return picture(w, h, draw)
