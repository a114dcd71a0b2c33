"""The static tables that are not written from the story itself."""
import calendar
import os

from vn import outfit

CHARACTERS = [1, 3, 4, 5, 6, 7, 9, 13]
KEY, HEART, CLOVER, REMOVE_AD = 1000, 1001, 2000, 3103


def ms(y, mo, d):
    return calendar.timegm((y, mo, d, 0, 0, 0)) * 1000


SALE_START, SALE_END = ms(2024, 1, 1), ms(2030, 12, 31)
# a limited sale that is over: its outfits now come only with a package
PAST_SALE = ms(2021, 11, 1), ms(2021, 12, 1)

VALUE = [
    (100, 12),        # longest nickname
    (8000, 3),        # review popup only after scene 3
    (8001, 30),       # ... with a 30 % chance per lobby visit
    (8101, 50),       # clovers for linking a guest account
    (30006, 2),       # bad endings before the hidden choice shows
    (30007, 40),      # clovers spent before the hidden choice shows
    (51000, 20),      # image-choice tutorial reward
    (51101, 3), (51102, 5), (51103, 30),     # interstitial window 1: scenes 3-5, 30 %
    (51201, 6), (51202, 10), (51203, 50),    # interstitial window 2: scenes 6-10, 50 %
    (51011, 3600),    # one hour between investigations
    (51012, 5),       # five investigations
    (51301, 1),       # hearts to go on after a bad ending
    (51302, 10),      # clovers per heart
    (51303, 300),     # five minutes off per heart ad
    (51304, 600),     # ten minutes between heart ads
    (51305, 1800),    # thirty minutes per heart
    (52001, 1800),    # half an hour between free-clover ads
    (52002, 5),       # clovers per free-clover ad
    (30000, 150),     # buy a character
    (30001, 30),      # intimacy for a bought character
    (30002, 30),      # put a character in the lobby without buying
    (30003, 60),      # limited-time outfit
    (610000, 30),     # mail lifetime in days
    (610001, 100),    # mail box capacity
    (621000, 5),      # keys to rename
    (623100, 10),     # clovers per share
]

# evidence: index, code name, clovers, keys, directions, needed card
EVIDENCE = [
    (1, 'EV_CLOCK_KEY', 0, 0, [1001], ''),
    (2, 'EV_FOOTPRINTS', 0, 1, [1001], ''),
    (3, 'EV_WATCH', 10, 0, [1002], ''),
    (4, 'EV_LETTERS', 0, 2, [1002], ''),
    (5, 'EV_STATIONERY', 15, 0, [1005, 1006, 1007], 'EV_LETTERS'),
    (6, 'EV_HAMMER_TALE', 0, 0, [1003], ''),
    (7, 'EV_IRON_DOOR', 0, 2, [1004], ''),
    (8, 'EV_CUFFLINK', 20, 0, [1005, 1006, 1007, 1008], 'EV_IRON_DOOR'),
    (9, 'EV_LEDGER', 10, 0, [1006, 1007], ''),
    (10, 'EV_SHOES', 0, 3, [1008, 1009, 1010, 1011], 'EV_LEDGER'),
    (11, 'EV_TIDE_TABLE', 0, 1, [1008], ''),
    (12, 'EV_PORTRAIT', 15, 0, [1009], ''),
    (13, 'EV_BRASS_KEY', 0, 3, [1010, 1011, 1012], 'EV_PORTRAIT'),
    (14, 'EV_SHAFT_BOX', 0, 0, [1013], ''),
    (15, 'EV_WILL', 30, 0, [1014, 1015, 1016, 1017], 'EV_SHAFT_BOX'),
    (16, 'EV_OLD_REPORT', 0, 5, [1017], ''),
]
# board places: a follow-up card takes the place of the card it replaces
EVIDENCE_POS = {1: (-255, 380), 2: (-85, 380), 3: (85, 380), 4: (255, 380), 5: (255, 380),
                6: (-255, 160), 7: (-85, 160), 8: (-85, 160), 9: (85, 160), 10: (85, 160),
                11: (255, 160), 12: (-255, -60), 13: (-255, -60), 14: (-85, -60), 15: (-85, -60),
                16: (85, -60)}

INTIMACY = [(1, 0, 19), (2, 20, 39), (3, 40, 59), (4, 60, 79), (5, 80, 99), (6, 100, 129),
            (7, 130, 159), (8, 160, 199), (9, 200, 249), (10, 250, 300)]


def char_cloth():
    """Each main character: a free default, an outfit for clovers (no sale window, so always on
    sale), one from a sale that is over and now comes only with a shop package; the others also
    one that intimacy gives. Sehui's gala gown is on sale for a limited time and in a package too."""
    rows = [dict(INDEX=6000, CHAR_CODE=2, SLOT=1, DEFAULT=1, INTIMACY_LEVEL=0, CLOTH_TYPE=0,
                 STDT=0, EDDT=0)]

    def add(c, slot, default=0, level=0, pay=1, stdt=0, eddt=0):
        rows.append(dict(INDEX=outfit(c, slot), CHAR_CODE=c, SLOT=slot, DEFAULT=default,
                         INTIMACY_LEVEL=level, CLOTH_TYPE=pay, STDT=stdt, EDDT=eddt))

    for c in CHARACTERS:
        add(c, 1, default=1, pay=0)
        if c == 1:
            add(c, 2, stdt=PAST_SALE[0], eddt=PAST_SALE[1])
            add(c, 3, stdt=SALE_START, eddt=SALE_END)
            add(c, 4)
        else:
            add(c, 2, level=3, pay=0)
            add(c, 3, stdt=PAST_SALE[0], eddt=PAST_SALE[1])
            add(c, 4)
    return rows


def item(i, q):
    return {'INDEX': i, 'QTY': q}


def shop():
    rows = []

    def row(index, tab, items, name, sort, max_purchase=0, ads=0, cond=0, active=1, stdt=0, eddt=0):
        rows.append(dict(INDEX=index, TAB=tab, ACTIVE=active, ACTIVE_CONDITION=cond, SORT_ORDER=sort,
                         STDT=stdt, EDDT=eddt, MAX_PURCHASE=max_purchase, ITEM=items,
                         AOS_ID=index, IOS_ID=index, ADS=ads))
        return (index, name)

    names = [
        row(3301, 1, [item(CLOVER, 300), item(KEY, 20), item(HEART, 3)], "Detective's Special", 1, 1, cond=1),
        row(3302, 1, [item(CLOVER, 150), item(KEY, 10)], "Starter Kit", 2, 1),
        row(3303, 1, [item(CLOVER, 200), item(outfit(1, 3), 1)], "Winter Gala Set", 3, 1,
            stdt=SALE_START, eddt=SALE_END),
        row(3304, 1, [item(CLOVER, 100)], "Centenary Package (retired)", 4, 1, active=0),
        row(3305, 1, [item(CLOVER, 500), item(KEY, 5)], "Clover Chest", 5, 1),
        row(3307, 1, [item(CLOVER, 120), item(KEY, 6)], "Regatta Week Bundle (ended)", 6, 1,
            stdt=ms(2020, 7, 1), eddt=ms(2020, 8, 1)),
        row(3308, 1, [item(CLOVER, 250), item(KEY, 12)], "Lighthouse Centenary Bundle", 7, 1,
            stdt=ms(2040, 1, 1), eddt=ms(2040, 2, 1)),
        row(3201, 2, [item(CLOVER, 100)], "Handful of Clovers", 1),
        row(3202, 2, [item(CLOVER, 330)], "Pouch of Clovers", 2),
        row(3203, 2, [item(CLOVER, 900)], "Sack of Clovers", 3),
        row(3204, 2, [item(KEY, 10)], "Ring of Keys", 4),
        row(3205, 2, [item(KEY, 35)], "Master Key Set", 5),
        row(3206, 2, [item(REMOVE_AD, 1)], "No More Ads", 6, 1),
        row(3208, 2, [item(CLOVER, 10)], "Follow us on Twitter", 7, 1, ads=1),
        row(3209, 2, [item(CLOVER, 10)], "Like us on Facebook", 8, 1, ads=1),
        row(3306, 3, [item(c, 1) for c in CHARACTERS[1:]] + [item(CLOVER, 300)],
            "Everyone on Gull Island", 1, 1),
    ]
    names.append(row(3401, 3, [item(outfit(1, 2), 1), item(CLOVER, 100)], "Sehui's Harbour Look", 2, 1))
    for k, c in enumerate(CHARACTERS[1:], 1):
        names.append(row(3400 + c, 3, [item(c, 1), item(outfit(c, 3), 1)],
                         "Character Pack: %s" % c, 2 + k, 1))
    return rows, names


PHOTOS = [(1, 101), (2, 108), (3, 111), (4, 105), (5, 102), (6, 103), (7, 107), (8, 104), (9, 110),
          (10, 109)]
PHOTO_COMMENTS = {
    101: "The clock room, a quarter past midnight. The door was locked from the inside.",
    108: "Wet footprints that walk into a wall.",
    111: "A silver watch stopped at 11:52. 'For H. Yeon-hwa, thirty years of Veridane.'",
    105: "The threats, drafted in the victim's own hand.",
    102: "The iron door in the sea cave: TIDE SHAFT - CLOCK ROOM.",
    103: "Old Master Hyeon, his housekeeper, and a little girl with a silver watch.",
    107: "What was left of the chandelier.",
    104: "The true will, folded in oilcloth for twenty years.",
    110: "A drowning report, signed by a rookie constable.",
    109: "A letter from Gull Island: 'Thank you for opening it.'",
}

# profile comments: character -> list of (commenter, text)
PROFILE = {
    1: [(3, "Stubborn, observant, and she asks the question I was avoiding. Good detective."),
        (5, "She reads people the way I read manuscripts. Quickly, and with a red pen.")],
    3: [(1, "My boss. He pretends not to care and then stays up all night on a case."),
        (7, "A policeman's walk, even without the uniform.")],
    4: [(1, "Frightened of everyone, kind to everyone. Keeps forty keys and one secret."),
        (5, "A coward, not a killer. There's a difference, and he is it.")],
    5: [(1, "Sharp as a paper cut and twice as memorable."),
        (9, "She once reviewed my cocktail. I cried.")],
    6: [(1, "The island's only officer. Brave when it counts."),
        (7, "Knew him when he was this high. Still this high, mostly.")],
    7: [(1, "Forty years on the island. He knows where every current goes."),
        (6, "My grandmother says he was handsome once. He says he still is.")],
    9: [(1, "Charming, careless, and sadder than he lets on."),
        (13, "My nephew. A disappointment, by his own cheerful admission.")],
    13: [(1, "The owner of the Veridane. He hired us, and we should have asked why."),
         (4, "He told me to clean his shoes. I should have asked why, too.")],
}

TOOLTIPS = {  # character -> three tiers of two lines (levels 1-3, 4-7, 8-10)
    1: ["Another case? I'll get my coat.", "Myeong-hwi says a good detective eats breakfast.",
        "The tide's out. Want to walk the causeway?"],
    2: ["Can't sleep. The clock keeps counting.", "Night shift. Coffee number three.",
        "Listen... you can hear the sea from here."],
    3: [["You're late.", "Coffee's on the desk. Don't tell anyone I made it."],
        ["You're getting good at this.", "Read the case notes again. Then once more."],
        ["Partner. I like the sound of that.", "Every case you close, you carry. I'll help carry."]],
    4: [["Good evening! Can I take your coat?", "Thirty-nine keys... forty. Phew."],
        ["You always know where my keys are.", "I'm being brave today. Mostly."],
        ["You're the first guest I'd trust with the master key.", "Cake? I bought cake. For us."]],
    5: [["Do you mind? I'm writing.", "Interrupt me again and you'll be in chapter twelve."],
        ["You may read the first page. Only the first.", "Editors are vultures. You're a nice vulture."],
        ["You're in the book, you know. The good parts.", "Stay. I write better when you're here."]],
    6: [["Officer Gang, island police! Oh. It's you.", "The goat got out again."],
        ["I've been studying. Ask me anything.", "Detective exam in three months!"],
        ["I'll be a detective one day. Like you.", "Whatever happens, I've got your back."]],
    7: [["Hmph.", "Mind the nets."],
        ["Storm on Thursday. Bring two umbrellas.", "Knots. Practise your knots."],
        ["Yeon-hwa would have liked you.", "Tide's good at six. Coming?"]],
    9: [["Drink? No? More for me.", "Don't look at me like that, I'm charming."],
        ["I'm working. Honestly. Ask anyone.", "Want to hear my new cocktail? It's mostly regret."],
        ["You're the only person who never wanted my money.", "Thanks for believing I could be better."]],
    13: [["What do you want, detective?", "My time is expensive."],
         ["You're sharper than your letterhead.", "Don't stare at the clock. It stares back."],
         ["I loved this hotel. That was the problem.", "Go home, detective."]],
}

REVIEW = [
    (3, "Enjoying the case? A review helps us take on the next one.", "Leave a review", "Later"),
    (5, "Be a darling and write a review. Critics are all I have.", "Write one", "Not now"),
    (6, "Officer Gang here! Could you rate the game? It's for the station newsletter.", "Sure!", "Maybe later"),
]

# type -> steps (text, arrow, x, y, target x, target y, event, fixed); a target is a button's centre
# on its screen (the lobby's play button sits at (0, -370)), lifted above the tour's cover.
TUTORIALS = {
    1: [("Welcome to the agency! This is the lobby, your base between cases.", 0, 0, 0, 0, 0, 0, 0),
        ("The top bar shows your keys, clovers and hearts.", 1, 0, 520, 0, 0, 0, 1),
        ("Press the play button to continue the story.", 2, 0, -230, 0, -370, 1, 0)],
    2: [("New places have opened up around the agency.", 0, 0, 0, 0, 0, 0, 0),
        ("Swipe right to see the evidence board.", 3, -260, 0, 0, 0, 0, 0),
        ("Case files, side stories and characters are down here.", 2, 0, -420, 0, 0, 0, 2)],
    3: [("Evidence appears here as the story goes on.", 0, 0, 0, 0, 0, 0, 0),
        ("Tap a card to unlock it with keys or clovers, and look at it again any time.", 1, 0, 200, 0, 0, 0, 0)],
    4: [("This is the case file.", 0, 0, 0, 0, 0, 0, 0),
        ("Profiles show what everyone thinks of each other, and how close you are.", 1, 0, 300, 0, 0, 0, 0),
        ("Photos from the story and the endings you've found are kept here too.", 2, 0, -450, 0, 0, 0, 2)],
    5: [("Side stories open as you meet their conditions.", 0, 0, 0, 0, 0, 0, 0),
        ("A locked side story shows a hint when you tap it.", 1, 0, 200, 0, 0, 0, 0)],
    6: [("Choose who greets you in the lobby, and what they wear.", 0, 0, 0, 0, 0, 0, 0),
        ("Closer characters unlock new outfits.", 2, 0, -300, 0, 0, 0, 2)],
    7: [("A timed choice! When the bar runs out, one is picked for you.", 0, 0, 0, 0, 0, 0, 0),
        ("Choose quickly. The clock is waiting while you read this.", 1, 0, -200, 0, 0, 0, 0)],
}

INVESTIGATIONS = [
    (1, [item(CLOVER, 10)], "Report 1", "Interview the hotel kitchen staff.", "10 clovers"),
    (2, [item(CLOVER, 15), item(KEY, 1)], "Report 2", "Check the harbour master's tide log.", "15 clovers, 1 key"),
    (3, [item(KEY, 2)], "Report 3", "Search the old staff quarters.", "2 keys"),
    (4, [item(CLOVER, 20), item(HEART, 1)], "Report 4", "Trace the mainland lawyer's calls.", "20 clovers, 1 heart"),
    (5, [item(CLOVER, 30), item(KEY, 3), item(HEART, 1)], "Report 5",
     "Read twenty years of guest books.", "30 clovers, 3 keys, 1 heart"),
]

ACHIEVEMENTS = [
    'MomentOfChoice_1', 'WrongChoice_1', 'LuckyFourLeafClover_1', 'RightChoice_1', 'WrongChoice_2',
    'LuckyFourLeafClover_2', 'WhoIsTheKiller', 'RightChoice_2', 'WrongChoice_3', 'LuckyFourLeafClover_3',
    'WrongChoice_4', 'LuckyFourLeafClover_4', 'WrongChoice_5', 'RightChoice_3', 'MomentOfChoice_2',
    'CorrectResult', 'LuckyFourLeafClover_5', 'PerfectResult', 'TheKeyToOpeningTheTruth_1', 'HiddenStory_1',
    'TheKeyToOpeningTheTruth_2', 'TheKeyToOpeningTheTruth_3', 'HiddenStory_2', 'HiddenStory_3',
    'TheKeyToOpeningTheTruth_4', 'HiddenStory_4', 'TheKeyToOpeningTheTruth_5', 'BuyCharacter_1',
    'BuyCharacter_4', 'BuyCharacter_All',
]

# refunds for accounts kept under the story before renewal (old choice codes)
LEGACY_SELECT = [(11, 10), (12, 15), (21, 20), (33, 25), (47, 30)]
LEGACY_EVIDENCE = [(1, 0, 1), (3, 10, 0), (5, 15, 0), (8, 20, 0), (10, 0, 3)]

ADS = [
    dict(AOS_URL="https://promo.veridane.invalid/lantern-lane", IOS_URL="https://promo.veridane.invalid/lantern-lane",
         IMAGE_NAME="PROMO_LANTERN_FULL", BANNER_NAME="PROMO_LANTERN_BANNER", BUNDLE_NAME="Ads",
         AOS_SCHEME="lanternlane://", IOS_SCHEME="lanternlane://", ITEM_CODE=CLOVER, ITEM_QTY=20),
    dict(AOS_URL="https://promo.veridane.invalid/glasshouse", IOS_URL="https://promo.veridane.invalid/glasshouse",
         IMAGE_NAME="PROMO_GLASSHOUSE_FULL", BANNER_NAME="PROMO_GLASSHOUSE_BANNER", BUNDLE_NAME="Ads",
         AOS_SCHEME="glasshouse://", IOS_SCHEME="glasshouse://", ITEM_CODE=CLOVER, ITEM_QTY=20),
]

CREDITS = [
    "VERIDANE", "", "A mystery on Gull Island", "", "", "STORY", "The Veridane writers' room", "",
    "CHARACTERS", "Sehui - you", "Myeong-hwi", "Lee Geon-uk", "Kim Hyeon-ju", "Gang Jun-seo", "Bak Dong-ha",
    "Jeong Jae-yun", "Hyeon Tae-jun", "and Seo Mirae", "", "ART", "Drawn in vectors, one line at a time", "",
    "MUSIC AND SOUND", "Synthesised tides and clockwork", "", "", "In memory of everyone the sea kept.",
    "", "", "Thank you for playing.",
]
CREDITS_HIDDEN = [
    "VERIDANE", "", "The Thirteenth Hour", "", "", "For every case that was closed too soon,", "",
    "and every letter that waited twenty years", "for an answer.", "", "", "STORY",
    "The Veridane writers' room", "", "CAST", "Myeong-hwi, who signed", "Seo Mirae, who wrote",
    "Han Yeon-hwa, who carried the lantern", "and you, who opened it.", "", "", "Thank you for playing.",
]


def write_all(write, scripts, english, obj, texts, facts, ids):
    p = lambda name: os.path.join(scripts, name + '.json')  # noqa: E731

    write(p('VALUE'), [dict(INDEX=k, VALUE=v) for k, v in VALUE])
    write(p('EVIDENCE'), [dict(INDEX=i, EVID_PRE=code, EVID=code + '_B', CLOVER=cl, KEY=k,
                               DIR_INDEX=[{'INDEX': d} for d in dirs], NEED_EVID=need)
                          for i, code, cl, k, dirs, need in EVIDENCE])
    write(p('INTIMACY'), [dict(LV=lv, MIN=lo, MAX=hi) for lv, lo, hi in INTIMACY])
    write(p('CHAR_CLOTH'), char_cloth())

    rows, names = shop()
    write(p('SHOP'), rows)
    for index, name in names:
        if name.startswith("Character Pack: "):
            name = "Character Pack: " + texts[int(name.split(': ')[1])]
        texts[index] = name

    write(p('CUTSCENE_PHOTO'), [dict(INDEX=i, CUT_NAME=c) for i, c in PHOTOS])
    for cut, comment in PHOTO_COMMENTS.items():
        texts[int('6221%02d' % (cut - 100))] = comment

    prof = []
    for c in CHARACTERS:
        comments = []
        for k, (who, text) in enumerate(PROFILE[c], 1):
            tid = 760000 + c * 100 + k
            texts[tid] = text
            comments.append(dict(CODE=who, STRING=tid))
        prof.append(dict(CHAR_CODE=c, COMMENT=comments))
    write(p('PROFILE'), prof)

    tips = []
    for c, lines in TOOLTIPS.items():
        base = 740000 + c * 100
        if c in (1, 2):
            for k, line in enumerate(lines, 1):
                texts[base + k] = line
            tips.append(dict(CHAR_CODE=c, STRING_START=base + 1, STRING_END=base + len(lines), INTIMACY_LV=0))
            continue
        for tier, pair in enumerate(lines):
            for k, line in enumerate(pair, 1):
                texts[base + tier * 10 + k] = line
        for lv in range(1, 11):
            tier = 0 if lv <= 3 else (1 if lv <= 7 else 2)
            tips.append(dict(CHAR_CODE=c, STRING_START=base + tier * 10 + 1,
                             STRING_END=base + tier * 10 + 2, INTIMACY_LV=lv))
    write(p('TOOLTIP'), tips)

    review = []
    for k, (c, q, yes, no) in enumerate(REVIEW, 1):
        base = 750000 + k * 10
        texts[base], texts[base + 1], texts[base + 2] = q, yes, no
        review.append(dict(STRING=base, CHAR_CODE=c, ANS_YES=base + 1, ANS_NO=base + 2))
    write(p('REVIEW'), review)

    steps, seq = [], []
    for typ, tsteps in TUTORIALS.items():
        for k, (text, arrow, x, y, tx, ty, event, fixed) in enumerate(tsteps, 1):
            index = typ * 100 + k
            texts[730000 + index] = text
            steps.append(dict(INDEX=index, STRING_INDEX=730000 + index, DIRECTION=arrow, POS_X=x, POS_Y=y,
                              TARGET_POS_X=tx, TARGET_POS_Y=ty, EVENT=event, FIXED_POS=fixed))
            seq.append(dict(TYPE=typ, TUTORIAL_INDEX=index))
    write(p('TUTORIAL'), steps)
    write(p('TUTORIAL_DIRECTION_SEQ'), seq)

    journal = []
    for index, reward, no, desc, rtext in INVESTIGATIONS:
        texts[51100 + index], texts[51200 + index], texts[51300 + index] = no, desc, rtext
        journal.append(dict(INDEX=index, REWARD=reward))
    write(p('INVESTIGATE_JOURNAL'), journal)

    write(p('ACHIEVEMENT'), [dict(INDEX=i, AOS_ID='VRD_ACH_%02d_%s' % (i, name),
                                  IOS_ID='veridane.achievement.%02d' % i)
                             for i, name in enumerate(ACHIEVEMENTS, 1)])
    write(p('LEGACY_SELECT'), [dict(SELECT_CODE=c, QTY=q) for c, q in LEGACY_SELECT])
    write(p('LEGACY_EVIDENCE'), [dict(INDEX=i, CLOVER=cl, KEY=k) for i, cl, k in LEGACY_EVIDENCE])
    write(p('ADS'), ADS)
    write(os.path.join(english, 'ENDINGCREDIT.json'),
          [dict(INDEX=k, STRING=s) for k, s in enumerate(CREDITS, 1)])
    write(os.path.join(english, 'ENDINGCREDIT_T.json'),
          [dict(INDEX=k, STRING=s) for k, s in enumerate(CREDITS_HIDDEN, 1)])

    # Object bundle: screen positions
    face, script_face, typical = [], [], []
    for r in char_cloth():
        face.append(dict(CODE=r['INDEX'], POS_x=0.0, POS_y=330.0))
    for c in CHARACTERS + [2, 8]:
        script_face.append(dict(CODE=c, POS_x=-250.0, POS_y=60.0))
    for c in CHARACTERS + [2]:
        typical.append(dict(CODE=c, POS_x=0.0, POS_y=-300.0))
    write(os.path.join(obj, 'CharacterConstants.asset'),
          dict(m_ListOfFacePos=face, m_ListOfScriptFacePos=script_face, m_ListOfTypicalCharPos=typical))
    write(os.path.join(obj, 'EvidenceConstants.asset'),
          dict(m_ListOfEvidencePos=[dict(CODE=i, POS_x=float(x), POS_y=float(y))
                                    for i, (x, y) in EVIDENCE_POS.items()],
               m_ListOfNewEvidencePos=[dict(CODE=i, POS_x=float(x + 60), POS_y=float(y + 90))
                                       for i, (x, y) in EVIDENCE_POS.items()]))
