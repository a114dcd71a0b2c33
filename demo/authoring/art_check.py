"""Checks of the demo's pictures, run by check.py: every picture a row or table refers to is
a drawn picture, not a label card standing in for one, and no picture draws words other
than the texts the player is meant to read.

    errors = check_pictures(demo_folder)
"""
import glob
import json
import os
import xml.etree.ElementTree as ET

SHAPES = {'rect', 'path', 'circle', 'ellipse', 'line', 'polygon', 'polyline', 'image', 'use'}
TEXTS = {'text', 'tspan', 'textPath'}
# full-screen colours the background effects lay over a scene; plain by design
OVERLAYS = {'BLACK', 'WHITE', 'RECALL', 'Highlighting'}


def _tag(element):
    return element.tag.rsplit('}', 1)[-1]


def _json(path):
    with open(path, encoding='utf-8') as f:
        return json.load(f)


def meant_texts(demo):
    """Every text the content gives the player: the text table and the script lines."""
    out = set()
    english = os.path.join(demo, 'scripts', 'Scripts', 'English')
    for f in glob.glob(os.path.join(english, '*.json')):
        for row in _json(f):
            for key in ('STRING', 'SCRIPT'):
                if isinstance(row, dict) and isinstance(row.get(key), str):
                    out.add(row[key].strip())
    return out


def referenced(demo):
    """(what refers to it, picture source path without extension) for every picture rows and tables name."""
    scripts = os.path.join(demo, 'scripts', 'Scripts')

    def table(name):
        path = os.path.join(scripts, name)
        return _json(path) if os.path.exists(path) else []
    refs = []
    for f in sorted(glob.glob(os.path.join(scripts, '*_*.json'))):
        base = os.path.basename(f)
        if not base.startswith(('DIR_', 'SIDE_', 'EPI_')):
            continue
        for i, r in enumerate(_json(f), 1):
            where = '%s row %d' % (base, i)
            bg = r.get('BG', {}).get('BG_IMG', '')
            if bg and bg not in OVERLAYS:
                refs.append((where + ' BG_IMG', 'bg/Textures/BG/' + bg))
            cut = r.get('CUT_SCENE', {}).get('CUT_NAME', 0)
            if cut:
                refs.append((where + ' CUT_NAME', 'cutscene/Textures/CutScene/%d' % cut))
            ch = r.get('CHARACTER', {})
            if ch.get('CHAR_CLOTH'):
                refs.append((where + ' CHAR_CLOTH', 'costume/Textures/Costume/%d' % ch['CHAR_CLOTH']))
            if ch.get('CHAR_TORSO'):
                refs.append((where + ' CHAR_TORSO', 'torso/Textures/Torso/%d' % ch['CHAR_TORSO']))
            if ch.get('CHAR_FACE') and ch.get('CHAR_CODE'):
                refs.append((where + ' CHAR_FACE', ('atlas/Atlas/Char_%d' % ch['CHAR_CODE'], str(ch['CHAR_FACE']))))
    for s in table('SELECT.json'):
        if s.get('IMAGE'):
            refs.append(('SELECT %d IMAGE' % s['SELECT_INDEX'], 'imagechoice/Textures/ImageChoice/' + s['IMAGE']))
    for e in table('EVIDENCE.json'):
        refs.append(('EVIDENCE %d' % e['INDEX'], 'evidence/Textures/Evidence/' + e['EVID_PRE']))
        refs.append(('EVIDENCE %d sprite' % e['INDEX'], ('atlas/Atlas/Evidence', e['EVID_PRE'])))
    for c in table('CHAR_CLOTH.json'):
        refs.append(('CHAR_CLOTH %d' % c['INDEX'], 'costume/Textures/Costume/%d' % c['INDEX']))
        refs.append(('CHAR_CLOTH %d sprite' % c['INDEX'], ('atlas/Atlas/Cloth', str(c['INDEX']))))
    for s in table('SHOP.json'):
        refs.append(('SHOP %d' % s['INDEX'], ('atlas/Atlas/Shop', str(s['INDEX']))))
    for r in table('ENDING_SEQ.json'):
        n = r['SCEN_NUMBER']
        refs += [('ENDING_SEQ %d' % r['INDEX'], p) for p in (
            'illust/Textures/Illust/9000%d' % n, 'share/Textures/Share/9000%d' % n,
            'record/Textures/Record/ENDING_%02d' % n, 'record/Textures/Record/ENDING_%02d_LOCK' % n)]
    for r in table('DIRECTION_SEQ.json'):
        if r.get('TYPE') == 5:
            n, f = r['SCEN_NUMBER'], r['DIRECTION_FILE']
            refs += [('DIRECTION_SEQ %d' % r['INDEX'], p) for p in (
                'illust/Textures/Illust/9100%d' % n, 'share/Textures/Share/910%02d' % n)]
            refs += [('DIRECTION_SEQ %d' % r['INDEX'], ('atlas/Atlas/SideStory', f + s))
                     for s in ('', '_ENABLE', '_DISABLE')]
    for a in table('ADS.json'):
        refs += [('ADS %s' % a['IMAGE_NAME'], 'ads/Ads/' + a[k]) for k in ('IMAGE_NAME', 'BANNER_NAME')]
    return refs


def _source(demo, ref):
    """The source file of a picture, or of an atlas sprite; None when the content lacks it."""
    if isinstance(ref, tuple):
        atlas_base, sprite = ref
        path = os.path.join(demo, atlas_base + '.atlas.json')
        if not os.path.exists(path):
            return None
        rel = _json(path).get('sprites', {}).get(sprite)
        return os.path.join(os.path.dirname(path), rel) if rel else None
    for ext in ('.svg', '.png'):
        if os.path.exists(os.path.join(demo, ref + ext)):
            return os.path.join(demo, ref + ext)
    return None


def _look(path):
    """(number of drawn shapes, texts drawn) of an SVG picture."""
    root = ET.parse(path).getroot()
    shapes, words = 0, []
    for el in root.iter():
        tag = _tag(el)
        if tag in SHAPES:
            shapes += 1
        elif tag == 'text':
            words.append(' '.join(''.join(el.itertext()).split()))
    return shapes, words


def check_pictures(demo):
    errors = []
    meant = meant_texts(demo)
    seen = {}
    for where, ref in referenced(demo):
        src = _source(demo, ref)
        if src is None:
            continue    # a missing picture is the packer's lint to report
        if src not in seen:
            seen[src] = _look(src) if src.endswith('.svg') else None
        look = seen[src]
        if look is None:
            continue
        shapes, words = look
        # words on a frame, or one flat fill, stand in for a picture that was never drawn
        if words and shapes <= 3 or shapes <= 1:
            errors.append('%s: %s is a label card, not a picture' % (where, os.path.relpath(src, demo)))
    for svg in sorted(glob.glob(os.path.join(demo, '*', '**', '*.svg'), recursive=True)):
        if os.path.relpath(svg, demo).startswith('authoring'):
            continue
        words = seen[svg][1] if seen.get(svg) else _look(svg)[1]
        for w in words:
            if w and w not in meant:
                errors.append('%s draws the words "%s", which are no text meant for the player'
                              % (os.path.relpath(svg, demo), w))
    return errors
