"""Music and effects: one theme per mood (melody, harmony, bass and rhythm over eight
bars that loop without a seam), effects layered from tones and noises shaped like what
they name, and the logo jingles.  The packer plays these on its instruments."""

SCALES = {'major': [0, 2, 4, 5, 7, 9, 11], 'minor': [0, 2, 3, 5, 7, 8, 10], 'harmonic': [0, 2, 3, 5, 7, 8, 11],
          'dorian': [0, 2, 3, 5, 7, 9, 10], 'phrygian': [0, 1, 3, 5, 7, 8, 10]}

# melody shapes for one bar: (scale steps above the chord's root or None for a rest, beats)
MOTIFS = {
    'rise': [(0, 0.5), (2, 0.5), (4, 1), (7, 1.5), (None, 0.5)], 'fall': [(4, 1.5), (2, 0.5), (0, 1), (2, 1)],
    'turn': [(2, 1), (4, 1), (5, 1), (4, 1)], 'sigh': [(4, 2), (3, 1), (2, 1)], 'cad': [(2, 1), (1, 1), (0, 2)],
    'sparse': [(4, 2), (None, 1), (2, 1)], 'hold': [(0, 3), (None, 1)], 'step': [(0, 1), (1, 1), (2, 1), (4, 1)],
    'call': [(7, 0.5), (6, 0.5), (4, 1), (None, 0.5), (2, 0.5), (4, 1)], 'low': [(0, 1), (-1, 1), (0, 2)],
    'swing': [(4, 0.67), (2, 0.33), (4, 0.67), (5, 0.33), (7, 1), (4, 1)],
    'w_up': [(0, 1), (2, 1), (4, 1)], 'w_down': [(4, 2), (2, 1)], 'w_turn': [(5, 1), (4, 1), (2, 1)],
    'w_cad': [(0, 3)],
}
DRUMS = {  # rhythm of one bar: instrument -> [(strength or 0, beats)]
    'soft': {'brush': [(0, 1), (55, 1), (0, 1), (55, 1)], 'hat': [(22, 0.5)] * 8},
    'swing': {'kick': [(70, 2), (60, 2)], 'brush': [(0, 1), (60, 1), (0, 1), (60, 1)],
              'hat': [(45, 0.67), (25, 0.33)] * 4},
    'driving': {'kick': [(100, 1)] * 4, 'snare': [(0, 1), (85, 1), (0, 1), (85, 1)], 'hat': [(35, 0.5)] * 8},
    'heartbeat': {'kick': [(100, 0.5), (65, 0.5), (0, 3)]},
    'clock': {'hat': [(60, 1), (35, 1), (60, 1), (35, 1)], 'kick': [(60, 2), (0, 2)]},
    'waltz': {'kick': [(75, 1), (0, 2)], 'hat': [(0, 1), (35, 1), (35, 1)]},
}

# name: key root, scale, bpm, beats a bar, chords (scale degree of each bar), melody bars,
#       lead, harmony (instrument, style), bass style, drums
THEMES = {
    'LOBBY': (53, 'major', 88, 4, [0, 5, 3, 4, 0, 5, 1, 4], ['fall', 'turn', 'rise', 'cad'] * 2, 'piano',
              ('harp', 'arp'), 'root', 'soft'),
    'BGM_FOG': (50, 'dorian', 64, 4, [0, 5, 2, 6, 0, 3, 5, 4], ['sparse', 'sigh', 'sparse', 'hold'] * 2, 'lead',
                ('pad', 'hold'), 'pedal', None),
    'BGM_GALA': (58, 'major', 150, 3, [0, 3, 4, 0, 5, 1, 4, 0], ['w_up', 'w_down', 'w_turn', 'w_cad'] * 2, 'piano',
                 ('strings', 'waltz'), 'waltz', 'waltz'),
    'BGM_GALA_SAD': (55, 'minor', 100, 3, [0, 3, 6, 2, 5, 3, 4, 0], ['w_down', 'w_up', 'w_turn', 'w_cad'] * 2,
                     'piano', ('pad', 'hold'), 'waltz', None),
    'BGM_TENSION': (48, 'phrygian', 100, 4, [0, 0, 1, 0, 5, 5, 1, 4], ['sparse', 'low', 'sparse', 'hold'] * 2,
                    'strings', ('pad', 'hold'), 'octave', 'heartbeat'),
    'BGM_INVESTIGATE': (52, 'dorian', 96, 4, [0, 3, 0, 3, 5, 4, 0, 4], ['step', 'call', 'fall', 'cad'] * 2, 'pluck',
                        ('piano', 'stabs'), 'walk', 'swing'),
    'BGM_SEA': (50, 'major', 70, 4, [0, 4, 5, 3, 0, 4, 3, 4], ['sigh', 'turn', 'fall', 'hold'] * 2, 'lead',
                ('harp', 'arp'), 'root', None),
    'BGM_CAVE': (49, 'minor', 56, 4, [0, 5, 0, 6, 0, 5, 3, 4], ['sparse', 'hold', 'sparse', 'low'] * 2, 'bell',
                 ('pad', 'hold'), 'pedal', None),
    'BGM_MEMORY': (51, 'major', 72, 4, [0, 4, 5, 2, 3, 0, 3, 4], ['fall', 'sigh', 'turn', 'cad'] * 2, 'piano',
                   ('harp', 'arp'), 'root', None),
    'BGM_JAZZ': (53, 'major', 120, 4, [1, 4, 0, 5, 1, 4, 0, 0], ['swing', 'call', 'swing', 'cad'] * 2, 'lead',
                 ('piano', 'stabs7'), 'walk', 'swing'),
    'BGM_MECHANISM': (57, 'minor', 108, 4, [0, 5, 3, 4, 0, 5, 3, 4], ['step', 'sparse', 'step', 'hold'] * 2, 'bell',
                      ('pluck', 'arp16'), 'pulse', 'clock'),
    'BGM_CLIMAX': (50, 'harmonic', 138, 4, [0, 5, 3, 4, 0, 5, 6, 4], ['rise', 'call', 'turn', 'cad'] * 2, 'strings',
                   ('organ', 'stabs'), 'octave', 'driving'),
    'BGM_DAWN': (55, 'major', 80, 4, [0, 3, 5, 4, 0, 3, 4, 0], ['rise', 'fall', 'turn', 'hold'] * 2, 'lead',
                 ('harp', 'arp'), 'root', 'soft'),
    'BGM_SORROW': (57, 'minor', 60, 4, [0, 5, 3, 4, 0, 3, 4, 0], ['sigh', 'fall', 'sigh', 'hold'] * 2, 'piano',
                   ('strings', 'hold'), 'root', None),
    'BGM_HIDDEN': (54, 'minor', 58, 4, [0, 1, 0, 6, 0, 1, 5, 4], ['sparse', 'sigh', 'low', 'hold'] * 2, 'bell',
                   ('pad', 'hold'), 'pedal', None),
}


def _pitch(root, scale, degree, octave=0):
    s = SCALES[scale]
    return root + 12 * (octave + degree // 7) + s[degree % 7]


def _chord(root, scale, c, octave=0, seventh=False):
    return [_pitch(root, scale, c + k, octave) for k in ((0, 2, 4, 6) if seventh else (0, 2, 4))]


def _harmony(root, scale, meter, chords, style):
    out = []
    for c in chords:
        tones = _chord(root, scale, c, 0, style == 'stabs7')
        if style == 'hold':
            out.append([tones, meter])
        elif style == 'arp':
            seq = tones + [tones[1] + 12 if len(tones) > 1 else tones[0]]
            out += [[seq[k % 4] if k % 8 < 7 else tones[2], 0.5] for k in range(int(meter * 2))]
        elif style == 'arp16':
            seq = tones + [tones[0] + 12]
            out += [[seq[k % 4], 0.25] for k in range(int(meter * 4))]
        elif style == 'waltz':
            out += [[0, 1], [tones, 1], [tones, 1]]
        else:  # stabs on the off-beats
            out += [[0, 0.5], [tones, 0.5]] * int(meter)
    return out


def _bass(root, scale, meter, chords, style):
    out = []
    for b, c in enumerate(chords):
        r = _pitch(root, scale, c, -1)
        if style == 'pedal':
            out.append([root - 12, meter])
        elif style == 'pulse':
            out += [[r, 1]] * int(meter)
        elif style == 'octave':
            out += [[r, 0.5], [r + 12, 0.5]] * int(meter)
        elif style == 'walk':
            nxt = _pitch(root, scale, chords[(b + 1) % len(chords)], -1)
            out += [[r, 1], [_pitch(root, scale, c + 2, -1), 1], [_pitch(root, scale, c + 4, -1), 1],
                    [nxt + (1 if nxt < r else -1), 1]]
        elif style == 'waltz':
            out += [[r, 1], [0, 2]]
        else:
            out += [[r, meter * 0.75], [_pitch(root, scale, c + 4, -1), meter * 0.25]]
    return out


def _melody(root, scale, chords, bars):
    out = []
    for c, m in zip(chords, bars):
        for step, beats in MOTIFS[m]:
            out.append([0 if step is None else _pitch(root, scale, c + step, 1), beats])
    return out


def theme(name):
    root, scale, bpm, meter, chords, bars, lead, (harm, style), bass, drums = THEMES[name]
    voices = [dict(instrument=lead, volume=0.75, notes=_melody(root, scale, chords, bars)),
              dict(instrument=harm, volume=0.42, notes=_harmony(root, scale, meter, chords, style)),
              dict(instrument='bass', volume=0.6, notes=_bass(root, scale, meter, chords, bass))]
    if drums:
        for inst, bar in DRUMS[drums].items():
            voices.append(dict(instrument=inst, volume=0.5, notes=[[s, b] for s, b in bar] * len(chords)))
    seconds = len(chords) * meter * 60.0 / bpm
    return dict(bpm=bpm, loop=True, repeats=1 if seconds >= 30 else 2, volume=0.55, voices=voices)


def _layers(seconds, *layers, volume=0.7):
    return dict(kind='layers', seconds=seconds, volume=volume, layers=list(layers))


def L(kind, seconds, **kw):
    return dict(type=kind, seconds=seconds, **kw)


EFFECTS = {
    'SE_BELL': _layers(2.0, L('bell', 2.0, frequency=880), L('bell', 2.0, frequency=1320, volume=0.3)),
    'SE_BILLIARD': _layers(0.4, L('tone', 0.05, frequency=2400, decay=80), L('tone', 0.05, frequency=2100, decay=80,
                                                                              start=0.18, volume=0.6)),
    'SE_CHAIN': _layers(1.2, L('tone', 0.04, frequency=3200, decay=90, times=[k * 0.07 + (k % 3) * 0.013 for k in
                                                                                 range(15)]),
                        L('noise', 1.1, cutoff=6000, highpass=2000, volume=0.3)),
    'SE_CLOCK_STRIKE': _layers(3.0, L('bell', 3.0, frequency=196), L('bell', 3.0, frequency=392, volume=0.4),
                               L('thump', 0.3, frequency=90, to=60, decay=12, volume=0.5)),
    'SE_CLOCK_TICK': _layers(1.0, L('tone', 0.02, frequency=3000, decay=200), L('tone', 0.02, frequency=2200,
                                                                                 decay=200, start=0.5)),
    'SE_CRASH': _layers(1.8, L('noise', 1.8, cutoff=5000, decay=2.5), L('thump', 0.5, frequency=120, to=40, decay=8),
                        L('tone', 0.4, frequency=3100, decay=10, times=[0.05, 0.12, 0.3, 0.45], volume=0.4)),
    'SE_DOOR': _layers(1.1, L('tone', 0.6, frequency=380, to=520, vibrato=0.05, decay=1, volume=0.35),
                       L('thump', 0.4, frequency=110, to=50, decay=10, start=0.65)),
    'SE_DRIP': _layers(0.5, L('tone', 0.12, frequency=900, to=2200, decay=25),
                       L('tone', 0.1, frequency=1200, to=2600, decay=30, start=0.3, volume=0.4)),
    'SE_FIRE': _layers(2.5, L('noise', 2.5, cutoff=700, swell=1.3, volume=0.8),
                       L('tone', 0.01, frequency=1800, decay=300, times=[0.13, 0.4, 0.52, 0.9, 1.31, 1.5, 1.9, 2.2],
                         volume=0.5)),
    'SE_FLARE': _layers(1.6, L('noise', 1.6, cutoff=1500, to=6000, frequency=1500, highpass=800, decay=0.6),
                        L('thump', 0.15, frequency=200, to=90, decay=20, volume=0.6)),
    'SE_FOOTSTEPS': _layers(1.6, L('thump', 0.12, frequency=140, to=70, decay=30, times=[0, 0.42, 0.8, 1.22]),
                            L('noise', 0.08, cutoff=2500, decay=40, times=[0.01, 0.43, 0.81, 1.23], volume=0.4)),
    'SE_GLASS': _layers(1.0, L('bell', 1.0, frequency=2400), L('bell', 0.8, frequency=3520, start=0.03, volume=0.5)),
    'SE_GULLS': _layers(1.6, L('tone', 0.35, frequency=1400, to=2300, vibrato=0.04, decay=2),
                        L('tone', 0.3, frequency=2300, to=1500, vibrato=0.04, decay=2, start=0.38),
                        L('tone', 0.3, frequency=1500, to=2400, vibrato=0.05, decay=3, start=0.9, volume=0.6)),
    'SE_HANDCUFF': _layers(0.6, L('tone', 0.03, frequency=2800, decay=120, times=[0, 0.05, 0.1, 0.14, 0.36]),
                           L('bell', 0.4, frequency=1800, start=0.36, volume=0.4)),
    'SE_HEARTBEAT': _layers(1.0, L('thump', 0.16, frequency=70, to=40, decay=22),
                            L('thump', 0.16, frequency=62, to=38, decay=22, start=0.22, volume=0.7)),
    'SE_KNOCK': _layers(1.0, L('thump', 0.09, frequency=220, to=130, decay=40, times=[0, 0.26, 0.52]),
                        L('noise', 0.05, cutoff=1800, decay=60, times=[0, 0.26, 0.52], volume=0.4)),
    'SE_METAL': _layers(1.2, L('bell', 1.2, frequency=620), L('bell', 1.0, frequency=931, volume=0.6),
                        L('noise', 0.1, cutoff=6000, decay=40, volume=0.5)),
    'SE_PEN': _layers(0.8, L('noise', 0.14, cutoff=9000, highpass=3500, times=[0, 0.18, 0.33, 0.5, 0.62])),
    'SE_POWER_DOWN': _layers(1.4, L('tone', 1.4, frequency=440, to=40, decay=1), L('tone', 1.4, frequency=880, to=80,
                                                                                   decay=2, volume=0.3)),
    'SE_RAIN': _layers(3.0, L('noise', 3.0, cutoff=7000, highpass=1200, attack=0.6, decay=0),
                       L('tone', 0.01, frequency=4000, decay=400, times=[k * 0.137 % 2.9 for k in range(1, 40)],
                         volume=0.25)),
    'SE_SCREAM': _layers(1.2, L('tone', 1.2, frequency=900, to=1400, vibrato=0.03, attack=0.08, decay=1),
                         L('tone', 1.2, frequency=1800, to=2800, vibrato=0.03, attack=0.08, decay=1.5, volume=0.3)),
    'SE_SPADE': _layers(0.6, L('noise', 0.35, cutoff=1200, decay=8), L('thump', 0.15, frequency=150, to=80, decay=25)),
    'SE_THUNDER': _layers(3.0, L('noise', 0.2, cutoff=4000, decay=15), L('noise', 3.0, cutoff=160, swell=0.9,
                                                                         attack=0.1, decay=0.9)),
    'SE_TIDE_RISING': _layers(3.0, L('noise', 3.0, frequency=200, to=900, cutoff=200, attack=1.2, decay=0, swell=0.5)),
    'SE_TYPEWRITER': _layers(1.4, L('tone', 0.02, frequency=1900, decay=250,
                                    times=[0, 0.11, 0.19, 0.33, 0.41, 0.5, 0.63, 0.71, 0.86]),
                             L('bell', 0.4, frequency=2600, start=1.0, volume=0.6)),
    'SE_WAVES': _layers(3.0, L('noise', 3.0, cutoff=900, swell=0.35, attack=0.5, decay=0)),
    # effects the screens play from the bundle
    'btn002Film': _layers(0.15, L('tone', 0.06, frequency=1500, decay=60), L('noise', 0.04, cutoff=5000, decay=90)),
    'FILM': _layers(0.6, L('noise', 0.6, cutoff=4000, highpass=600, decay=4),
                    L('tone', 0.02, frequency=2200, decay=200, times=[0.05, 0.2, 0.35])),
    'FilmChoice': _layers(0.2, L('tone', 0.1, frequency=1800, to=2400, decay=30)),
    'Purchase': _layers(0.9, L('bell', 0.9, frequency=1046), L('bell', 0.8, frequency=1318, start=0.1),
                        L('bell', 0.7, frequency=1568, start=0.2)),
    'Choice': _layers(0.4, L('pluck', 0.4, frequency=784), L('pluck', 0.3, frequency=1175, start=0.06, volume=0.6)),
    'JOURNAL': _layers(0.5, L('noise', 0.45, cutoff=3000, highpass=500, swell=3, decay=3)),
    'Newspaper': _layers(0.6, L('noise', 0.25, cutoff=4000, highpass=800, decay=6, times=[0, 0.25])),
    'Reward': _layers(0.8, L('bell', 0.8, frequency=1318), L('bell', 0.7, frequency=1760, start=0.12)),
    'Store': _layers(0.6, L('pluck', 0.6, frequency=659), L('pluck', 0.5, frequency=988, start=0.08)),
    'Notopen': _layers(0.4, L('tone', 0.15, frequency=220, decay=10), L('tone', 0.15, frequency=196, decay=10,
                                                                        start=0.17)),
    'open': _layers(0.5, L('pluck', 0.5, frequency=988), L('bell', 0.4, frequency=1480, start=0.08, volume=0.5)),
    'pricechoice': _layers(0.4, L('pluck', 0.4, frequency=880)),
    'PremiumSelect': _layers(0.9, L('bell', 0.9, frequency=1175), L('pluck', 0.8, frequency=1760,
                                                      start=0.1)),
}


def jingle(k):
    """The logo jingle: a rising figure over a held chord, in one of 34 keys and turns."""
    root = 60 + (k * 5) % 12
    third = 4 if k % 4 else 3
    lead = [[root, 0.5], [root + 7, 0.5], [root + 12, 0.5], [root + 12 + third, 1.5]]
    if k % 3 == 1:
        lead = [[root + 12, 0.5], [root + 7, 0.5], [root + 12 + third, 0.5], [root + 19, 1.5]]
    return dict(bpm=132, volume=0.6, voices=[
        dict(instrument='bell', volume=0.8, notes=lead),
        dict(instrument='harp', volume=0.5, notes=[[[root - 12, root - 5, root + third], 3]]),
        dict(instrument='bass', volume=0.5, notes=[[root - 24, 3]])])
