"""Fixed bundle texts (STRING_SERVER) that the screens look up by number."""
import re

NAMES = {1: "Sehui", 2: "Sehui", 3: "Myeong-hwi", 4: "Lee Geon-uk", 5: "Kim Hyeon-ju",
         6: "Gang Jun-seo", 7: "Bak Dong-ha", 8: "Seo Mirae", 9: "Jeong Jae-yun", 13: "Hyeon Tae-jun"}

ENDING_NAMES = {1: "Ebb", 2: "Salt and Ink", 3: "Veridane at Dawn", 4: "The Thirteenth Hour"}
ENDING_SHARE = {
    1: "I closed the case of the Veridane, but the tide took the truth. #Ebb",
    2: "A novel told the truth a court never could. #SaltAndInk",
    3: "The sun came up over Gull Island and nobody was afraid. #VeridaneAtDawn",
    4: "Some cases you carry for twenty years.",
}
BAD_NAMES = {1: "Drowned Hours", 2: "The Falling Light", 3: "The Wrong Name"}
BAD_DESC = {
    1: "You went deeper into the sea cave as the tide turned. The Veridane keeps what the sea takes.",
    2: "You looked up instead of away. When you woke, the will was ashes and the killer was gone.",
    3: "You named the wrong person. By dawn a motorboat was missing, and so was the truth.",
}

SIDE = {  # scene number: (title, description, lock hint)
    1: ("Letters Never Sent", "Twenty years of letters from Gull Island, and the one that was finally answered.",
        "Reach the hidden ending."),
    2: ("The Housekeeper's Garden", "Two camellias for two women who kept the Veridane.",
        "Reach the happy ending."),
    3: ("Nets and Knots", "The boatman teaches you to tie knots while the tide goes out.",
        "Meet the boatman in scene 3."),
    4: ("The Last Chapter", "Kim Hyeon-ju cannot finish her novel without an editor.",
        "Reach a normal ending."),
    5: ("The Iron Door", "Officer Gang and the island's ghost story.",
        "Light a flare in the sea cave."),
    6: ("Double or Nothing", "Jeong Jae-yun bets his car, and asks you to hold the cue.",
        "Beat Jeong Jae-yun at billiards."),
    7: ("Night Shift", "Three in the morning, forty keys, and one door nobody opens.",
        "Meet a bad ending."),
}

PROFILE_FACTS = {  # position in the character list: (age, sex, job)
    1: ("24", "Female", "Junior investigator"),
    2: ("41", "Male", "Private detective, former police constable"),
    3: ("33", "Male", "Night manager of the Veridane Hotel"),
    4: ("46", "Female", "Novelist"),
    5: ("26", "Male", "Officer of the Gull Island police"),
    6: ("67", "Male", "Boatman and gardener"),
    7: ("29", "Male", "Heir to the Veridane"),
    8: ("58", "Male", "Owner of the Veridane Hotel"),
}


def plain(text):
    """A line without colour tags, for the speech synthesiser."""
    return re.sub(r'\[[0-9A-Fa-f]{6}\]|\[-\]|\[[a-z]\]', '', text).replace('{0}', 'Sehui')


def base_texts():
    t = {}
    t.update(NAMES)
    t.update({
        208: "That name can't be used. Use up to twelve letters, without symbols.",
        209: "Enter your name",
        3003: "{0} clovers",
        3004: "{0} keys",
        3005: "No more ads, for good.",
        3006: "Buy",
        3007: "Buy this item?",
        3008: "Free",
        40001: "OK",
        40002: "Cancel",
        50001: "You received {0} clovers.",
        50002: "You received {0} keys.",
        50003: "Purchase complete: {0}",
        50007: "Collect the rewards before deleting this mail.",
        50009: "A new photo was added to the case file. (No.{0})",
        50010: "Sold out.",
        50013: "Episode {0}",
        50014: "Unlock Episode {0}?",
        50015: "Episode {0}",
        50018: "Speech bubbles are hidden. Tap the character to show them again.",
        50022: "Skip the opening and go straight to Scene 3?",
        50024: "Requires intimacy level {0}.",
        50025: "Heart Episode {0}",
        50026: "You and {0} have grown closer!",
        50030: "Outfits can't be changed at night.",
        50034: "Your hearts are already full.",
        51002: "Unlock \"{0}\"?",
        51007: "All reports filed",
        51010: "Reports {0}/{1}",
        51011: "Investigate",
        51014: "Stop reading? Your place in the story will be saved.",
        51015: "Change your name for {0} keys?",
        51016: "You don't have enough keys. Visit the shop?",
        51019: "You don't have enough clovers. Visit the shop?",
        51020: "The Facebook app is not installed.",
        51021: "You made your first image choice! Here are some clovers for the road.",
        51022: "No ad is available right now. Please try again later.",
        51030: "Another side story is in progress. Start this one and lose your place in the other?",
        51033: "This mail has expired.",
        51034: "The tide clock misses you. Gull Island is waiting.",
        51035: "Ten days without a case? The Veridane's secrets won't solve themselves.",
        51036: "Myeong-hwi has made coffee for two. It's getting cold.",
        51037: "A month has passed. The tide still turns twice a day.",
        51038: "{0}, your investigation report is ready.",
        51039: "New findings have arrived, {0}.",
        51040: "Myeong-hwi: \"Report's on your desk, {0}.\"",
        51041: "The investigation is complete. Come and see what we found.",
        51043: "Evidence: {0}",
        51044: "Unlock this piece of evidence?",
        51046: "Couldn't share to Instagram. Is the app installed?",
        51047: "Put this character in the lobby without buying them?",
        51048: "Buy this character? Their outfits and intimacy rewards will open up.",
        51049: "Buy this character to unlock outfits.",
        51050: "Put this character in the lobby?",
        51052: "Keep Sehui for good and open her wardrobe?",
        51054: "Unlocks at a higher intimacy level.",
        51055: "Limited edition: for clovers while on sale, then only in a package.",
        51056: "Buy this outfit?",
        51059: "You already own some of the characters in this package. Buy it anyway?",
        51060: "Not in your wardrobe yet.",
        51311: "Bad ending. Spend hearts to play this scene again from the start?",
        51312: "x {0}",
        51313: "Not enough hearts. Buy a heart with clovers?",
        51314: "You can watch another ad a little later.",
        51315: "Watch an ad to make the next heart arrive sooner?",
        51316: "New ending: {0}\nEndings collected: {1}",
        51317: "Watch a short ad for free clovers?",
        51318: "Watch an ad to file a new investigation report?",
        51319: "Watch an ad to unlock this choice?",
        610005: "Delete",
        610006: "Expires in ",
        610007: "Mail {0}/{1}",
        610008: "x{0}",
        610009: "{0} days",
        610010: "{0} hours",
        610011: "{0} minutes",
        610012: "Collect every reward?",
        610013: "Thank you for your purchase",
        610014: "Your purchase is attached to this mail. Collect it below.",
        610015: "Story renewal refund",
        610016: "The story has been renewed. Here is a refund for what you had bought.",
        622002: "Photo No.{0}",
        623001: "Endings {0}/{1}",
        623100: "Ending",
        623102: "No.{0}",
        623200: "???",
        623217: "The hidden ending can't be shared.",
        623228: "#Veridane,#NormalEnding",
        623229: "#Veridane,#HappyEnding",
        623230: "#Veridane,#Mystery",
        623399: "You haven't reached this ending yet.",
        623501: "Lv.{0}",
        630002: "Locked. Hint: {0}",
        641001: "This illustration can't be shared.",
        670000: "EPISODE",
        670001: "Prologue",
        670002: "Side Story",
    })
    for s, name in ENDING_NAMES.items():
        t[int('6232%02d' % s)] = name
        t[int('62321%d' % s)] = ENDING_SHARE[s]
    for s, name in BAD_NAMES.items():
        t[int('6233%02d' % s)] = name
        t[int('6234%02d' % s)] = BAD_DESC[s]
    for s, (title, desc, hint) in SIDE.items():
        t[int('6310%02d' % s)] = title
        t[int('6320%02d' % s)] = desc
        t[640000 + s] = hint
    for c, facts in PROFILE_FACTS.items():
        for k, v in enumerate(facts, 1):
            t[int('621%d0%d' % (c, k))] = v
    return t
