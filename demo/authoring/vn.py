"""Helpers for writing episodes compactly.

An episode is a list of rows built with the functions below; `build_episode`
numbers the rows, expands choice groups into a prompt row, one head row per
option and the option's own rows, and returns the direction rows, the script
lines and the SELECT rows of the episode.
"""

# character keys -> character code
CODE = {
    'me': 1, 'mh': 3, 'gu': 4, 'hj': 5, 'js': 6, 'dh': 7, 'jy': 9, 'tj': 13,
    'mr': 8,   # the victim; speaks only off stage
}


def outfit(code, slot=1):
    """Outfit index of a character's outfit slot (also its torso number)."""
    return 6000 + code * 10 + slot


# talk box styles
MONOLOG, TALK_OTHER, TALK_ME = 1, 2, 3

# background effects
NONE, FADE_OUT, FADE_IN, FLICKER, SHAKING, DARK, RECALL, HIGHLIGHT, BLINK = range(9)

# faces
F = dict(none=1, smile=2, laugh=3, fluster=4, annoy=5, tough=6, smirk=7,
         unconcern=8, glad=9, surprise=10, cry=11, compose=12, displeased=13,
         listen=14, smileblush=15, laughblush=16, flusterblush=17,
         composeblush=18, puppy=19, proposed=20)


def _row(text='', **kw):
    return dict(kind='row', text=text, **kw)


def n(text, **kw):
    """Narration in the monolog box."""
    return _row(text, box=MONOLOG, **kw)


def me(text, face='compose', **kw):
    """The protagonist speaks: torso and face in the talk box, no stage body."""
    return _row(text, box=TALK_ME, who='me', face=face, **kw)


def say(who, text, face='compose', **kw):
    """Another character speaks, standing on the stage."""
    return _row(text, box=TALK_OTHER, who=who, face=face, stand=True, **kw)


def off(who, text, **kw):
    """A voice from off stage: name plate only."""
    return _row(text, box=TALK_OTHER, who=who, stand=False, **kw)


def stage(**kw):
    """A row with no line (a cut scene, a sound, a pause)."""
    return _row('', **kw)


def opt(text, rows, **kw):
    """One option of a choice group.

    kw: qty (clovers), ad (1), hidden (1), image (picture name), link
    (direction index), intim=(who, points), bad (bad-ending index), sel
    (explicit SELECT_INDEX), key (name to refer to the choice elsewhere).
    """
    return dict(kind='opt', text=text, rows=rows, **kw)


def choice(prompt, options, time=0):
    """A choice group: `prompt` is the row whose line is followed by the choices."""
    return dict(kind='choice', prompt=prompt, options=options, time=time)


class Ids:
    """Global counters shared by every episode."""

    def __init__(self):
        self.select_index = 102   # 101 is kept for the first paid choice
        self.select_code = 1
        self.keys = {}          # choice key -> SELECT_INDEX
        self.selects = []       # SELECT rows in file order


def _char(r, code_override=None):
    who = r.get('who')
    if not who:
        return dict(CHAR_STAND=0, CHAR_CODE=0, CHAR_FACE=0, CHAR_CLOTH=0, CHAR_TORSO=0)
    code = CODE[who]
    face = F[r.get('face', 'compose')] if r.get('face') is not None else 0
    cloth = r.get('cloth') or outfit(code)
    if who == 'me':
        return dict(CHAR_STAND=0, CHAR_CODE=1, CHAR_FACE=face, CHAR_CLOTH=0,
                    CHAR_TORSO=r.get('torso', outfit(1)))
    if r.get('stand'):
        return dict(CHAR_STAND=1, CHAR_CODE=code, CHAR_FACE=face, CHAR_CLOTH=cloth,
                    CHAR_TORSO=0)
    return dict(CHAR_STAND=0, CHAR_CODE=code, CHAR_FACE=0, CHAR_CLOTH=0, CHAR_TORSO=0)


def _direction_row(index, r, script_type, dir_index, voices):
    cut = r.get('cut', 0)
    cut_check = 0
    if cut:
        cut_check = 0 if r.get('hold') else 1
    if r.get('cutend'):
        cut_check = 1
    voice = ''
    if r.get('voice'):
        voice = 'VO_%d_%03d' % (dir_index, index)
        voices.append(dict(name=voice, who=r.get('who', ''), text=r['text']))
    return {
        'INDEX': index,
        'SCRIPT_TYPE': script_type,
        'ESCAPE': 1 if r.get('escape') else 0,
        'BGM': r.get('bgm', ''),
        'SOUND': r.get('se', ''),
        'VIB': r.get('vib', 0),
        'BG': {'BG_IMG': r.get('bg', ''), 'BG_EFFECT': r.get('eff', 0)},
        'TEXT': {'TEXT_SPEED': r.get('speed', 0), 'TEXT_BOX': r.get('box', 0) if r['text'] else 0,
                 'SCRIPT': '', 'VOICE': voice},
        'CHARACTER': _char(r),
        'CUT_SCENE': {'CUT_CHECK': cut_check, 'CUT_NAME': cut,
                      'CUT_X': r.get('cx', 0), 'CUT_Y': r.get('cy', 0)},
        'SELECT': {'SELECT_CODE': 0, 'SELECT_INDEX': 0, 'INDEX_BUTTON': 0, 'QTY': 0,
                   'ADVERTISEMENT': 0, 'TIME_LIMIT': 0, 'HIDDEN': 0},
        'BAD_INDEX': r.get('bad', 0),
    }


def build_episode(dir_index, items, ids):
    """Returns (direction rows, script rows, voices, facts) for one episode."""
    rows, script, voices = [], [], []
    facts = dict(choices=[], bad=[], links=[], cuts=[])
    next_type = [1]

    def emit(r, script_type):
        index = len(rows) + 1
        d = _direction_row(index, r, script_type, dir_index, voices)
        rows.append(d)
        if r['text']:
            script.append({'INDEX': index, 'SCRIPT': r['text']})
        if r.get('cut'):
            facts['cuts'].append(r['cut'])
        return d

    for it in items:
        if it['kind'] == 'row':
            emit(it, 0)
            continue
        prompt = emit(it['prompt'], 0)
        code = ids.select_code
        ids.select_code += 1
        prompt['SELECT']['SELECT_CODE'] = code
        prompt['SELECT']['TIME_LIMIT'] = it['time']
        group = []
        for o in it['options']:
            st = next_type[0]
            next_type[0] += 1
            head = emit(dict(kind='row', text=o['text'], who='me', face=None,
                             box=TALK_ME), st)
            head['CHARACTER'] = dict(CHAR_STAND=0, CHAR_CODE=1, CHAR_FACE=0,
                                     CHAR_CLOTH=0, CHAR_TORSO=0)
            head['TEXT']['TEXT_BOX'] = 0
            body = list(o['rows'])
            assert body, 'an option needs at least one row'
            if o.get('bad'):
                body[0] = dict(body[0], bad=o['bad'])
                body[-1] = dict(body[-1], escape=True)
            for b in body:
                emit(b, st)
            sel = o.get('sel')
            if not sel:
                sel = ids.select_index
                ids.select_index += 1
            if o.get('key'):
                assert o['key'] not in ids.keys, o['key']
                ids.keys[o['key']] = sel
            who, pts = o.get('intim', (None, 0))
            srow = {
                'SELECT_CODE': code, 'SELECT_INDEX': sel, 'INDEX_BUTTON': head['INDEX'],
                'QTY': o.get('qty', 0), 'ADVERTISEMENT': o.get('ad', 0), 'TIME_LIMIT': 0,
                'HIDDEN': o.get('hidden', 0), 'IMAGE': o.get('image', ''),
                'DIR_INDEX': o.get('link', 0),
                'INTIMACY': {'INDEX': CODE[who] if who else 0, 'QTY': pts},
            }
            ids.selects.append(srow)
            group.append(srow)
            facts['choices'].append(dict(sel=sel, bad=o.get('bad', 0), link=o.get('link', 0),
                                         hidden=o.get('hidden', 0), key=o.get('key')))
            if o.get('bad'):
                facts['bad'].append(o['bad'])
            if o.get('link'):
                facts['links'].append(o['link'])
    return rows, script, voices, facts
