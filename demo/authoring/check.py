#!/usr/bin/env python3
"""Consistency check of the demo content, and a walk of the story graph.

    python3 demo/authoring/check.py          # errors, then the list of reachable endings

It reads only the packed JSON under demo/scripts and demo/object, and the picture
sources those refer to (art_check.py), so it also checks hand edits.  Exit status 1
when anything is wrong.
"""
import itertools
import json
import os
import sys

from art_check import check_pictures

DEMO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPTS = os.path.join(DEMO, 'scripts', 'Scripts')
CHARACTERS = [1, 3, 4, 5, 6, 7, 9, 13]
errors = []


def load(*parts):
    with open(os.path.join(SCRIPTS, *parts), encoding='utf-8') as f:
        return json.load(f)


def err(msg):
    errors.append(msg)


texts = {}
for r in load('English', 'STRING_SERVER.json'):
    if r['INDEX'] in texts:
        err('text %d twice' % r['INDEX'])
    texts[r['INDEX']] = r['STRING']


def need_text(i, what):
    if i not in texts:
        err('%s: text %d missing' % (what, i))


value = {r['INDEX']: r['VALUE'] for r in load('VALUE.json')}
for k in [100, 8000, 8001, 8101, 30006, 30007, 51000, 51101, 51102, 51103, 51201, 51202, 51203,
          51011, 51012, 51301, 51302, 51303, 51304, 51305, 52001, 52002, 30000, 30001, 30002,
          30003, 610000, 610001, 621000, 623100]:
    if k not in value:
        err('VALUE %d missing' % k)

dseq = load('DIRECTION_SEQ.json')
eseq = load('ENDING_SEQ.json')
bad = load('BAD_ENDING.json')
select = load('SELECT.json')
dirs = {r['INDEX']: r for r in dseq}
ends = {r['INDEX']: r for r in eseq}
bads = {r['BAD_INDEX']: r for r in bad}
if len(dirs) != len(dseq) or set(dirs) & set(ends) or set(bads) & (set(dirs) | set(ends)):
    err('direction indexes are not unique')
by_code = {}
for s in select:
    by_code.setdefault(s['SELECT_CODE'], []).append(s)
sel_index = {s['SELECT_INDEX']: s for s in select}
if len(sel_index) != len(select):
    err('SELECT_INDEX repeated')

files = {}          # direction file -> rows by INDEX
cuts_in = {}        # direction index -> cut scenes


def load_episode(dfile, sfile, owner):
    rows = load(dfile + '.json')
    script = {r['INDEX']: r['SCRIPT'] for r in load('English', sfile + '.json')}
    by_index = {}
    for k, r in enumerate(rows, 1):
        if r['INDEX'] != k:
            err('%s: row %d numbered %d' % (dfile, k, r['INDEX']))
        by_index[r['INDEX']] = r
        code = r['CHARACTER']['CHAR_CODE']
        if code not in (0, 1, 2):
            need_text(code, dfile + ' speaker')
        if r['BAD_INDEX'] and r['BAD_INDEX'] not in bads:
            err('%s row %d: bad index %d unknown' % (dfile, k, r['BAD_INDEX']))
        sc = r['SELECT']['SELECT_CODE']
        if sc and sc not in by_code:
            err('%s row %d: choice group %d has no choices' % (dfile, k, sc))
        if r['BG']['BG_EFFECT'] not in range(9):
            err('%s row %d: background effect' % (dfile, k))
    for sc in {r['SELECT']['SELECT_CODE'] for r in rows if r['SELECT']['SELECT_CODE']}:
        for s in by_code[sc]:
            head = by_index.get(s['INDEX_BUTTON'])
            if not head or not head['SCRIPT_TYPE'] or s['INDEX_BUTTON'] not in script:
                err('%s: choice %d has no branch head' % (dfile, s['SELECT_INDEX']))
            body = by_index.get(s['INDEX_BUTTON'] + 1)
            if not body or body['SCRIPT_TYPE'] != head['SCRIPT_TYPE']:
                err('%s: choice %d has an empty branch' % (dfile, s['SELECT_INDEX']))
            if s['DIR_INDEX'] and s['DIR_INDEX'] not in dirs:
                err('choice %d links unknown direction %d' % (s['SELECT_INDEX'], s['DIR_INDEX']))
            if s['INTIMACY']['QTY'] and s['INTIMACY']['INDEX'] not in CHARACTERS:
                err('choice %d gives intimacy to %d' % (s['SELECT_INDEX'], s['INTIMACY']['INDEX']))
    files[owner] = (rows, by_index, script)
    cuts_in[owner] = {r['CUT_SCENE']['CUT_NAME'] for r in rows if r['CUT_SCENE']['CUT_NAME']}
    return rows


for r in dseq + eseq:
    rows = load_episode(r['DIRECTION_FILE'], r['SCRIPT_FILE'], r['INDEX'])
    need_text(r['STRING_INDEX'], 'direction %d title' % r['INDEX'])
    if r['TYPE'] in (1, 2) and not 15 <= len(rows) <= 40:
        err('direction %d has %d rows' % (r['INDEX'], len(rows)))
for r in load('EPISODE_SEQ.json'):
    load_episode(r['DIRECTION_FILE'], r['SCRIPT_FILE'], r['INDEX'])
    need_text(r['STRING_INDEX'], 'episode %d' % r['INDEX'])
all_cuts = set().union(*cuts_in.values())

for r in dseq:
    for x in r['NEED_INDEX']:
        i, t = x['INDEX'], r['NEED_TYPE']
        ok = {1: i in dirs, 2: i in ends, 3: i in all_cuts, 4: i in sel_index,
              5: i in ends and ends[i]['TYPE'] == 91, 6: i in ends and ends[i]['TYPE'] == 92,
              7: i in bads}.get(t, False)
        if not ok:
            err('direction %d: condition %d on %d does not resolve' % (r['INDEX'], t, i))
    if r['TYPE'] == 5:
        n = r['SCEN_NUMBER']
        for t in (int('6310%02d' % n), int('6320%02d' % n), 640000 + n):
            need_text(t, 'side story %d' % r['INDEX'])
for r in eseq:
    if r['RESULT_INDEX'] not in dirs:
        err('ending %d: result %d' % (r['INDEX'], r['RESULT_INDEX']))
    for x in r['NEED_INDEX']:
        if x['INDEX'] not in sel_index:
            err('ending %d: choice %d' % (r['INDEX'], x['INDEX']))
    need_text(int('6232%02d' % r['SCEN_NUMBER']), 'ending name')
    need_text(int('62321%d' % r['SCEN_NUMBER']), 'ending share text')
for r in bad:
    need_text(int('6233%02d' % r['SCEN_NUMBER']), 'bad ending name')
    need_text(int('6234%02d' % r['SCEN_NUMBER']), 'bad ending text')

evid = load('EVIDENCE.json')
codes = {e['EVID_PRE'] for e in evid}
for e in evid:
    if e['NEED_EVID'] and e['NEED_EVID'] not in codes:
        err('evidence %d needs %s' % (e['INDEX'], e['NEED_EVID']))
    for d in e['DIR_INDEX']:
        if d['INDEX'] not in dirs and d['INDEX'] not in ends:
            err('evidence %d: direction %d' % (e['INDEX'], d['INDEX']))
cloth = {c['INDEX']: c for c in load('CHAR_CLOTH.json')}
for c in CHARACTERS:
    if not any(r['CHAR_CODE'] == c and r['SLOT'] == 1 and r['DEFAULT'] == 1 for r in cloth.values()):
        err('character %d has no default outfit in slot 1' % c)
for s in load('SHOP.json'):
    need_text(s['INDEX'], 'shop row')
    for it in s['ITEM']:
        if it['INDEX'] not in (1000, 1001, 2000, 3103) and it['INDEX'] not in CHARACTERS \
                and it['INDEX'] not in cloth:
            err('shop %d gives unknown %d' % (s['INDEX'], it['INDEX']))
for r in load('TOOLTIP.json'):
    for t in range(r['STRING_START'], r['STRING_END'] + 1):
        need_text(t, 'tooltip')
for r in load('PROFILE.json'):
    for c in r['COMMENT']:
        need_text(c['STRING'], 'profile comment')
for r in load('REVIEW.json'):
    for k in ('STRING', 'ANS_YES', 'ANS_NO'):
        need_text(r[k], 'review')
steps = {r['INDEX'] for r in load('TUTORIAL.json')}
for r in load('TUTORIAL.json'):
    need_text(r['STRING_INDEX'], 'tutorial')
for r in load('TUTORIAL_DIRECTION_SEQ.json'):
    if r['TUTORIAL_INDEX'] not in steps:
        err('tutorial step %d' % r['TUTORIAL_INDEX'])
if {r['TYPE'] for r in load('TUTORIAL_DIRECTION_SEQ.json')} != set(range(1, 8)):
    err('a tutorial kind has no steps')
for r in load('INVESTIGATE_JOURNAL.json'):
    for t in (51100, 51200, 51300):
        need_text(t + r['INDEX'], 'investigation')
for r in load('CUTSCENE_PHOTO.json'):
    if r['CUT_NAME'] not in all_cuts:
        err('photo %d: cut scene %d never shown' % (r['INDEX'], r['CUT_NAME']))
    need_text(int('6221%02d' % (r['CUT_NAME'] - 100)), 'photo comment')
for c in range(1, 9):
    for k in (1, 2, 3):
        need_text(int('621%d0%d' % (c, k)), 'profile fact')
if len(load('ACHIEVEMENT.json')) != 30:
    err('achievements')
for t in [50003, 50009, 50013, 50018, 50025, 50026, 50034, 51016, 51019, 51021, *range(51033, 51042),
          51059, *range(51311, 51316), 51319, *range(610013, 610017), 1, 2]:
    need_text(t, 'fixed text')


# --- every picture and sound the rows name has a source ---
def source(rel):
    if not os.path.exists(os.path.join(DEMO, rel)):
        err('missing source ' + rel)


for index, (rows, _, _) in files.items():
    for r in rows:
        if r['BG']['BG_IMG']:
            source('bg/Textures/BG/%s.svg' % r['BG']['BG_IMG'])
        if r['BGM'] not in ('', '1'):
            source('bgm/Sound/BGM/%s.tone.json' % r['BGM'])
        if r['SOUND']:
            source('effect/Sound/Effect/%s.tone.json' % r['SOUND'])
        ch = r['CHARACTER']
        if ch['CHAR_STAND'] and ch['CHAR_CLOTH']:
            source('costume/Textures/Costume/%d.svg' % ch['CHAR_CLOTH'])
        if ch['CHAR_TORSO']:
            source('torso/Textures/Torso/%d.svg' % ch['CHAR_TORSO'])
        if ch['CHAR_FACE']:
            source('atlas/Atlas/Char_%d.atlas.json' % ch['CHAR_CODE'])
        if r['CUT_SCENE']['CUT_NAME']:
            source('cutscene/Textures/CutScene/%d.svg' % r['CUT_SCENE']['CUT_NAME'])
        if r['TEXT']['VOICE']:
            source('voice/Sound/Voice/%s.voice.json' % r['TEXT']['VOICE'])
for s in select:
    if s['IMAGE']:
        source('imagechoice/Textures/ImageChoice/%s.svg' % s['IMAGE'])
for e in evid:
    source('evidence/Textures/Evidence/%s.svg' % e['EVID_PRE'])
for c in cloth:
    source('costume/Textures/Costume/%d.svg' % c)
for name in ('BLACK', 'WHITE', 'RECALL', 'Highlighting'):
    source('bg/Textures/BG/%s.svg' % name)
for a in ('Cloth', 'Evidence', 'Shop', 'SideStory'):
    source('atlas/Atlas/%s.atlas.json' % a)
source('bgm/Sound/BGM/LOBBY.tone.json')


# --- story graph: play every combination of choices in every round ---
def walk_pick(main_index, rnd):
    pick = None
    for r in dseq:
        if r['TYPE'] not in (1, 2) or r['SCEN_NUMBER'] != main_index:
            continue
        t, ni = r['NEED_TYPE'], [x['INDEX'] for x in r['NEED_INDEX']]
        if t == 0:
            pick = pick or r
        elif t in (1, 2) and any(i in rnd['done'] for i in ni):
            pick = r
        elif t == 3 and any(i in rnd['cuts'] for i in ni):
            pick = r
        elif t == 4 and any(i in rnd['sel'] for i in ni):
            pick = r
    return pick


def play(index):
    """Every way through one direction, as the stepper walks it: (choices, cuts, bad, link)."""
    rows, by_index, _ = files[index]
    done, stack = [], [([], frozenset(), 0, 0, 1, 0)]   # choices, cuts, bad, link, row, branch
    while stack:
        sel, cuts, b, link, k, bt = stack.pop()
        escape = False
        while True:
            r = by_index.get(k)
            if escape or r is None:
                done.append((sel, cuts, b, link))
                break
            escape = bool(r['ESCAPE'])
            if bt and r['SCRIPT_TYPE'] != bt:          # the chosen branch has ended
                bt = 0
                while r is not None and r['SCRIPT_TYPE']:
                    k += 1
                    r = by_index.get(k)
                if escape or r is None:
                    done.append((sel, cuts, b, link))
                    break
                escape = bool(r['ESCAPE'])
            if r['CUT_SCENE']['CUT_NAME']:
                cuts = cuts | {r['CUT_SCENE']['CUT_NAME']}
            sc = r['SELECT']['SELECT_CODE']
            if sc:
                for s in by_code[sc]:
                    h = s['INDEX_BUTTON']
                    nb = by_index.get(h + 1) or {'BAD_INDEX': 0}
                    stack.append((sel + [s['SELECT_INDEX']], cuts, nb['BAD_INDEX'] or b,
                                  s['DIR_INDEX'] or link, h + 1, by_index[h]['SCRIPT_TYPE']))
                break
            k += 1
    return done


def explore():
    reached_end, reached_dir, reached_bad = set(), set(), set()
    start = dict(main=0, sel=frozenset(), done=frozenset(), cuts=frozenset())
    seen, todo = set(), [start]
    while todo:
        st = todo.pop()
        key = (st['main'], st['sel'], st['done'], st['cuts'])
        if key in seen:
            continue
        seen.add(key)
        pick = walk_pick(st['main'], st)
        if pick is None:
            kinds = [92, 93, 94, 91]
            for kind in kinds:
                best = None
                for e in eseq:
                    if e['TYPE'] != kind or e['RESULT_INDEX'] not in st['done']:
                        continue
                    if all(x['INDEX'] in st['sel'] for x in e['NEED_INDEX']):
                        if best is None or len(e['NEED_INDEX']) > len(best['NEED_INDEX']):
                            best = e
                if best:
                    reached_end.add(best['INDEX'])
                    break
            else:
                err('round stuck at scene %d with no ending' % st['main'])
            continue
        chain = [(pick['INDEX'], frozenset(), frozenset(), [])]
        while chain:
            d, sel, cuts, path = chain.pop()
            reached_dir.add(d)
            for s, c, b, link in play(d):
                nsel, ncuts, npath = sel | set(s), cuts | c, path + [d]
                if b:
                    reached_bad.add(b)
                    # go on with hearts: the direction starts again (its earlier picks stay)
                    continue
                if link:
                    chain.append((link, nsel, ncuts, npath))
                    continue
                last = dirs[npath[-1]]
                todo.append(dict(main=last['NEXT_SCEN_NUMBER'], sel=st['sel'] | nsel,
                                 done=st['done'] | set(npath), cuts=st['cuts'] | ncuts))
    return reached_end, reached_dir, reached_bad


# the demo shows every background effect the client has somewhere in the story
used_effects = {r['BG']['BG_EFFECT'] for rows, _, _ in files.values() for r in rows}
for effect in sorted(set(range(9)) - used_effects):
    err('background effect %d is used by no row' % effect)

ends_reached, dirs_reached, bads_reached = explore()
for r in dseq:
    if r['TYPE'] in (1, 2) and r['INDEX'] not in dirs_reached:
        err('main direction %d is never played' % r['INDEX'])
for e in eseq:
    if e['INDEX'] not in ends_reached:
        err('ending %d is never reached' % e['INDEX'])
for b in bads:
    if b not in bads_reached:
        err('bad ending %d is never reached' % b)

errors += check_pictures(DEMO)
for e in errors:
    print('error:', e)
print('endings reached:', sorted(ends_reached), 'bad endings:', sorted(bads_reached))
print('directions played:', len(dirs_reached), 'rows per main direction:',
      {i: len(files[i][0]) for i in sorted(dirs) if dirs[i]['TYPE'] in (1, 2)})
sys.exit(1 if errors else 0)
