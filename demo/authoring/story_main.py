"""The main story of "Veridane": prologue, scenes 1 to 10 and the ending epilogues.

Direction indexes
  1000 prologue            1001 scene 1            1002 scene 2
  1003 scene 3-1           1004 scene 3-2          1005 scene 4
  1006 scene 5             1007 scene 5 (variant: told Hyeonju about the letters)
  1008 scene 6-1           1009 scene 6-2 (optional, linked)
  1010 scene 7             1011 scene 7 (variant: the gallery was searched)
  1012 scene 8-1           1013 scene 8-2 (linked)
  1014 scene 9
  1015 scene 10            1016 scene 10 (variant: the will was found)
  1017 scene 10 (variant: the hidden question was asked)
  1051..1055 ending epilogues, 1061..1063 bad endings
"""
from vn import n, me, say, off, stage, opt, choice
from vn import FADE_OUT, FADE_IN, FLICKER, SHAKING, DARK, RECALL, HIGHLIGHT, BLINK

BAD_CAVE, BAD_LIGHT, BAD_NAME = 1061, 1062, 1063


def prologue():
    return [
        n("The causeway to Gull Island only exists twice a day.", bg='CAUSEWAY_DUSK', eff=FADE_IN,
          bgm='BGM_FOG', se='SE_WAVES'),
        n("For two hours at low water the sea pulls back and leaves a road of wet stone, "
          "and at its end, lit like a ship that has run aground, stands the Veridane Hotel."),
        say('mh', "Keep to the white posts. People who wander off this road tend to be found by fishermen.",
            face='unconcern'),
        me("Is that a joke, or a warning?", face='annoy'),
        say('mh', "In my line of work there isn't much difference.", face='smirk'),
        n("Myeong-hwi walks as if the fog owed him money. I hurry after him, my suitcase bumping "
          "against my knee."),
        say('mh', "First field job, {0}. Nervous?", face='smile'),
        me("A little. A hotel owner who gets letters promising his hotel will drown... "
           "it sounds like a novel.", face='smile'),
        say('mh', "Then read it like one. Everybody in a novel is lying about something.", face='compose',
            voice=True),
        stage(bg='HOTEL_FACADE', eff=FADE_OUT, se='SE_BELL'),
        n("Above the doors, the great tide clock shows the hour and the height of the sea on one "
          "bronze face. Its hands are joined almost straight up."),
        say('gu', "Welcome to the Veridane. I am Lee Geon-uk, the night manager. Mr. Hyeon is expecting you.",
            face='smile', bg='LOBBY_HALL', eff=FLICKER, se='SE_DOOR'),
        say('tj', "So you are the detectives. You are younger than your letterhead, Miss {0}.",
            face='smirk'),
        choice(me("The owner, Hyeon Tae-jun, looks me over like a bill he is reluctant to pay.", face='compose'),
               [opt("\"Letterheads don't have to climb stairs, Mr. Hyeon.\"",
                    [say('tj', "Ha! Good. I pay for sharp tongues as long as they point outward.", face='laugh')],
                    intim=('tj', 5)),
                opt("\"We'll keep you safe, sir.\"",
                    [say('tj', "Safe. Nobody has been safe on this island since my uncle built that clock.",
                         face='displeased')])]),
        say('tj', "The letters say Veridane will drown when the clock strikes thirteen. "
            "Tonight is our hundredth year. I want you at the gala, eyes open.", face='tough', bgm='BGM_GALA',
            bg='BALLROOM', eff=FADE_OUT),
        n("The ballroom glitters. A novelist signs menus, a young man in a velvet jacket "
          "laughs too loudly, and a secretary with a silver watch slips quietly towards the tower stairs."),
        me("Who is she?", face='listen'),
        say('mh', "Seo Mirae. The owner's secretary. She wrote to us first, before he did.", face='compose'),
        me("She did? You never told me that.", face='surprise'),
        say('mh', "It didn't seem important.", face='unconcern'),
        n("It is eleven fifty. Somewhere above us the clock's gears begin to wind.", se='SE_CLOCK_TICK'),
        stage(se='SE_CLOCK_STRIKE', vib=1, eff=SHAKING),
        n("Twelve strikes roll through the glass... and then, impossibly, a thirteenth.", eff=FLICKER),
        stage(bg='BLACK', eff=DARK, bgm='1', se='SE_SCREAM', vib=1),
        off('mr', "...!"),
        me("That came from the tower!", face='surprise', voice=True),
    ]


def scene1():
    return [
        stage(bg='CLOCK_STAIRS', eff=FADE_IN, bgm='BGM_TENSION', se='SE_FOOTSTEPS'),
        n("Ninety-one steps wind up inside the tower. Myeong-hwi takes them two at a time; I count them "
          "so I don't have to think."),
        say('gu', "The clock room is locked! Miss Seo has the only other key besides mine.", face='fluster',
            se='SE_KNOCK'),
        say('mh', "Then use yours, Mr. Lee. Now.", face='tough'),
        stage(bg='CLOCK_ROOM', eff=FADE_OUT, se='SE_DOOR'),
        n("The room smells of oil and salt. The enormous wheels still turn, patient as the tide."),
        stage(cut=101, hold=True, se='SE_HEARTBEAT'),
        n("Seo Mirae lies at the foot of the gear housing. Her key is in her hand. "
          "Her silver watch has stopped.", cutend=True),
        me("The door was locked from the inside... with her own key.", face='cry'),
        say('js', "Nobody touch anything! Officer Gang Jun-seo, island police. I... I've never had a "
            "murder before.", face='fluster', bg='CLOCK_ROOM', se='SE_FOOTSTEPS'),
        say('mh', "Nobody has, officer, until the first time. Call the mainland.", face='compose'),
        say('js', "The storm's taken the line down, and the causeway's under water until the day after "
            "tomorrow. We're on our own.", face='cry', se='SE_THUNDER', eff=FLICKER),
        choice(n("Myeong-hwi looks at me. A first case is a test, and I know what he's asking: "
                 "where do I start?"),
               [opt("Examine the body",
                    [me("Her watch stopped at [8B1A1A]11:52[-]. The clock struck at midnight.", face='compose'),
                     say('mh', "Eight minutes of silence between a death and its announcement. Good eye.",
                         face='smile')],
                    intim=('mh', 5), key='s1_body'),
                opt("Examine the door",
                    [me("The bolt was thrown from inside, and there's salt on the sill. "
                        "Sea salt, thirty metres above the sea.", face='compose'),
                     say('mh', "Rooms don't lock themselves, and the sea doesn't climb stairs.", face='smirk')],
                    key='s1_door'),
                opt("Comfort Officer Gang (watch an ad)",
                    [say('js', "Thanks. I'm fine. I'm... thank you. I'll get the hotel's guest list.",
                         face='smileblush'),
                     me("He'll be useful. He knows every person on this island by name.", face='smile')],
                    ad=1, intim=('js', 10), key='s1_junseo')]),
        stage(cut=108, hold=True, se='SE_WAVES'),
        n("By the housing, a line of wet footprints leads not to the door but to the wall, and stops.", cutend=True),
        say('mh', "Either Miss Seo had a visitor who could walk through stone, or this tower has a "
            "second door.", face='compose'),
        say('tj', "What is going on up here? Mirae? ...Mirae!", face='surprise', bg='CLOCK_ROOM'),
        n("Hyeon Tae-jun stops in the doorway. His face goes white, then carefully blank.", eff=HIGHLIGHT),
        say('tj', "Find who did this. Whatever it costs.", face='tough'),
        me("He said it like a man reading his lines.", face='listen'),
        stage(eff=FADE_OUT, bgm='1'),
    ]


def scene2():
    return [
        stage(bg='LOUNGE', eff=FADE_IN, bgm='BGM_INVESTIGATE', se='SE_RAIN'),
        n("Two in the morning. The guests are gathered in the lounge under Officer Gang's nervous eye. "
          "Rain throws handfuls of gravel at the windows."),
        say('hj', "Kim Hyeon-ju. Yes, the novelist. No, I won't sign anything tonight.", face='displeased'),
        me("You knew Miss Seo?", face='compose'),
        say('hj', "Everyone knew Mirae. Nobody noticed her. That was her talent.", face='unconcern'),
        say('jy', "Jeong Jae-yun, the nephew, the heir, the disappointment. Drink?", face='smirk',
            se='SE_GLASS'),
        me("Where were you at midnight, Mr. Jeong?", face='annoy'),
        say('jy', "Under the mistletoe with a tax lawyer from Busan. Ask her. Ask her husband, actually.",
            face='laugh'),
        say('mh', "{0}. Miss Seo's room. Officer Gang found these.", face='compose'),
        n("On Mirae's desk, two things lie side by side: her silver pocket watch, brought down from the "
          "tower, and an envelope addressed in a careful, old-fashioned hand."),
        choice(n("There's time to study one of them properly before Mr. Hyeon's lawyer arrives "
                 "to 'protect the hotel's papers'."),
               [opt("The silver watch",
                    [stage(cut=111, hold=True),
                     me("Engraved on the back: [8B1A1A]'For H. Yeon-hwa, thirty years of Veridane.'[-] "
                        "This watch belonged to someone else first.", face='compose', cutend=True),
                     say('mh', "Han Yeon-hwa. The housekeeper who drowned on the causeway twenty years ago.",
                         face='compose')],
                    image='WATCH', key='s2_watch'),
                opt("The envelope",
                    [stage(cut=105, hold=True),
                     me("Letters. Drafts of the threats... in Mirae's own handwriting. "
                        "[8B1A1A]She wrote them herself.[-]", face='surprise', cutend=True),
                     say('mh', "So the victim was the one doing the threatening. Interesting.", face='smirk')],
                    image='LETTER', qty=10, sel=101, key='s2_letters')]),
        say('gu', "Excuse me. Mr. Hyeon asks that nothing more is taken from the staff rooms.", face='fluster'),
        me("Mr. Lee, you opened the clock room for us. Where was Mr. Hyeon at eleven fifty?", face='compose'),
        say('gu', "On the terrace, I believe. I saw him at a quarter to, and again after the strikes.",
            face='listen'),
        me("And in between?", face='annoy'),
        say('gu', "In between I was... checking the wine cellar.", face='fluster'),
        n("He is lying, I think. But it's the small, frightened kind of lie."),
        say('mh', "We'll sleep in shifts. At low tide tomorrow I want to talk to the boatman.",
            face='compose', eff=FADE_OUT, bgm='1'),
    ]


def scene3a():
    return [
        stage(bg='BOATHOUSE', eff=FADE_IN, bgm='BGM_SEA', se='SE_GULLS'),
        n("The boathouse leans over the water on black stilts. Nets hang from the rafters like sleeping bats."),
        say('dh', "Bak Dong-ha. Boats, hedges, drains. Whatever nobody else wants to touch.", face='displeased'),
        me("You've worked here a long time.", face='compose'),
        say('dh', "Forty years. Long enough to remember when the clock told the truth.", face='unconcern'),
        say('mh', "What does that mean?", face='compose'),
        say('dh', "Old Master Hyeon built it so it struck thirteen at the highest tide of the year. "
            "A joke between him and the sea. His nephew had the thirteenth hammer removed.", face='tough'),
        me("It struck thirteen last night.", face='surprise'),
        say('dh', "Then someone put it back.", face='compose', se='SE_WAVES'),
        n("His hands are scarred by rope. One knuckle is freshly scraped raw, as if from a rusted iron edge."),
        say('dh', "There's a cave under the tower. At low water you can walk in. At high water it eats "
            "whoever's still inside.", face='tough'),
        choice(me("The tide turns in forty minutes.", face='listen'),
               [opt("Trust Dong-ha and follow him in",
                    [say('dh', "Huh. You're the first one from the hotel who's looked me in the eye.",
                         face='smile'),
                     me("I'm not from the hotel.", face='smile')],
                    intim=('dh', 10), link=1004, key='s3_trust'),
                opt("Bring Officer Gang along",
                    [say('js', "I'm coming! I've lived here all my life and never been allowed in that cave.",
                         face='smile'),
                     say('dh', "You'll be allowed out of it if you keep up.", face='annoy')],
                    intim=('js', 5), link=1004, key='s3_junseo')]),
        stage(eff=FADE_OUT, se='SE_FOOTSTEPS'),
    ]


def scene3b():
    return [
        stage(bg='SEA_CAVE', eff=FADE_IN, bgm='BGM_CAVE', se='SE_DRIP'),
        n("Inside, the cave is a cathedral of wet black stone. Our torch beams shake over pools that breathe "
          "with the sea."),
        say('dh', "Water comes in fast when it turns. Listen for the rocks to start singing.", face='compose'),
        me("Singing?", face='listen'),
        say('dh', "You'll know it.", face='unconcern'),
        n("Deep in the rock, a rusted iron door is set into the wall, its hinges bright with fresh scratches."),
        me("Someone's been through here recently.", face='compose'),
        stage(se='SE_TIDE_RISING', vib=1, eff=SHAKING),
        n("Then the rocks begin to sing: a low, rising hum as the first wave slides into the cave mouth."),
        choice(say('dh', "It's turning! Decide, girl!", face='surprise'),
               [opt("Light a flare and look closer",
                    [stage(cut=102, hold=True, se='SE_FLARE'),
                     me("There's a brass plate on the door: [8B1A1A]'TIDE SHAFT - CLOCK ROOM'[-]. "
                        "And a cufflink caught on the hinge, engraved H.", face='surprise', cutend=True),
                     say('dh', "Got what you came for. Now run.", face='tough')],
                    qty=15, key='s3_flare'),
                opt("Mark the place and turn back",
                    [me("I scratch an X on the wall beside the door with my key and run.", face='compose'),
                     say('dh', "Smart. The sea keeps what it takes.", face='compose')],
                    key='s3_back'),
                opt("Go deeper to find where the shaft leads",
                    [n("I push past the iron door into the dark. Behind me the water rises to my knees, "
                       "my waist, my chest.", se='SE_WAVES', eff=DARK),
                     off('dh', "{0}! Come back!"),
                     n("The torch goes out. Somewhere far above, the clock begins to strike.",
                       bg='BLACK', eff=FADE_OUT, bgm='1')],
                    bad=BAD_CAVE, key='s3_deeper')],
               time=10),
        stage(bg='BOATHOUSE', eff=FADE_OUT, se='SE_WAVES'),
        n("We stagger out onto the shingle just as the cave mouth vanishes under foam."),
        say('dh', "Whoever went through that door last night came out here, soaking wet, at half past twelve.",
            face='compose'),
        me("You saw them.", face='annoy'),
        say('dh', "I saw a coat. Good wool. The kind I'll never own.", face='displeased', eff=FADE_OUT,
            bgm='1'),
    ]


def scene4():
    return [
        stage(bg='HYEONJU_ROOM', eff=FADE_IN, bgm='BGM_INVESTIGATE', se='SE_RAIN'),
        n("Kim Hyeon-ju's suite is a nest of paper. Manuscript pages are pinned to the curtains and "
          "weighted with teacups."),
        say('hj', "You may have ten minutes. I charge by the word for anything longer.", face='annoy'),
        me("What are you writing?", face='compose'),
        say('hj', "A novel about a hotel on an island where a housekeeper drowns and nobody asks why.",
            face='smirk'),
        me("Han Yeon-hwa.", face='compose'),
        say('hj', "...You are better than you look, detective.", face='surprise', eff=HIGHLIGHT),
        say('hj', "Mirae came to me a year ago. She said her mother didn't drown by accident, and that "
            "Old Master Hyeon changed his will the week he died.", face='compose'),
        stage(bg='RECALL', eff=RECALL, bgm='BGM_MEMORY'),
        n("Twenty years ago: a storm like this one, the causeway flooding, a woman with a lantern "
          "running towards the mainland with a paper in her coat."),
        stage(bg='HYEONJU_ROOM', eff=FADE_IN, bgm='BGM_INVESTIGATE'),
        choice(say('hj', "Now. What do you know that I don't?", face='tough'),
               [opt("Tell her the letters were Mirae's",
                    [say('hj', "She was trying to frighten him into confessing. Oh, Mirae. "
                         "You clever, stupid girl.", face='cry'),
                     me("Help us, and the truth gets told properly. Not just in a novel.", face='compose')],
                    intim=('hj', 10), key='s4_told'),
                opt("Keep the letters to yourself",
                    [say('hj', "Discreet. I'd admire it more if it weren't aimed at me.", face='displeased'),
                     me("Everyone here is lying about something. I'm only keeping count.", face='compose')],
                    key='s4_secret'),
                opt("Ask to read her manuscript (watch an ad)",
                    [say('hj', "Chapter nine. The housekeeper's lantern. Read it and weep, as they say.",
                         face='smile'),
                     me("In her book, the housekeeper is carrying a will. The lantern is found in the "
                        "clock tower, not on the causeway.", face='surprise')],
                    ad=1, intim=('hj', 5), key='s4_manuscript')]),
        say('mh', "{0}. A word.", face='compose', bg='CORRIDOR_DARK', eff=FADE_OUT),
        say('mh', "Mr. Lee has been seen burning papers in the kitchen stove.", face='tough'),
        me("Geon-uk? He seemed so frightened.", face='surprise'),
        say('mh', "Frightened people burn things. Come on.", face='compose', eff=FADE_OUT, bgm='1'),
    ]


def _scene5_common_end(tag):
    return [
        say('gu', "Miss Seo lent me money when my mother was ill. I've been paying it back. I burned "
            "the ledger because I thought... I thought it would look like a motive.", face='cry'),
        me("It does look like one.", face='compose'),
        say('gu', "I was in the laundry at midnight, not the cellar. I found Mr. Hyeon's evening shoes "
            "there, soaked with salt water. I cleaned them. He told me to.", face='fluster', eff=HIGHLIGHT),
        say('mh', "Salt water. On a terrace thirty metres above the sea.", face='compose'),
        choice(me("Geon-uk is shaking. He's more afraid of his employer than of us.", face='listen'),
               [opt("Promise to keep him out of it",
                    [say('gu', "Thank you. I'll tell Officer Gang everything. Everything.", face='smileblush')],
                    intim=('gu', 10), key='s5%s_protect' % tag),
                opt("Press him for more",
                    [say('gu', "He asked me for the tide tables last week. The old ones. From his uncle's "
                         "time.", face='fluster'),
                     me("The tide tables tell you when the cave can be walked.", face='compose')],
                    key='s5%s_press' % tag)]),
        stage(eff=FADE_OUT, bgm='1'),
    ]


def scene5():
    return [
        stage(bg='KITCHEN', eff=FADE_IN, bgm='BGM_TENSION', se='SE_FIRE'),
        n("The kitchen is warm and smells of burnt paper. Lee Geon-uk stands by the stove like a schoolboy "
          "caught smoking."),
        say('mh', "Mr. Lee. What did you burn?", face='tough'),
        say('gu', "Nothing important. Accounts. Old accounts.", face='fluster'),
        me("There's a corner left. 'Owed to M. Seo: 4,000,000 won'.", face='compose'),
        say('gu', "I didn't hurt her! I would never...", face='cry'),
    ] + _scene5_common_end('')


def scene5_told():
    return [
        stage(bg='KITCHEN', eff=FADE_IN, bgm='BGM_TENSION', se='SE_FIRE'),
        n("We are not the first to reach the kitchen. Kim Hyeon-ju is already there, holding Geon-uk's "
          "wrist over the stove."),
        say('hj', "Your detective told me about the letters, so I'm returning the favour. "
            "He was trying to burn this.", face='smirk'),
        say('gu', "Miss Kim, please...", face='fluster'),
        me("'Owed to M. Seo: 4,000,000 won.' Mr. Lee, you owed the victim money.", face='compose'),
        say('hj', "Mirae told me about it. She lent it gladly. He's a coward, not a killer.", face='compose'),
    ] + _scene5_common_end('b')


def scene6a():
    return [
        stage(bg='BILLIARD_ROOM', eff=FADE_IN, bgm='BGM_JAZZ', se='SE_BILLIARD'),
        n("Evening of the second day. Jeong Jae-yun has been in the billiard room since lunch, and the "
          "decanter knows it."),
        say('jy', "My uncle is going to sell this place the minute the police leave. Did you know that? "
            "A hundred years, and he wants a casino.", face='displeased'),
        me("You want to sell it too. You told the lawyer.", face='compose'),
        say('jy', "I want out. That's different. Play me, detective. Win, and I'll tell you a family secret.",
            face='smirk', se='SE_BILLIARD'),
        choice(me("The cue is heavier than I expected.", face='listen'),
               [opt("Play for his secret (20 clovers)",
                    [say('jy', "...Nobody has ever beaten me at my own table. Fine. My great-uncle left the "
                         "hotel to the housekeeper. My uncle found an older will and burned the new one. "
                         "Or thought he did.", face='surprise'),
                     me("Thought he did?", face='surprise'),
                     say('jy', "Old men hide things in clocks, {0}.", face='smileblush')],
                    qty=20, intim=('jy', 15), key='s6_bet'),
                opt("Refuse and ask him straight",
                    [say('jy', "Straight? Nobody in my family has ever done anything straight.", face='laugh'),
                     say('jy', "Ask the portraits in the gallery. They've watched us for a century.",
                         face='smirk')],
                    key='s6_refuse')]),
        n("Through the door I see a figure in a dark coat climbing the gallery stairs without a light.",
          se='SE_FOOTSTEPS'),
        choice(me("Someone is heading for the gallery.", face='surprise'),
               [opt("Follow the figure",
                    [me("I leave my cue on the table and slip out after them.", face='tough')],
                    link=1009, key='s6_follow'),
                opt("Stay with Jae-yun",
                    [say('jy', "Good choice. Nothing good ever happened in that gallery.", face='compose'),
                     n("Later I will wonder what I missed.")],
                    intim=('jy', 5), key='s6_stay')]),
        stage(eff=FADE_OUT, bgm='1'),
    ]


def scene6b():
    return [
        stage(bg='GALLERY', eff=FADE_IN, bgm='BGM_TENSION', se='SE_FOOTSTEPS'),
        n("A century of Hyeons stares down from the walls. Moonlight turns their faces to bone.", eff=BLINK),
        me("Hello? Who's there?", face='fluster'),
        stage(se='SE_DOOR', eff=FLICKER),
        n("A door slams at the far end. Whoever it was is gone; only a smell of wet wool remains."),
        me("Wet wool. Again.", face='compose'),
        n("On the floorboards, a trail of drops leads from the stairs to the portraits and back, "
          "as if someone had stood here for a long time, looking."),
        n("One portrait hangs crooked: Old Master Hyeon, and beside him a woman in a housekeeper's apron, "
          "holding the hand of a little girl."),
        stage(cut=103, hold=True),
        me("The girl is wearing a silver watch on a ribbon. Mirae.", face='cry'),
        n("Behind the frame, taped to the canvas, a small brass key with a number stamped into it: "
          "[8B1A1A]XIII[-].", cutend=True),
        say('mh', "You found it before our friend in the wet coat did.", face='smile', bg='GALLERY'),
        me("Were you following me?", face='annoy'),
        say('mh', "I was following the person following you. It's called teamwork.", face='smirk'),
        me("Did you see who it was?", face='listen'),
        say('mh', "A good coat and a bad temper. That narrows it down to half the guests.", face='unconcern'),
        stage(eff=FADE_OUT, bgm='1'),
    ]


def _blackout(variant_line, tag):
    return [
        stage(bg='BALLROOM', eff=FADE_IN, bgm='BGM_GALA_SAD'),
        n("Hyeon Tae-jun has gathered everyone in the ballroom for a 'memorial toast'. The great "
          "chandelier hangs above us like a frozen wave."),
        say('tj', "To Mirae, who served this house faithfully. May the sea be kind to her.", face='compose',
            se='SE_GLASS'),
        variant_line,
        say('hj', "Faithfully? She'd have laughed at that, Tae-jun.", face='smirk'),
        stage(bg='BLACK', eff=DARK, se='SE_POWER_DOWN', bgm='1'),
        n("The lights die. In the dark, something above us creaks, and a chain begins to slide.",
          se='SE_CHAIN', vib=1),
        choice(me("The chandelier! It's falling towards Hyeon-ju!", face='surprise'),
               [opt("Pull Hyeon-ju clear",
                    [stage(cut=107, hold=True, se='SE_CRASH', vib=1, eff=SHAKING),
                     say('hj', "You... you saved my life. I'll put you in a book. A nice one.",
                         face='flusterblush', bg='BALLROOM', eff=FLICKER, cutend=True)],
                    intim=('hj', 15), key='s7%s_saved' % tag),
                opt("Dive for cover",
                    [stage(cut=107, hold=True, se='SE_CRASH', vib=1, eff=SHAKING),
                     say('hj', "My arm... it's only my arm. I'm fine. Someone wanted me quiet.",
                         face='cry', bg='BALLROOM', eff=FLICKER, cutend=True)],
                    key='s7%s_cover' % tag),
                opt("Look up to see who cut the chain",
                    [n("I look up instead of away. For a second I see a gloved hand at the gallery rail.",
                       eff=FLICKER),
                     stage(se='SE_CRASH', vib=1, eff=SHAKING),
                     n("Then the world turns to glass and noise and nothing at all.", bg='BLACK',
                       eff=FADE_OUT)],
                    bad=BAD_LIGHT, key='s7%s_lookup' % tag)],
               time=8),
        say('js', "Everyone stay where you are! The fuse box was opened with a key.", face='tough',
            bg='BALLROOM', bgm='BGM_TENSION'),
        say('mh', "Whoever did this knows the building better than the staff.", face='compose'),
        me("Or grew up in it.", face='compose'),
        say('tj', "Are you implying something, Miss {0}?", face='displeased'),
        me("Only that a hundred-year-old hotel has a lot of secret doors.", face='smirk', eff=FADE_OUT,
           bgm='1'),
    ]


def scene7():
    return _blackout(me("Mr. Hyeon's coat is dry tonight. I wonder where last night's went.", face='listen'), '')


def scene7_key():
    return _blackout(me("The brass key from the gallery is cold in my pocket. I can feel Mr. Hyeon "
                        "watching my hands.", face='listen'), 'b')


def scene8a():
    return [
        stage(bg='CLOCK_GEARS', eff=FADE_IN, bgm='BGM_MECHANISM', se='SE_CLOCK_TICK'),
        n("Past midnight again. Myeong-hwi and I climb into the clock's works. Up close the gears are taller "
          "than I am, and every tooth is numbered by hand."),
        say('mh', "Thirteen hammers. Twelve are polished with age. One is new brass.", face='compose'),
        me("Someone reinstalled the thirteenth hammer. Mirae. She wanted the clock to announce something.",
           face='compose'),
        say('mh', "Then what did it announce?", face='listen'),
        choice(n("Two parts of the mechanism look as though they have been moved recently."),
               [opt("The thirteenth hammer",
                    [me("Its arm has a hollow. Inside, a slip of paper: 'Below the hours.'", face='surprise'),
                     say('mh', "She left directions. Like a treasure hunt.", face='smile')],
                    image='HAMMER', intim=('mh', 5), key='s8_hammer'),
                opt("The tide wheel",
                    [me("The tide wheel turns a shaft that goes down through the floor. Far below I can "
                        "hear the sea breathing.", face='compose'),
                     say('mh', "The tide shaft. Our footprints-through-a-wall.", face='compose')],
                    image='TIDEWHEEL', key='s8_wheel')]),
        say('mh', "The shaft leads down to the cave, and up to this room. That's the second door.", face='tough',
            eff=HIGHLIGHT),
        me("The murderer came up from the sea at low water, killed Mirae, and left the way he came. "
           "The door stayed locked because she had locked it herself.", face='compose'),
        choice(say('mh', "Someone has to go down and see what's hidden 'below the hours'.", face='compose'),
               [opt("Climb down yourself",
                    [me("I'm smaller. Hold the rope.", face='tough'),
                     say('mh', "If you fall, I'm telling your mother it was your idea.", face='smile')],
                    link=1013, intim=('mh', 10), key='s8_climb'),
                opt("Go down with Officer Gang",
                    [say('js', "I'm right behind you. Well. Right above you.", face='smile')],
                    link=1013, intim=('js', 5), key='s8_junseo')]),
        stage(eff=FADE_OUT),
    ]


def scene8b():
    return [
        stage(bg='TIDE_SHAFT', eff=FADE_IN, bgm='BGM_CAVE', se='SE_DRIP'),
        n("The shaft is a stone throat, slick with weed. Iron rungs lead down into the sound of the sea."),
        me("There's a ledge. And a box bolted into the stone, with thirteen notches on its lid.",
           face='compose'),
        n("The lid is rusted shut. The keyhole is crusted with salt."),
        off('mh', "Careful down there. The tide turns in twenty minutes."),
        choice(me("Whatever Mirae died for is in this box.", face='listen'),
               [opt("Force the rusted lock (20 clovers)",
                    [stage(cut=104, hold=True, se='SE_METAL', vib=1),
                     me("A will, folded in oilcloth. Dated twenty years ago. [8B1A1A]'I leave the Veridane "
                        "Hotel to Han Yeon-hwa and her daughter.'[-]", face='cry', voice=True, cutend=True),
                     off('mh', "{0}... bring it up. Carefully.")],
                    qty=20, key='s8_will'),
                opt("Leave it for the police to open",
                    [me("I photograph the box, mark the ledge and climb back up.", face='compose'),
                     off('mh', "Procedure. Officer Gang will be proud.")],
                    key='s8_leave')]),
        stage(bg='CLOCK_GEARS', eff=FADE_OUT, se='SE_CLOCK_TICK'),
        say('mh', "Tomorrow the causeway opens and the mainland police arrive. Tonight, we tell them "
            "who did it.", face='tough'),
        me("All of them? In the lounge? Like in a novel?", face='smile'),
        say('mh', "Everybody in a novel is lying about something. Tonight we find out what.", face='smirk',
            eff=FADE_OUT, bgm='1'),
    ]


def scene9():
    return [
        stage(bg='LOUNGE', eff=FADE_IN, bgm='BGM_CLIMAX', se='SE_FIRE'),
        n("The last night of the storm. Everyone is in the lounge: the novelist, the heir, the night manager, "
          "the boatman, the officer, and the owner of the Veridane."),
        say('tj', "Well, detectives? The causeway opens at dawn. Impress me.", face='smirk'),
        me("Mirae Seo was Han Yeon-hwa's daughter. She came here to find out why her mother died.",
           face='compose'),
        say('jy', "The housekeeper's girl? Under our noses for three years?", face='surprise'),
        me("She found her grandfather's true will hidden in the clock. She wrote the letters herself, "
           "in the old man's words, to frighten the person who'd buried it.", face='compose'),
        say('hj', "And on the hundredth anniversary she put back the thirteenth hammer, to strike when "
            "she read the will aloud.", face='compose'),
        say('mh', "But someone came up the tide shaft at eleven fifty, at low water. Someone who'd read "
            "the old tide tables. Someone in a good wool coat.", face='tough'),
        choice(me("Everyone is looking at me. It's time to say a name.", face='tough', voice=True),
               [opt("Lee Geon-uk",
                    [say('gu', "Me? I... I cleaned the shoes, but I never...", face='cry'),
                     n("While Officer Gang handcuffs the night manager, the real killer quietly leaves "
                       "the room.", se='SE_DOOR'),
                     n("At dawn, a motorboat is missing, and so is the only copy of the will.",
                       bg='CAUSEWAY_MORNING', eff=FADE_OUT, bgm='BGM_SORROW')],
                    bad=BAD_NAME, key='s9_geonuk'),
                opt("Jeong Jae-yun",
                    [say('jy', "Oh, that's rich. I can't even find the wine cellar sober.", face='laugh'),
                     n("The room relaxes. Somebody laughs. And somebody slips out into the rain.",
                       se='SE_DOOR'),
                     n("At dawn, a motorboat is missing, and so is the only copy of the will.",
                       bg='CAUSEWAY_MORNING', eff=FADE_OUT, bgm='BGM_SORROW')],
                    bad=BAD_NAME, key='s9_jaeyun'),
                opt("Hyeon Tae-jun",
                    [stage(cut=913, hold=True),
                     say('tj', "...Prove it.", face='tough', cutend=True),
                     me("Salt on your shoes, a cufflink on the iron door, and eight minutes nobody can "
                        "account for. You knew the shaft. You grew up in it.", face='tough')],
                    key='s9_taejun'),
                opt("The officer who closed the case twenty years ago",
                    [say('mh', "...", face='none'),
                     me("The drowning report was signed by a rookie constable. His name was Myeong-hwi.",
                        face='cry', eff=HIGHLIGHT),
                     say('mh', "Yes. It was me.", face='compose', voice=True)],
                    hidden=1, key='s9_hidden')]),
        stage(eff=FADE_OUT, bgm='1'),
    ]


def scene10():
    return [
        stage(bg='TERRACE_DAWN', eff=FADE_IN, bgm='BGM_DAWN', se='SE_GULLS'),
        n("Dawn. The sea draws back from the causeway, and blue lights blink on the mainland side."),
        say('tj', "She hit her head on the housing. I only wanted the will. She wouldn't let go of it.",
            face='cry'),
        me("She let go of it. She hid it where you couldn't reach, and you couldn't find it before the "
           "thirteenth strike.", face='compose'),
        say('tj', "Without that paper, you have a story. Stories don't hold up in court.", face='smirk'),
        say('js', "We'll see. Hyeon Tae-jun, you're under arrest.", face='tough', se='SE_HANDCUFF'),
        say('mh', "He's right about one thing. Without the will, Mirae's mother stays a drowned housekeeper "
            "in an old report.", face='compose'),
        me("Then we keep looking. The box in the shaft will still be there when the police open it.",
           face='compose'),
        say('dh', "If the sea doesn't get there first.", face='compose'),
        say('hj', "Don't look so grim, detective. The truth has survived worse than a missing piece of paper.",
            face='compose'),
        say('jy', "My uncle, arrested. I should feel something. I mostly feel hungry.", face='unconcern'),
        me("Go and eat, Mr. Jeong. It's been a long night for everyone.", face='compose'),
        n("The police boat takes Hyeon Tae-jun across the shining flats. The tide clock strikes six, and "
          "only six.", se='SE_CLOCK_STRIKE'),
        me("It's over.", face='smile'),
        say('mh', "It's never over. But it's done.", face='smile', eff=FADE_OUT, bgm='1'),
    ]


def scene10_will():
    return [
        stage(bg='TERRACE_DAWN', eff=FADE_IN, bgm='BGM_DAWN', se='SE_GULLS'),
        n("Dawn. The sea draws back from the causeway, and blue lights blink on the mainland side."),
        say('tj', "You can't prove a thing.", face='smirk'),
        stage(cut=104, hold=True),
        me("This is the will Mirae died protecting. Signed, witnessed, and dated the week your uncle died.",
           face='tough'),
        say('tj', "...Where did you...", face='surprise', cutend=True),
        say('js', "Hyeon Tae-jun, you're under arrest for the murder of Seo Mirae.", face='tough',
            se='SE_HANDCUFF', bg='TERRACE_DAWN'),
        say('jy', "So the Veridane belongs to a dead housekeeper and her dead daughter. "
            "Somehow that's the most honest thing that's ever happened to it.", face='compose'),
        say('gu', "Then Miss Seo... Mirae... she owned the hotel all along. She was my employer.", face='cry'),
        say('hj', "She'd have hated that title. She'd have made you tea and refused to be thanked.", face='smile'),
        say('dh', "Yeon-hwa had a sister in the village. Mirae's aunt. She'll want to know.", face='smile'),
        me("Then let's tell her ourselves. Before the newspapers do.", face='smile'),
        say('mh', "Good work, {0}. Your first case.", face='smile', voice=True),
        n("The tide clock strikes six. The sun comes up out of the sea, and for the first time in twenty "
          "years, nobody on Gull Island is afraid of it.", se='SE_CLOCK_STRIKE', eff=HIGHLIGHT),
        stage(eff=FADE_OUT, bgm='1'),
    ]


def scene10_hidden():
    return [
        stage(bg='ARCHIVE', eff=FADE_IN, bgm='BGM_HIDDEN', se='SE_RAIN'),
        n("Before dawn, while the others sleep, Myeong-hwi takes me to the hotel archive and "
          "locks the door behind us."),
        say('mh', "Twenty years ago I was twenty-one and very proud of my new uniform.", face='compose'),
        stage(bg='RECALL', eff=RECALL, bgm='BGM_MEMORY'),
        n("A young constable on a flooded causeway at dawn. A drowned woman. A senior officer saying: "
          "'Accident, son. Sign here. The Hyeons are good friends of the station.'"),
        stage(cut=110, hold=True),
        say('mh', "I signed. Five years later I quit, and I've been a private detective ever since, "
            "trying to balance a book that never balances.", face='cry', bg='ARCHIVE', eff=FADE_IN, cutend=True),
        me("Mirae knew. That's why she wrote to you first.", face='cry'),
        say('mh', "She wrote: 'You closed my mother's case. Come and open it.' I came. I was too late for "
            "her.", face='cry', voice=True),
        choice(me("He is holding out his old police badge, as if I should take it from him.", face='listen'),
               [opt("\"Then open it now. Together.\"",
                    [say('mh', "...Together. Yes.", face='smileblush')],
                    intim=('mh', 15), key='s10h_together'),
                opt("\"You have to tell the police yourself.\"",
                    [say('mh', "I know. I was hoping you'd say that.", face='smile')],
                    key='s10h_confess')]),
        n("At dawn, Myeong-hwi hands the mainland inspector two reports: the one he signed twenty years "
          "ago, and the one we wrote tonight.", bg='TERRACE_DAWN', eff=FADE_OUT, se='SE_GULLS'),
        say('tj', "You'd bury yourself to bury me?", face='displeased'),
        say('mh', "I buried myself twenty years ago. I'm only digging us both up.", face='tough'),
        n("The tide clock strikes thirteen one last time, and then Bak Dong-ha climbs the tower and removes "
          "the hammer for good.", se='SE_CLOCK_STRIKE', eff=HIGHLIGHT),
        stage(eff=FADE_OUT, bgm='1'),
    ]


# --- ending epilogues ---

def ending_ebb():
    return [
        stage(bg='CAUSEWAY_MORNING', eff=FADE_IN, bgm='BGM_SORROW', se='SE_WAVES'),
        n("Three weeks later the case is in the newspapers for one day, and then it isn't."),
        n("Hyeon Tae-jun's lawyers call it manslaughter. Without the will, the Veridane passes to his "
          "nephew, who puts it up for sale."),
        say('mh', "We caught a killer, {0}. That's not nothing.", face='compose'),
        me("It isn't everything, either.", face='cry'),
        say('mh', "It never is. Come on. There's a missing cat in Mapo who needs us.", face='smile'),
        n("Behind us the tide comes in and covers the road, as it always has, as it always will."),
        n("Ending: Ebb.", eff=FADE_OUT, bgm='1'),
    ]


def ending_ink():
    return [
        stage(bg='HYEONJU_ROOM', eff=FADE_IN, bgm='BGM_MEMORY', se='SE_PEN'),
        n("A year later a novel arrives at the agency, wrapped in brown paper. On the cover: a tide clock "
          "with thirteen hours."),
        say('hj', "'For Mirae, who asked. And for the detective who pulled me out from under the light.'",
            face='smile', voice=True),
        n("The book is a sensation. Readers march on the mainland police; the drowning of Han Yeon-hwa "
          "is reopened."),
        me("She told the truth the only way she could.", face='smile'),
        say('mh', "Stories don't hold up in court. But they hold up.", face='smile'),
        n("Ending: Salt and Ink.", eff=FADE_OUT, bgm='1'),
    ]


def ending_dawn():
    return [
        stage(bg='GARDEN', eff=FADE_IN, bgm='BGM_DAWN', se='SE_GULLS'),
        n("In spring the Veridane reopens under its new owner: a retired schoolteacher from the village, "
          "Han Yeon-hwa's younger sister."),
        say('dh', "She kept me on. Says someone has to know where the drains are.", face='laugh'),
        say('gu', "She kept me on too. I'm head manager now. No more burning things.", face='smile'),
        say('hj', "And I have a suite for life, which I intend to abuse.", face='smirk'),
        say('jy', "I'm working the bar. Honest wages. It's horrible. I love it.", face='laugh'),
        say('js', "The island station got a second officer. Me, but promoted.", face='smileblush'),
        say('mh', "Well, {0}? Ready for the next one?", face='smile'),
        me("Only if it has a happy ending.", face='laugh'),
        n("Under the clock, a new brass plaque reads: [8B1A1A]'For Yeon-hwa and Mirae, who kept this house.'[-]",
          eff=HIGHLIGHT),
        n("Ending: Veridane at Dawn.", eff=FADE_OUT, bgm='1'),
    ]


def ending_hidden():
    return [
        stage(bg='OFFICE', eff=FADE_IN, bgm='BGM_HIDDEN', se='SE_RAIN'),
        n("Myeong-hwi's hearing takes one afternoon. He loses his licence for a year; he says it's "
          "cheap at the price."),
        n("The agency's door gets a new sign. The paint is still wet."),
        say('mh', "'{0} and Partner, Investigations.' I'm the partner, apparently.", face='smile'),
        me("You'll still make the coffee.", face='smirk'),
        say('mh', "I'll still make the coffee.", face='laugh'),
        n("On the desk lies a letter from Gull Island, in a neat old-fashioned hand: "
          "'Thank you for opening it.'", cut=109),
        say('mh', "Every case you close, you carry. Remember that.", face='compose', voice=True),
        me("I will. Partner.", face='smileblush'),
        n("Ending: The Thirteenth Hour.", eff=FADE_OUT, bgm='1'),
    ]
