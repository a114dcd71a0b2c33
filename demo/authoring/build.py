#!/usr/bin/env python3
"""Writes every table, direction file and script file of the demo content into
../scripts/ (the Scripts bundle) and ../object/ (the Object bundle), and the
list of voice lines into ../voice/.  Run it after editing the story modules:

    python3 demo/authoring/build.py

The JSON it writes is the packed content; this script only keeps row numbers,
choice indexes and text ids consistent while the story is written.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import story_main as M          # noqa: E402
import story_side as S          # noqa: E402
import texts as T               # noqa: E402
from vn import Ids, build_episode, CODE, outfit   # noqa: E402

DEMO = os.path.dirname(HERE)
SCRIPTS = os.path.join(DEMO, 'scripts', 'Scripts')
ENGLISH = os.path.join(SCRIPTS, 'English')
OBJECT = os.path.join(DEMO, 'object', 'Object')
VOICE = os.path.join(DEMO, 'voice', 'Sound', 'Voice')

CHARACTERS = [1, 3, 4, 5, 6, 7, 9, 13]          # kCHARACTER, declaration order
PROLOGUE, MAIN_STORY, SIDE_STORY = 1, 2, 5
HIDDEN_END, HAPPY_END, NORMAL_END = 91, 92, 93

MS = lambda y, mo, d: int(__import__('calendar').timegm((y, mo, d, 0, 0, 0)) * 1000)  # noqa: E731


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write('\n')


def idx_list(xs):
    return [{'INDEX': x} for x in xs]


# --- main story: (index, scene, sub, next, writer, need type, need key, title) ---
MAIN = [
    (1000, 0, 0, 1, M.prologue, 0, None, "The Causeway"),
    (1001, 1, 0, 2, M.scene1, 0, None, "Thirteen Strikes"),
    (1002, 2, 0, 3, M.scene2, 0, None, "Guests of the Storm"),
    (1003, 3, 1, 4, M.scene3a, 0, None, "The Boatman"),
    (1004, 3, 2, 4, M.scene3b, 4, 'link3', "The Sea Cave"),
    (1005, 4, 0, 5, M.scene4, 0, None, "Ink and Salt"),
    (1006, 5, 0, 6, M.scene5, 0, None, "The Night Manager"),
    (1007, 5, 0, 6, M.scene5_told, 4, 's4_told', "The Novelist's Gambit"),
    (1008, 6, 1, 7, M.scene6a, 0, None, "The Heir's Wager"),
    (1009, 6, 2, 7, M.scene6b, 4, 's6_follow', "Footsteps in the Gallery"),
    (1010, 7, 0, 8, M.scene7, 0, None, "The Falling Light"),
    (1011, 7, 0, 8, M.scene7_key, 1, 'dir1009', "The Falling Light"),
    (1012, 8, 1, 9, M.scene8a, 0, None, "The Tide Clock"),
    (1013, 8, 2, 9, M.scene8b, 4, 'link8', "Below the Hours"),
    (1014, 9, 0, 10, M.scene9, 0, None, "The Thirteenth Name"),
    (1015, 10, 0, 11, M.scene10, 0, None, "Low Water"),
    (1016, 10, 0, 11, M.scene10_will, 3, 'cut104', "Low Water"),
    (1017, 10, 0, 11, M.scene10_hidden, 4, 's9_hidden', "The Thirteenth Hour"),
]

# --- endings: (index, scene, type, writer, result, need keys, title) ---
ENDINGS = [
    (1051, 1, NORMAL_END, M.ending_ebb, 1015, [], "Ebb"),
    (1052, 1, NORMAL_END, M.ending_ebb, 1016, [], "Ebb"),
    (1053, 2, NORMAL_END, M.ending_ink, 1015, ['s4_told', 's7_saved'], "Salt and Ink"),
    (1054, 2, NORMAL_END, M.ending_ink, 1015, ['s4_told', 's7b_saved'], "Salt and Ink"),
    (1055, 3, HAPPY_END, M.ending_dawn, 1016, ['s3_trust', 's7_saved'], "Veridane at Dawn"),
    (1056, 3, HAPPY_END, M.ending_dawn, 1016, ['s3_trust', 's7b_saved'], "Veridane at Dawn"),
    (1057, 4, HIDDEN_END, M.ending_hidden, 1017, ['s9_hidden'], "The Thirteenth Hour"),
]

BAD = [  # BAD_INDEX, scene number, character shown
    (M.BAD_CAVE, 1, 7), (M.BAD_LIGHT, 2, 5), (M.BAD_NAME, 3, 13),
]


def build():
    ids = Ids()
    voices = []
    facts = {}
    texts = dict(T.base_texts())

    def episode(index, writer, dfile, sfile):
        rows, script, v, f = build_episode(index, writer(), ids)
        write(os.path.join(SCRIPTS, dfile + '.json'), rows)
        write(os.path.join(ENGLISH, sfile + '.json'), script)
        voices.extend(v)
        facts[index] = dict(f, rows=len(rows))
        return rows

    # main story directions
    for index, scene, sub, nxt, writer, need_type, need_key, title in MAIN:
        episode(index, writer, 'DIR_%d' % index, 'SCR_%d' % index)
        texts[700000 + index] = title
    # endings (two rows may share one file)
    written = {}
    for index, scene, typ, writer, result, need, title in ENDINGS:
        if writer not in written:
            written[writer] = index
            episode(index, writer, 'DIR_%d' % index, 'SCR_%d' % index)
        texts[700000 + index] = title
    # side stories
    for index, scene, need_type, need_key, price, writer in S.SIDE:
        episode(index, writer, 'SIDE_%d' % index, 'SIDE_%d' % index)
    # character episodes
    episodes = []
    for who, eps in S.EPISODES.items():
        code = CODE[who]
        for k, (title, items) in enumerate(eps, 1):
            index = 2000 + code * 10 + k
            episode(index, lambda items=items: items, 'EPI_%d' % index, 'EPI_%d' % index)
            texts[720000 + index] = title
            episodes.append(dict(INDEX=index, CHAR_CODE=code, DIRECTION_FILE='EPI_%d' % index,
                                 SCRIPT_FILE='EPI_%d' % index, STRING_INDEX=720000 + index,
                                 SCEN_NUMBER=k, QTY=30 if k == 1 else 50,
                                 NEED_TYPE=1 if k == 2 else 0, NEED_VALUE=3 if k == 2 else 0))

    key = ids.keys
    need = {
        'link3': [key['s3_trust'], key['s3_junseo']],
        'link8': [key['s8_climb'], key['s8_junseo']],
        's4_told': [key['s4_told']], 's6_follow': [key['s6_follow']],
        's9_hidden': [key['s9_hidden']], 'dir1009': [1009], 'cut104': [104],
        'hidden': [1057], 'happy': [1055, 1056], 'scene3': [1003], 'normal': [1051, 1052, 1053, 1054],
        'cut102': [102], 'bet': [key['s6_bet']], 'bad': [b for b, _, _ in BAD],
    }

    direction_seq = []
    for index, scene, sub, nxt, writer, need_type, need_key, title in MAIN:
        direction_seq.append(dict(
            INDEX=index, SCEN_NUMBER=scene, SUB_SCEN_NUMBER=sub, NEXT_SCEN_NUMBER=nxt,
            DIRECTION_FILE='DIR_%d' % index, SCRIPT_FILE='SCR_%d' % index,
            TYPE=PROLOGUE if scene == 0 else MAIN_STORY, STRING_INDEX=700000 + index,
            QTY=0, NEED_TYPE=need_type, NEED_INDEX=idx_list(need[need_key]) if need_key else []))
    for index, scene, need_type, need_key, price, writer in S.SIDE:
        direction_seq.append(dict(
            INDEX=index, SCEN_NUMBER=scene, SUB_SCEN_NUMBER=0, NEXT_SCEN_NUMBER=0,
            DIRECTION_FILE='SIDE_%d' % index, SCRIPT_FILE='SIDE_%d' % index,
            TYPE=SIDE_STORY, STRING_INDEX=int('6310%02d' % scene), QTY=price,
            NEED_TYPE=need_type, NEED_INDEX=idx_list(need[need_key])))
    write(os.path.join(SCRIPTS, 'DIRECTION_SEQ.json'), direction_seq)

    ending_seq = []
    for index, scene, typ, writer, result, need_keys, title in ENDINGS:
        f = written[writer]
        ending_seq.append(dict(
            INDEX=index, SCEN_NUMBER=scene, SUB_SCEN_NUMBER=0, NEXT_SCEN_NUMBER=0,
            DIRECTION_FILE='DIR_%d' % f, SCRIPT_FILE='SCR_%d' % f, TYPE=typ,
            STRING_INDEX=700000 + index, RESULT_INDEX=result,
            NEED_INDEX=idx_list([key[k] for k in need_keys])))
    write(os.path.join(SCRIPTS, 'ENDING_SEQ.json'), ending_seq)
    write(os.path.join(SCRIPTS, 'BAD_ENDING.json'),
          [dict(BAD_INDEX=b, SCEN_NUMBER=s, CHAR_CODE=c) for b, s, c in BAD])
    write(os.path.join(SCRIPTS, 'SELECT.json'), ids.selects)
    write(os.path.join(SCRIPTS, 'EPISODE_SEQ.json'), episodes)

    import tables
    tables.write_all(write, SCRIPTS, ENGLISH, OBJECT, texts, facts, ids)

    write(os.path.join(ENGLISH, 'STRING_SERVER.json'),
          [{'INDEX': k, 'STRING': texts[k]} for k in sorted(texts)])
    for v in voices:
        write(os.path.join(VOICE, v['name'] + '.voice.json'),
              dict(speaker=v['who'] and CODE[v['who']] or 0, text=T.plain(v['text'])))
    return facts, ids


if __name__ == '__main__':
    facts, ids = build()
    print('directions:', len(facts), 'choices:', len(ids.selects))
