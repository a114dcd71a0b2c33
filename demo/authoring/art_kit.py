"""Shared drawing kit of the demo's pictures: the palette, SVG wrappers and a few shapes
every template uses (shaded fills, light, sky, sea, moon).

Pictures carry no text at all: everything a player reads is drawn by the screens."""

INK, NAVY, TEAL, BRASS, IVORY, SEA, RED, FOG = ('#141A26', '#1E2A44', '#2F6F73', '#C9A45C',
                                                '#F3EBDD', '#3B5A7A', '#8B1A1A', '#8C9AAE')
SKIN = {'light': ('#F6DCC6', '#E2B99C'), 'warm': ('#EDC7A6', '#D29E7C'),
        'tan': ('#D9A982', '#B98461'), 'old': ('#EACBB2', '#C9A188'), 'pale': ('#F4E2D6', '#D8BCAA')}


def svg(w, h, body, defs=''):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '%s%s\n</svg>\n' % (w, h, w, h, '<defs>%s</defs>\n' % defs if defs else '', body))


def mix(a, b, t):
    """Colour between a and b (t = 0 gives a)."""
    pa = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    pb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return '#%02X%02X%02X' % tuple(round(x + (y - x) * t) for x, y in zip(pa, pb))


def dark(c, t=0.35):
    return mix(c, '#0A0D16', t)


def light(c, t=0.35):
    return mix(c, '#FFF8EC', t)


class Defs:
    """Collects gradients so each picture declares every one once, under a stable id."""

    def __init__(self):
        self.items = {}

    def vertical(self, top, bottom, mid=None):
        key = ('v', top, bottom, mid)
        if key not in self.items:
            gid = 'g%d' % len(self.items)
            stops = [(0, top), (1, bottom)] if mid is None else [(0, top), (0.55, mid), (1, bottom)]
            self.items[key] = (gid, '<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">%s</linearGradient>' % (
                gid, ''.join('<stop offset="%g" stop-color="%s"/>' % s for s in stops)))
        return 'url(#%s)' % self.items[key][0]

    def shaded(self, colour, depth=0.38):
        """Light from the upper left: lit edge, the colour, a shadowed edge."""
        key = ('s', colour, depth)
        if key not in self.items:
            gid = 'g%d' % len(self.items)
            self.items[key] = (gid, '<linearGradient id="%s" x1="0" y1="0" x2="1" y2="0.25">'
                               '<stop offset="0" stop-color="%s"/><stop offset="0.45" stop-color="%s"/>'
                               '<stop offset="1" stop-color="%s"/></linearGradient>' % (
                                   gid, light(colour, depth / 2), colour, dark(colour, depth)))
        return 'url(#%s)' % self.items[key][0]

    def glow(self, colour, opacity=0.8):
        key = ('r', colour, opacity)
        if key not in self.items:
            gid = 'g%d' % len(self.items)
            self.items[key] = (gid, '<radialGradient id="%s"><stop offset="0" stop-color="%s" stop-opacity="%g"/>'
                               '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (
                                   gid, colour, opacity, colour))
        return 'url(#%s)' % self.items[key][0]

    def vignette(self, opacity=0.6):
        key = ('n', opacity)
        if key not in self.items:
            gid = 'g%d' % len(self.items)
            self.items[key] = (gid, '<radialGradient id="%s" r="0.75"><stop offset="0.5" stop-color="#000000" '
                               'stop-opacity="0"/><stop offset="1" stop-color="#000000" stop-opacity="%g"/>'
                               '</radialGradient>' % (gid, opacity))
        return 'url(#%s)' % self.items[key][0]

    def text(self):
        return ''.join(v[1] for v in self.items.values())


def picture(w, h, draw):
    """draw(defs) returns the body; the gradients it asked for are declared in front of it."""
    d = Defs()
    body = draw(d)
    return svg(w, h, body, d.text())


def path(d, fill, stroke=INK, width=3, extra=''):
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="%g" stroke-linejoin="round"%s/>' % (
        d, fill, stroke if stroke else 'none', width, extra)


def rect(x, y, w, h, fill, stroke=None, width=3, rx=0, extra=''):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"%s%s/>' % (
        x, y, w, h, rx, fill, ' stroke="%s" stroke-width="%g"' % (stroke, width) if stroke else '', extra)


def ellipse(cx, cy, rx, ry, fill, stroke=None, width=3, extra=''):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s"%s%s/>' % (
        cx, cy, rx, ry, fill, ' stroke="%s" stroke-width="%g"' % (stroke, width) if stroke else '', extra)


def line(x1, y1, x2, y2, stroke=INK, width=3, extra=''):
    return '<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g" stroke-linecap="round"%s/>' % (
        x1, y1, x2, y2, stroke, width, extra)


def group(body, transform='', opacity=None):
    attrs = (' transform="%s"' % transform if transform else '') + (
        ' opacity="%g"' % opacity if opacity is not None else '')
    return '<g%s>%s</g>' % (attrs, ''.join(body) if isinstance(body, (list, tuple)) else body)


def moon(cx, cy, r, sky):
    """A crescent: a full disc with a disc of the sky colour over one side."""
    return (ellipse(cx, cy, r * 2.6, r * 2.6, '#FFF6D8', extra=' opacity="0.10"')
            + ellipse(cx, cy, r, r, '#F7EFD2') + ellipse(cx + r * 0.45, cy - r * 0.2, r * 0.9, r * 0.9, sky))


def stars(w, h, seed, count=40, colour='#F7EFD2'):
    out = []
    s = seed
    for _ in range(count):
        s = (s * 1103515245 + 12345) & 0x7FFFFFFF
        x = s % w
        s = (s * 1103515245 + 12345) & 0x7FFFFFFF
        y = s % h
        out.append(ellipse(x, y, 1.6 + (s % 3) * 0.6, 1.6 + (s % 3) * 0.6, colour, extra=' opacity="0.8"'))
    return ''.join(out)


def waves(y0, y1, w, colour, rows=7, amp=6):
    """Rows of wave crests between y0 and y1, closer and larger towards the viewer."""
    out = []
    for i in range(rows):
        t = i / max(1, rows - 1)
        y = y0 + (y1 - y0) * t * t
        a = amp * (0.4 + t)
        step = 40 + 80 * t
        d = 'M0 %g' % y
        x = 0
        while x < w:
            d += ' q%g %g %g 0' % (step / 2, -a, step)
            x += step
        out.append('<path d="%s" fill="none" stroke="%s" stroke-width="%g" opacity="%g"/>' % (
            d, colour, 1.5 + 2.5 * t, 0.35 + 0.4 * t))
    return ''.join(out)
