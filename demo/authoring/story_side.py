"""Side stories (played by the story director) and character episodes (chat view)."""
from vn import n, me, say, off, stage, opt, choice
from vn import FADE_OUT, FADE_IN, FLICKER, SHAKING, DARK, RECALL, HIGHLIGHT, BLINK


def side_letters():      # 1041, unlocked by the hidden ending
    return [
        stage(bg='OFFICE', eff=FADE_IN, bgm='BGM_MEMORY', se='SE_RAIN'),
        n("Months later, clearing out a drawer at the agency, I find a bundle of letters tied with "
          "fishing line."),
        me("These are addressed to you. All from Gull Island.", face='surprise'),
        say('mh', "Mirae wrote one every year on the day her mother drowned. I never answered.",
            face='compose'),
        stage(bg='RECALL', eff=RECALL),
        off('mr', "'Constable. You wrote that the sea took her. The sea doesn't carry a lantern up a tower.'"),
        off('mr', "'Constable. I work for him now. He doesn't know my face. He will.'", voice=True),
        off('mr', "'Constable. The clock will strike thirteen this year. Please come.'"),
        stage(bg='OFFICE', eff=FADE_IN),
        me("She wasn't angry with you. Not in the last one.", face='cry'),
        say('mh', "No. She was asking for help. It took me twenty years to hear it.", face='cry'),
        choice(me("He is holding the last letter very carefully, as if it could still tear.", face='listen'),
               [opt("Keep the letters in the case file",
                    [say('mh', "Yes. Where they belong. With the evidence.", face='compose')]),
                opt("Take them back to Gull Island",
                    [say('mh', "To her grave. Next low tide. Will you come?", face='smile'),
                     me("Of course.", face='smile')])]),
        n("Outside, the rain stops. Somewhere a clock strikes, and I catch myself counting.",
          eff=FADE_OUT, bgm='1'),
    ]


def side_garden():       # 1042, unlocked by the happy ending
    return [
        stage(bg='GARDEN', eff=FADE_IN, bgm='BGM_DAWN', se='SE_GULLS'),
        n("On the first warm day of spring, Bak Dong-ha hands me a spade."),
        say('dh', "Camellias. Yeon-hwa liked red ones. Mirae liked white. We'll plant both and let them argue.",
            face='smile'),
        me("You knew Mirae was her daughter all along, didn't you?", face='compose'),
        say('dh', "From the first day. She had her mother's way of folding napkins.", face='smile'),
        me("Why didn't you say anything?", face='listen'),
        say('dh', "Because I was a coward for twenty years, same as the constable. Dig.", face='compose'),
        n("We dig. The earth smells of salt and rain. Gulls complain overhead.", se='SE_SPADE'),
        choice(say('dh', "Which goes nearer the house?", face='compose'),
               [opt("The red camellia",
                    [say('dh', "Yeon-hwa by the kitchen door. She'd like that. She ran this place from there.",
                         face='laugh')], intim=('dh', 5)),
                opt("The white camellia",
                    [say('dh', "Mirae by the tower, then. Watching the clock.", face='smile')])]),
        n("When we are done, Dong-ha takes off his cap and stands for a long time without speaking."),
        say('dh', "Thank you, {0}.", face='smileblush', eff=FADE_OUT, bgm='1'),
    ]


def side_knots():        # 1043, unlocked by scene 3-1
    return [
        stage(bg='BOATHOUSE', eff=FADE_IN, bgm='BGM_SEA', se='SE_GULLS'),
        n("Waiting for the tide, Bak Dong-ha teaches me knots, because he refuses to make small talk."),
        say('dh', "Bowline. The rabbit comes out of the hole, round the tree, back down the hole.",
            face='compose'),
        me("Why is it always a rabbit?", face='annoy'),
        say('dh', "Because nobody would remember a crab.", face='smirk'),
        n("My first bowline falls apart. My second holds. Dong-ha grunts, which I decide is praise."),
        say('dh', "Old Master Hyeon tied the best knots on the island. Tied his will up tight too, I'd wager.",
            face='compose'),
        me("You think there was another will?", face='surprise'),
        say('dh', "I think an old man who builds a clock that strikes thirteen likes his secrets.",
            face='unconcern'),
        choice(me("He's already tying another knot, faster than I can follow.", face='listen'),
               [opt("Ask him to teach you another",
                    [say('dh', "Clove hitch. For when you need to hold on to something that wants to leave.",
                         face='smile')], intim=('dh', 5)),
                opt("Ask about the old master",
                    [say('dh', "He was kind to the staff and cruel to his family. The staff remember. "
                         "The family inherit.", face='displeased')])]),
        n("Outside, the causeway shines as the water pulls away.", eff=FADE_OUT, bgm='1'),
    ]


def side_chapter():      # 1044, unlocked by a normal ending
    return [
        stage(bg='HYEONJU_ROOM', eff=FADE_IN, bgm='BGM_MEMORY', se='SE_PEN'),
        n("Kim Hyeon-ju sends a telegram, because she thinks phones are vulgar: COME TO ISLAND. NEED EDITOR."),
        say('hj', "The last chapter won't come. I've written the murder, the storm, the clever young detective.",
            face='displeased'),
        me("Clever young detective?", face='smileblush'),
        say('hj', "Don't let it go to your head. She's a composite.", face='smirk'),
        say('hj', "But how does it end? In life the will was lost, or found, or burned. In a book it must "
            "mean something.", face='compose'),
        choice(me("She hands me the pen.", face='listen'),
               [opt("\"It ends with the daughter's name cleared.\"",
                    [say('hj', "Justice. Old-fashioned. Readers pretend to hate it and then cry on trains.",
                         face='smile')], intim=('hj', 5)),
                opt("\"It ends with the tide coming in.\"",
                    [say('hj', "Ambiguity. Critics will adore it. My mother will not.", face='laugh')])]),
        n("She writes until dawn. I make tea, and read each page as it comes off the typewriter.",
          se='SE_TYPEWRITER'),
        say('hj', "There. Done. Now go away, I need to be insufferable about it to somebody.",
            face='laugh', eff=FADE_OUT, bgm='1'),
    ]


def side_iron_door():    # 1045, unlocked by cut scene 102
    return [
        stage(bg='SEA_CAVE', eff=FADE_IN, bgm='BGM_CAVE', se='SE_DRIP'),
        n("Officer Gang asks me to show him the iron door again, at the lowest tide of the month."),
        say('js', "When I was a kid, we said a sea ghost lived behind this door and counted the drowned.",
            face='fluster'),
        me("What was she counting?", face='listen'),
        say('js', "Thirteen. Always thirteen. I guess someone heard the old clock and made up a story.",
            face='compose'),
        n("The door is chained shut now, with a police seal. The sea has already rusted the seal."),
        say('js', "I wanted to be a real policeman. Mainland, detectives, cases. Now I've had one, I don't "
            "know if I want another.", face='cry'),
        choice(me("He's looking at the door as if it might open by itself.", face='listen'),
               [opt("\"You were a real policeman that night.\"",
                    [say('js', "...Thanks, {0}. I'll remember you said that.", face='smileblush')],
                    intim=('js', 10)),
                opt("\"Then don't. The island needs you.\"",
                    [say('js', "Ha. You sound like my grandmother.", face='laugh')])]),
        stage(se='SE_TIDE_RISING', vib=1),
        say('js', "Tide's turning. Race you out!", face='laugh', eff=FADE_OUT, bgm='1'),
    ]


def side_double():       # 1046, unlocked by the billiard bet; its picture may not be shared
    return [
        stage(bg='BILLIARD_ROOM', eff=FADE_IN, bgm='BGM_JAZZ', se='SE_BILLIARD'),
        n("Jeong Jae-yun owes money to a man from the mainland who wears sunglasses indoors."),
        say('jy', "Double or nothing, he says. One game. If I lose, he takes my car. If I win, he forgets me.",
            face='fluster'),
        me("And you want me to play for you.", face='annoy'),
        say('jy', "You beat me. Nobody beats me. Please, {0}.", face='puppy'),
        n("The man in sunglasses racks the balls without a word.", se='SE_BILLIARD'),
        choice(me("The last ball sits on the edge of the pocket.", face='listen'),
               [opt("Take the risky shot",
                    [stage(se='SE_BILLIARD', eff=FLICKER),
                     say('jy', "It went in! It went in! I could kiss you! I won't. But I could.",
                         face='laughblush')], intim=('jy', 10)),
                opt("Play it safe",
                    [say('jy', "A draw? He... agreed to a draw? You terrify me.", face='surprise')])]),
        say('jy', "No more gambling. I promise. Well. I promise to promise.", face='smile',
            eff=FADE_OUT, bgm='1'),
    ]


def side_night_shift():  # 1047, unlocked by any bad ending
    return [
        stage(bg='CORRIDOR_DARK', eff=FADE_IN, bgm='BGM_TENSION', se='SE_FOOTSTEPS'),
        n("Lee Geon-uk does his rounds at three in the morning, with a lantern and a ring of forty keys."),
        say('gu', "Every door, every night. Mr. Hyeon insisted. I used to think he was afraid of thieves.",
            face='compose'),
        me("And now?", face='listen'),
        say('gu', "Now I think he was afraid of this door.", face='fluster'),
        n("He stops at a small door under the tower stairs. It isn't on the hotel plans.", eff=HIGHLIGHT),
        say('gu', "Miss Seo asked me for its key once. I said no. If I'd said yes...", face='cry'),
        choice(me("His lantern is shaking.", face='listen'),
               [opt("\"It wasn't your fault.\"",
                    [say('gu', "You're kind. I'm not sure you're right.", face='smileblush')],
                    intim=('gu', 10)),
                opt("\"Then open it now.\"",
                    [stage(se='SE_DOOR'),
                     say('gu', "Brooms. Just brooms. Of course. What did I expect?", face='laugh')])]),
        n("We finish the round together. Forty keys, and every door opens onto an empty room.",
          eff=FADE_OUT, bgm='1'),
    ]


SIDE = [
    # index, scene number, need type, need indexes (filled by build), price in keys, writer
    (1041, 1, 5, 'hidden', 5, side_letters),
    (1042, 2, 6, 'happy', 5, side_garden),
    (1043, 3, 1, 'scene3', 3, side_knots),
    (1044, 4, 2, 'normal', 3, side_chapter),
    (1045, 5, 3, 'cut102', 3, side_iron_door),
    (1046, 6, 4, 'bet', 3, side_double),
    (1047, 7, 7, 'bad', 3, side_night_shift),
]


# --- character episodes: short chats; CHAR_CODE 1 lines are the player's bubbles ---

def chat(who, lines, reply=None):
    """lines: list of (speaker, text); speaker 'me' or the character key.
    reply: (prompt index, [(button text, [(speaker, text), ...]), ...]) inserted after that line."""
    items = []
    for i, (s, t) in enumerate(lines):
        row = me(t, face=None) if s == 'me' else off(s, t, voice=(i == 0))
        items.append(row)
        if reply and reply[0] == i:
            prompt = items.pop()
            items.append(choice(prompt, [opt(b, [me(x, face=None) if sp == 'me' else off(sp, x)
                                                 for sp, x in body])
                                         for b, body in reply[1]]))
    return items


EPISODES = {
    'mh': [
        ("Office hours", chat('mh', [
            ('mh', "Are you awake? There's a client downstairs who says her goldfish was murdered."),
            ('me', "Was it?"),
            ('mh', "It was overfed. By her husband. Deliberately. So... yes."),
            ('me', "I'll bring the magnifying glass."),
            ('mh', "Bring coffee. The magnifying glass is for show."),
        ], reply=(4, [("Bring two coffees", [('mh', "You're learning."), ('me', "One's for the goldfish.")]),
                      ("Bring the magnifying glass anyway", [('mh', "Fine. Look dramatic.")])]))),
        ("The old uniform", chat('mh', [
            ('mh', "I found my old police cap in a box today. It still fits. That's the sad part."),
            ('me', "Do you miss it?"),
            ('mh', "I miss believing that wearing it made me right."),
            ('me', "You don't need a cap to be right."),
            ('mh', "No. Apparently I need a junior partner who argues with me. Goodnight, {0}."),
        ])),
        ("Cold case", chat('mh', [
            ('mh', "A letter came for the agency. Twenty years old, never delivered. Addressed to me."),
            ('me', "Who sent it?"),
            ('mh', "The lighthouse keeper. The night Yeon-hwa died, he saw a second lantern."),
        ], reply=(2, [("\"Then we reopen it.\"", [('mh', "We? ...Yes. We.")]),
                      ("\"Some cases should stay closed.\"", [('mh', "Not this one. Not anymore.")])]))),
    ],
    'gu': [
        ("Forty keys", chat('gu', [
            ('gu', "Good evening! I'm counting the hotel keys again. Thirty-nine. Oh no."),
            ('me', "Check your left pocket."),
            ('gu', "...Forty. How did you know?"),
            ('me', "You always put the cellar key there when you're nervous."),
            ('gu', "I'm not nervous! I'm... professionally alert."),
        ])),
        ("My mother's hospital", chat('gu', [
            ('gu', "My mother is home from the hospital. Miss Seo's loan paid for the operation."),
            ('me', "I'm so glad, Geon-uk."),
            ('gu', "I'll pay it back to her aunt. Every won. Would you come with me? I'm not brave with families."),
        ], reply=(2, [("\"Of course I'll come.\"", [('gu', "Thank you. I'll bring cake. Cake helps.")]),
                      ("\"You're braver than you think.\"", [('gu', "Then I'll be brave. With cake.")])]))),
        ("Spare key", chat('gu', [
            ('gu', "I had a key cut for you. For the agency door. Is that strange?"),
            ('me', "It's thoughtful."),
            ('gu', "Good! I mean, good. I was worried it was strange."),
        ], reply=(2, [("\"I'll keep it safe.\"", [('gu', "On the left side of your pocket. Like I do.")]),
                      ("\"Make one for yourself too.\"", [('gu', "For me? For the agency? ...I'd like that.")])]))),
    ],
    'hj': [
        ("Review copies", chat('hj', [
            ('hj', "A critic called my last book 'competent'. I am drafting his obituary."),
            ('me', "He's not dead."),
            ('hj', "I'm a novelist, darling. I'm very patient."),
            ('me', "Please don't put that in writing."),
            ('hj', "I put everything in writing. That's the job."),
        ])),
        ("The dedication", chat('hj', [
            ('hj', "I need a dedication for the new book. 'To Mirae' feels too small."),
            ('me', "What would she have wanted?"),
            ('hj', "To be noticed. For once. Loudly."),
        ], reply=(2, [("\"Then write her name on the cover.\"", [('hj', "...Yes. Beside mine. Bigger than mine.")]),
                      ("\"Write her mother's name too.\"", [('hj', "Two names. Two women the island forgot. Yes.")])]))),
        ("Book tour", chat('hj', [
            ('hj', "The publisher wants me on a book tour. Twelve cities. Twelve hotels."),
            ('me', "You'll hate every one of them."),
            ('hj', "Exactly. Come along and solve a murder in each. It'll sell."),
        ], reply=(2, [("\"Only if nobody dies.\"", [('hj', "Then what's the point of a hotel?")]),
                      ("\"I'll bring the magnifying glass.\"", [('hj', "Marvellous. I'll bring the suspects.")])]))),
    ],
    'js': [
        ("Station log", chat('js', [
            ('js', "Island police log, day 412: a goat ate the harbourmaster's hat. Again."),
            ('me', "Did you make an arrest?"),
            ('js', "The goat has a very good lawyer. It's my grandmother."),
            ('me', "Justice is complicated."),
            ('js', "That's what I keep telling the goat."),
        ])),
        ("Detective exam", chat('js', [
            ('js', "I signed up for the detective exam on the mainland. Don't laugh."),
            ('me', "I'm not laughing. You'll be good at it."),
            ('js', "Will you help me study? I'm terrible at the written part."),
        ], reply=(2, [("\"Every weekend, until you pass.\"", [('js', "Deal! I'll bring my grandmother's dumplings.")]),
                      ("\"Only if you teach me to sail.\"", [('js', "Deal! You'll fall in. Everyone does.")])]))),
        ("Night patrol", chat('js', [
            ('js', "Night patrol on the causeway. The water's high and the stars are out."),
            ('me', "Sounds peaceful."),
            ('js', "It is. It's the first time the island has felt peaceful to me."),
        ], reply=(2, [("\"You made it that way.\"", [('js', "We did. Goodnight, detective.")]),
                      ("\"Watch for goats.\"", [('js', "Always. They're plotting something.")])]))),
    ],
    'dh': [
        ("Weather report", chat('dh', [
            ('dh', "Storm on Thursday."),
            ('me', "The radio says sunshine all week."),
            ('dh', "The radio doesn't have knees."),
            ('me', "I'll bring an umbrella."),
            ('dh', "Bring two. The wind takes the first one."),
        ])),
        ("The boat", chat('dh', [
            ('dh', "Fixed up the old skiff. Yeon-hwa's boat. Painted her name on the side."),
            ('me', "That's beautiful, Dong-ha."),
            ('dh', "Needs a first passenger. Tide's good at six."),
        ], reply=(2, [("\"I'll be there at six.\"", [('dh', "Don't be late. The sea doesn't wait.")]),
                      ("\"Take Mirae's aunt first.\"", [('dh', "...Right. You're right. Then you.")])]))),
        ("Mended net", chat('dh', [
            ('dh', "Mended the old nets. Took all week."),
            ('me', "Will you go fishing?"),
            ('dh', "No. I just like things to be whole again."),
        ], reply=(2, [("\"Me too.\"", [('dh', "Hm. Thought so. Tea's on.")]),
                      ("\"Teach me how.\"", [('dh', "Bring patience. And a thimble.")])]))),
    ],
    'jy': [
        ("Bartender", chat('jy', [
            ('jy', "I've invented a cocktail. It's called The Thirteenth Hour. It's mostly regret."),
            ('me', "And lemon?"),
            ('jy', "Regret and lemon. You have a palate, {0}."),
            ('me', "I'm not drinking that."),
            ('jy', "Nobody is. That's what makes it art."),
        ])),
        ("Honest wages", chat('jy', [
            ('jy', "First pay cheque of my life. I don't know what to do with it. Frame it?"),
            ('me', "Most people spend it."),
            ('jy', "On what? I already own everything stupid."),
        ], reply=(2, [("\"Buy your aunt-in-law dinner.\"", [('jy', "Mirae's aunt? She'd throw it at me. Deservedly. I'll do it.")]),
                      ("\"Save it.\"", [('jy', "Save it. Like a grown-up. Terrifying.")])]))),
        ("Apology letter", chat('jy', [
            ('jy', "I wrote Mirae's aunt an apology. Eleven drafts. The last one was short."),
            ('me', "What did it say?"),
            ('jy', "'I'm sorry. I'll do better.' That's all I had."),
        ], reply=(2, [("\"That's enough.\"", [('jy', "...Thank you. I needed someone to say it.")]),
                      ("\"Then do better.\"", [('jy', "Harsh. Fair. I will.")])]))),
    ],
    'tj': [
        ("The letterhead", chat('tj', [
            ('tj', "Your agency's letterhead is misspelled. 'Investigaitons.'"),
            ('me', "It is not."),
            ('tj', "Check it."),
            ('me', "...It is. How did you notice that?"),
            ('tj', "I notice everything, Miss {0}. It's why I hired you. Do try to keep up."),
        ])),
        ("Visiting hours", chat('tj', [
            ('tj', "You came. I didn't think anyone would visit."),
            ('me', "I wanted to ask you one question."),
            ('tj', "Ask, then. I have nowhere to be for fifteen years."),
        ], reply=(2, [("\"Did you love this hotel?\"", [('tj', "More than anything. That was the problem.")]),
                      ("\"Are you sorry?\"", [('tj', "...Every time the clock strikes. Go home, detective.")])]))),
        ("Letter from prison", chat('tj', [
            ('tj', "They let me write one letter a month. This month, you."),
            ('me', "Why me?"),
            ('tj', "Because you're the only one who told me the truth to my face."),
        ], reply=(2, [("\"I'll write back.\"", [('tj', "Don't make promises to prisoners, detective.")]),
                      ("\"The truth was easy.\"", [('tj', "For you. That is why I lost.")])]))),
    ],
}
