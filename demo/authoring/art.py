#!/usr/bin/env python3
"""Writes the SVG sources of every picture and the tone sources of every sound the
content refers to.  The pictures share one look: shaded shapes in the navy, teal
and brass palette with a thin ink outline, drawn for the 720 x 1280 design size
(art_kit.py); the cast, places, scenes, objects and goods each have a module.

    python3 demo/authoring/art.py      (after build.py)
"""
import glob
import json
import os

import art_goods as goods
import art_objects as objects
import art_people as people
import art_places as places
import art_scenes as scenes
import art_sound as sound
from art_kit import FOG, picture, rect, ellipse, group, light, dark

HERE = os.path.dirname(os.path.abspath(__file__))
DEMO = os.path.dirname(HERE)
SCRIPTS = os.path.join(DEMO, 'scripts', 'Scripts')

CHAR_COLOUR = {1: '#6C8EBF', 2: '#3F4F7A', 3: '#5A5F6B', 4: '#7A8C5A', 5: '#9C4F6B', 6: '#3E6FA8',
               7: '#7A6245', 8: '#B8B0C8', 9: '#A8573E', 13: '#4A3B5C'}


def load(name):
    with open(os.path.join(SCRIPTS, name), encoding='utf-8') as f:
        return json.load(f)


def put(rel, text):
    path = os.path.join(DEMO, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


def thing(w, h, draw, backdrop):
    """An object on a lit backdrop, scaled from its 300 x 300 frame to fill w x h."""
    k = min(w, h) / 300 * 0.92

    def body(d):
        return (rect(0, 0, w, h, d.vertical(light(backdrop, 0.1), dark(backdrop, 0.2)))
                + ellipse(w / 2, h / 2, w * 0.6, h * 0.5, d.glow('#FFFFFF', 0.35))
                + group(draw(d), 'translate(%g %g) scale(%g)' % (w / 2 - 150 * k, h / 2 - 150 * k, k))
                + rect(2, 2, w - 4, h - 4, 'none', '#C9A45C', 4, 10))
    return picture(w, h, body)


def atlas(rel, sprites):
    put(rel, json.dumps({'sprites': sprites}, indent=1) + '\n')


def main():
    rows = []
    for f in glob.glob(os.path.join(SCRIPTS, '*_*.json')):
        base = os.path.basename(f)
        if base.startswith(('DIR_', 'SIDE_', 'EPI_')):
            rows += load(base)
    bgs = {r['BG']['BG_IMG'] for r in rows} - {''}
    for name in sorted((bgs | set(places.PLACES)) - set(places.OVERLAYS)):
        put('bg/Textures/BG/%s.svg' % name, places.background(name))
    for name in places.OVERLAYS:
        put('bg/Textures/BG/%s.svg' % name, places.overlay(name))

    cloth = load('CHAR_CLOTH.json')
    for r in cloth:
        code, slot = r['CHAR_CODE'], r['SLOT']
        put('costume/Textures/Costume/%d.svg' % r['INDEX'], people.figure(code, r['INDEX']))
        put('torso/Textures/Torso/%d.svg' % r['INDEX'], people.bust(code, r['INDEX']))
        put('atlas/Atlas/Cloth/%d.svg' % r['INDEX'],
            people.outfit_icon(code, r['INDEX'], CHAR_COLOUR.get(code, FOG)))
    atlas('atlas/Atlas/Cloth.atlas.json', {str(r['INDEX']): 'Cloth/%d.svg' % r['INDEX'] for r in cloth})
    for code in sorted(people.CAST):
        # the night look shares the protagonist's face sprites
        who = 1 if code == 2 else code
        if code != 2:
            for n in people.EXPRESSIONS:
                put('atlas/Atlas/Faces/%d/%d.svg' % (who, n), people.face(who, n))
        atlas('atlas/Atlas/Char_%d.atlas.json' % code, {str(n): 'Faces/%d/%d.svg' % (who, n)
                                                        for n in people.EXPRESSIONS})

    for c in sorted({r['CUT_SCENE']['CUT_NAME'] for r in rows} - {0}):
        put('cutscene/Textures/CutScene/%d.svg' % c, scenes.cut_scene(c))
    for s in load('SELECT.json'):
        if s['IMAGE']:
            put('imagechoice/Textures/ImageChoice/%s.svg' % s['IMAGE'], thing(300, 400, objects.CHOICES[s['IMAGE']],
                                                                             '#1E2A44'))

    ev = load('EVIDENCE.json')
    for e in ev:
        draw = objects.EVIDENCE[e['EVID_PRE']]
        put('evidence/Textures/Evidence/%s.svg' % e['EVID_PRE'], thing(600, 800, draw, '#E8DFCC'))
        put('atlas/Atlas/Evidence/%s.svg' % e['EVID_PRE'], thing(150, 190, draw, '#E8DFCC'))
    atlas('atlas/Atlas/Evidence.atlas.json', {e['EVID_PRE']: 'Evidence/%s.svg' % e['EVID_PRE'] for e in ev})

    shop = load('SHOP.json')
    for s in shop:
        put('atlas/Atlas/Shop/%d.svg' % s['INDEX'], goods.shop_item(s['INDEX']))
    atlas('atlas/Atlas/Shop.atlas.json', {str(s['INDEX']): 'Shop/%d.svg' % s['INDEX'] for s in shop})

    sides = [r for r in load('DIRECTION_SEQ.json') if r['TYPE'] == 5]
    sprites = {}
    for r in sides:
        f, n = r['DIRECTION_FILE'], r['SCEN_NUMBER']
        draw = scenes.SIDES[n]
        for suffix, grey in (('', False), ('_ENABLE', False), ('_DISABLE', True)):
            put('atlas/Atlas/SideStory/%s%s.svg' % (f, suffix), scenes.crop(draw, 300, 200, grey=grey, focus=scenes.FOCUS[('side', n)]))
            sprites[f + suffix] = 'SideStory/%s%s.svg' % (f, suffix)
        put('illust/Textures/Illust/9100%d.svg' % n, scenes.illustration(draw))
        put('share/Textures/Share/910%02d.svg' % n, scenes.crop(draw, 720, 720, focus=scenes.FOCUS[('side', n)]))
    atlas('atlas/Atlas/SideStory.atlas.json', sprites)
    for n in sorted({r['SCEN_NUMBER'] for r in load('ENDING_SEQ.json')}):
        draw = scenes.ENDINGS[n]
        put('illust/Textures/Illust/9000%d.svg' % n, scenes.illustration(draw))
        focus = scenes.FOCUS[('ending', n)]
        put('share/Textures/Share/9000%d.svg' % n, scenes.crop(draw, 720, 720, focus=focus))
        put('record/Textures/Record/ENDING_%02d.svg' % n, scenes.crop(draw, 300, 400, focus=focus))
        put('record/Textures/Record/ENDING_%02d_LOCK.svg' % n, scenes.crop(draw, 300, 400, locked=True, focus=focus))
    for a in load('ADS.json'):
        put('ads/Ads/%s.svg' % a['IMAGE_NAME'], goods.promo(a['IMAGE_NAME'], 720, 1280))
        put('ads/Ads/%s.svg' % a['BANNER_NAME'], goods.promo(a['BANNER_NAME'], 600, 200))

    sounds(rows)


def sounds(rows):
    def tone(rel, description):
        put(rel, json.dumps(description, indent=None, separators=(',', ':')) + '\n')
    for name in sorted(({r['BGM'] for r in rows} - {'', '1'}) | {'LOBBY'}):
        tone('bgm/Sound/BGM/%s.tone.json' % name, sound.theme(name))
    for name in sorted(({r['SOUND'] for r in rows} - {''}) | set(sound.EFFECTS)):
        tone('effect/Sound/Effect/%s.tone.json' % name, sound.EFFECTS[name])
    for k in range(1, 35):   # the lobby greets with one of 34 short logo jingles
        tone('effect/Sound/Effect/LOGO%d.tone.json' % k, sound.jingle(k))


if __name__ == '__main__':
    main()
