"""The picture check refuses label cards that rows refer to and words not meant for the player."""
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, sys.argv.pop(1))
from art_check import check_pictures  # noqa: E402

DRAWN = ''.join('<circle cx="%d" cy="50" r="10"/>' % (20 * k) for k in range(6))


def svg(body):
    return '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">%s</svg>' % body


class ArtCheck(unittest.TestCase):
    def demo(self, pictures, texts=('Open',)):
        root = tempfile.mkdtemp()
        scripts = os.path.join(root, 'scripts', 'Scripts')
        os.makedirs(os.path.join(scripts, 'English'))
        with open(os.path.join(scripts, 'English', 'STRING_SERVER.json'), 'w') as f:
            json.dump([dict(INDEX=i, STRING=t) for i, t in enumerate(texts, 1)], f)
        with open(os.path.join(scripts, 'DIR_1000.json'), 'w') as f:
            json.dump([dict(INDEX=1, BG=dict(BG_IMG='HALL'), CUT_SCENE=dict(CUT_NAME=101), CHARACTER={})], f)
        with open(os.path.join(scripts, 'SELECT.json'), 'w') as f:
            json.dump([dict(SELECT_INDEX=7, IMAGE='WATCH')], f)
        for rel, body in pictures.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w') as f:
                f.write(svg(body))
        return root

    def test_drawn_pictures_and_meant_words_pass(self):
        root = self.demo({'bg/Textures/BG/HALL.svg': DRAWN, 'cutscene/Textures/CutScene/101.svg': DRAWN,
                          'imagechoice/Textures/ImageChoice/WATCH.svg': DRAWN + '<text>Open</text>'})
        self.assertEqual(check_pictures(root), [])

    def test_label_cards_and_stray_words_fail(self):
        root = self.demo({
            'bg/Textures/BG/HALL.svg': DRAWN + '<text x="1" y="9">Lobby Hall</text>',
            'cutscene/Textures/CutScene/101.svg': '<rect width="100" height="100"/><text>Scene 101</text>',
            'imagechoice/Textures/ImageChoice/WATCH.svg': '<rect width="100" height="100"/>',
            'share/Textures/Share/1.svg': DRAWN + '<text><tspan>outfit</tspan> 1-1</text>'})
        errors = '\n'.join(check_pictures(root))
        self.assertIn('CUT_NAME: cutscene/Textures/CutScene/101.svg is a label card', errors)
        self.assertIn('SELECT 7 IMAGE: imagechoice/Textures/ImageChoice/WATCH.svg is a label card', errors)
        self.assertNotIn('HALL.svg is a label card', errors)
        self.assertIn('HALL.svg draws the words "Lobby Hall"', errors)
        self.assertIn('101.svg draws the words "Scene 101"', errors)
        self.assertIn('1.svg draws the words "outfit 1-1"', errors, 'unreferenced pictures are read too')


if __name__ == '__main__':
    unittest.main()
