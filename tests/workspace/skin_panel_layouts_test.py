#!/usr/bin/env python3
"""The order panels' layouts in the default skins: make_skins.py writes the
four skins into a scratch directory, and for each skin the [ConsignA] and
[ConsignB] rectangles are read as the program reads them and checked: every
key present with its count of numbers, no two rectangles of a panel meeting
(the book's price and volume cells included), the book's twelve rows in order
to the right of the order controls, everything inside the panel's smallest
window, the ladder's labels before their fields, and room for the skin's
lettering in every control that shows text.

    skin_panel_layouts_test.py SKINS_DIR   (the directory of make_skins.py)
"""
import configparser
import os
import struct
import subprocess
import sys
import tempfile
import unittest

SKINS_DIR = None

FONT_SETS = 2
SCHEMES = 2

# The smallest window each panel must fit, per font set (width, height). The
# ladder's controls also keep 9 pixels from that window's right edge.
PANEL_A_WINDOW = {0: (460, 230), 1: (560, 285)}
PANEL_B_WINDOW = {0: (380, 190), 1: (470, 235)}
RIGHT_MARGIN_B = 9
LADDER_GAP = 20  # between the ladder list and the column of controls

# Keys holding "x,y,width,height" unless listed with another count.
PANEL_A_KEYS = ["ContractComboPos", "CheckLock", "RadioOpen", "RadioClose", "RadioCloseToday",
                "CheckAuto", "EditVolume", "MaxVolume1", "MaxVolumeS", "MaxVolumeB", "EditPrice",
                "ButtonRest", "ButtonBuy", "ButtonSell", "ButtonPop"]
BOOK_ROWS = ["Sell6", "Sell5", "Sell4", "Sell3", "Sell2", "Sell1",
             "Buy1", "Buy2", "Buy3", "Buy4", "Buy5", "Buy6"]
PANEL_B_KEYS = ["ContractComboPos", "CheckLock", "RadioOpen", "RadioClose", "RadioCloseToday",
                "CheckAuto", "EditVolume", "MaxVolumeB", "MaxVolumeS", "Static2", "Static3",
                "MaxVolText", "Static5", "CheckCenter", "ButtonRest", "ButtonPop"]
PANEL_B_INTEGERS = ["RowHeight", "ColWidth1", "ColWidth2"]

# What each control shows, as the room it needs for text t pixels high: a
# check box picture (c pixels) before the caption or not, the caption's width
# in units of t (a Chinese character is t wide, a digit about 0.6 t), what the
# control adds around it (a spin or a drop-down button: s pixels), and the
# height in units of t plus pixels.
# (section, key, check box, width in t, pixels added, spin, height in t, pixels)
TEXT_ROOM = [
    ("A", "ContractComboPos", False, 6.0, 18, False, 1, 6),  # "SR405C5000" and its button
    ("A", "CheckLock", True, 2.0, 4, False, 0, 0),  # 锁定
    ("A", "CheckAuto", True, 2.0, 4, False, 0, 0),  # 自动
    ("A", "RadioOpen", True, 2.0, 4, False, 0, 0),  # 开仓
    ("A", "RadioClose", True, 2.0, 4, False, 0, 0),  # 平仓
    ("A", "RadioCloseToday", True, 2.0, 4, False, 0, 0),  # 平今
    ("A", "EditVolume", False, 2.4, 6, True, 1, 6),  # "9999"
    ("A", "EditPrice", False, 3.0, 6, True, 1, 6),  # 对手价
    ("A", "MaxVolume1", False, 3.3, 0, False, 1, 2),  # "≤ 9999"
    ("A", "MaxVolumeB", False, 3.0, 0, False, 1, 2),  # "99999"
    ("A", "MaxVolumeS", False, 3.0, 0, False, 1, 2),
    ("A", "ButtonRest", False, 2.0, 8, False, 1, 8),  # 复位
    ("A", "ButtonBuy", False, 4.8, 8, False, 2, 12),  # "12345.00" over 买入
    ("A", "ButtonSell", False, 4.8, 8, False, 2, 12),
    ("B", "ContractComboPos", False, 6.0, 18, False, 1, 6),
    ("B", "CheckLock", True, 2.0, 4, False, 0, 0),
    ("B", "CheckAuto", True, 2.0, 4, False, 0, 0),
    ("B", "RadioOpen", True, 2.0, 4, False, 0, 0),
    ("B", "RadioClose", True, 2.0, 4, False, 0, 0),
    ("B", "RadioCloseToday", True, 2.0, 4, False, 0, 0),
    ("B", "CheckCenter", True, 2.0, 4, False, 0, 0),  # 居中
    ("B", "EditVolume", False, 2.4, 6, True, 1, 6),
    ("B", "MaxVolumeB", False, 3.0, 0, False, 1, 2),
    ("B", "MaxVolumeS", False, 3.0, 0, False, 1, 2),
    ("B", "Static2", False, 2.3, 0, False, 1, 2),  # 合约:
    ("B", "Static3", False, 2.3, 0, False, 1, 2),  # 数量:
    ("B", "MaxVolText", False, 2.3, 0, False, 1, 2),  # 可开:
    ("B", "Static5", False, 2.3, 0, False, 1, 2),  # 开平:
    ("B", "ButtonRest", False, 2.0, 8, False, 1, 8),
]
# A book price cell holds "12345.00", a volume cell "99999", one row of text.
BOOK_PRICE_WIDTH, BOOK_VOLUME_WIDTH, BOOK_ROW_HEIGHT = (4.8, 0), (3.0, 0), (1, 2)
# The ladder: a row of text; volumes; a two-character level name and a price.
LADDER_ROOM = {"RowHeight": (1, 4), "ColWidth1": (3.0, 8), "ColWidth2": (7.1, 4)}

# Labels of the ladder's column and the fields they stand before.
LADDER_LABELS = [("Static2", ["ContractComboPos"]), ("Static5", ["RadioOpen"]),
                 ("Static3", ["EditVolume"]), ("MaxVolText", ["MaxVolumeB", "MaxVolumeS"])]
LABEL_DISTANCE = 12  # at most this far before the field


def parse_numbers(text):
    """Comma-separated decimal integers, or None."""
    parts = text.split(",")
    if not all(part.isdigit() for part in parts):
        return None
    return [int(part) for part in parts]


def meet(a, b):
    """Whether two rectangles (x, y, width, height) share any pixel."""
    return (a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and
            a[1] < b[1] + b[3] and b[1] < a[1] + a[3])


def right(r):
    return r[0] + r[2]


def bottom(r):
    return r[1] + r[3]


def bitmap_size(path):
    with open(path, "rb") as f:
        head = f.read(26)
    width, height = struct.unpack_from("<ii", head, 18)
    return width, abs(height)


def read_skin(directory):
    ini = configparser.ConfigParser(strict=False, interpolation=None, delimiters=("=",))
    ini.optionxform = str  # the program's key names, not folded
    with open(os.path.join(directory, "skin.ini"), encoding="gbk") as f:
        ini.read_string(f.read())
    return ini


class PanelLayouts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        made = subprocess.run([sys.executable, os.path.join(SKINS_DIR, "make_skins.py"),
                               os.path.join(SKINS_DIR, "design.json"), cls.scratch.name],
                              capture_output=True, text=True)
        if made.returncode != 0:
            raise RuntimeError("make_skins.py failed:\n" + made.stderr)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def skins(self):
        """(font set, scheme, directory) of every skin, checked to exist."""
        for font_set in range(FONT_SETS):
            for scheme in range(SCHEMES):
                directory = os.path.join(self.scratch.name, str(font_set), str(scheme))
                self.assertTrue(os.path.isfile(os.path.join(directory, "skin.ini")), directory)
                yield font_set, scheme, directory

    def values(self, section, keys, count):
        """The keys' values, each parsed to its count of non-negative numbers:
        one positive integer, or rectangles with a positive width and height."""
        result = {}
        for key in keys:
            self.assertIn(key, section, key)
            numbers = parse_numbers(section[key])
            shown = "%s=%s" % (key, section[key])
            self.assertIsNotNone(numbers, shown)
            self.assertEqual(len(numbers), count(key), shown)
            if len(numbers) == 1:
                self.assertGreater(numbers[0], 0, shown)
            for at in range(0, len(numbers) - 3, 4):
                self.assertGreater(numbers[at + 2], 0, shown)
                self.assertGreater(numbers[at + 3], 0, shown)
            result[key] = tuple(numbers)
        return result

    def text_height(self, section):
        height = int(section["TextFont"].split(",")[0])
        self.assertLess(height, 0, "TextFont is given as a character height")
        return -height

    def assert_apart(self, named):
        names = sorted(named)
        for i, a in enumerate(names):
            for b in names[i + 1:]:
                self.assertFalse(meet(named[a], named[b]), "%s %s meets %s %s"
                                 % (a, named[a], b, named[b]))

    def assert_inside(self, named, window):
        for name, r in named.items():
            self.assertLessEqual(right(r), window[0], "%s %s beyond %s" % (name, r, window))
            self.assertLessEqual(bottom(r), window[1], "%s %s beyond %s" % (name, r, window))

    def assert_room(self, section_name, rects, t, check, spin):
        for section, key, box, width_t, pixels, with_spin, height_t, height_pixels in TEXT_ROOM:
            if section != section_name:
                continue
            r = rects[key]
            need_width = width_t * t + pixels + (check[0] if box else 0) + \
                (spin[0] if with_spin else 0)
            need_height = max(height_t * t + height_pixels, check[1] if box else 0)
            self.assertGreaterEqual(r[2], need_width, "%s %s: too narrow for its text" % (key, r))
            self.assertGreaterEqual(r[3], need_height, "%s %s: too low for its text" % (key, r))

    def test_lightning_panel(self):
        for font_set, scheme, directory in self.skins():
            with self.subTest(skin="%i/%i" % (font_set, scheme)):
                section = read_skin(directory)["ConsignA"]
                controls = self.values(section, PANEL_A_KEYS, lambda key: 4)
                book = self.values(section, BOOK_ROWS,
                                   lambda key: 8 if key in ("Sell1", "Buy1") else 4)

                # Every cell of the book: the price cell, and the volume cell
                # (level 1's own; the others take its left and width and
                # their row's top and height). The limit rows have no volume
                # on screen but their cells are placed all the same.
                cells = {}
                volume_of = {"Sell": book["Sell1"][4:], "Buy": book["Buy1"][4:]}
                for key in BOOK_ROWS:
                    price = book[key][:4]
                    side = volume_of["Sell" if key.startswith("Sell") else "Buy"]
                    volume = (side[0], price[1], side[2], price[3])
                    if key in ("Sell1", "Buy1"):
                        self.assertEqual(book[key][5], price[1], key + ": volume off its row")
                        self.assertEqual(book[key][7], price[3], key + ": volume off its row")
                    self.assertGreaterEqual(volume[0], right(price), key + ": volume before price")
                    cells[key + " price"] = price
                    cells[key + " volume"] = volume

                self.assert_apart(dict(controls, **cells))
                self.assert_inside(dict(controls, **cells), PANEL_A_WINDOW[font_set])

                # Twelve rows from the upper limit down to the lower one, to
                # the right of the order controls; "Pop" in the top right corner.
                tops = [book[key][1] for key in BOOK_ROWS]
                self.assertEqual(tops, sorted(tops), "rows out of order: %s" % tops)
                book_left = min(r[0] for r in cells.values())
                pop = controls["ButtonPop"]
                for key, r in controls.items():
                    if key != "ButtonPop":
                        self.assertLessEqual(right(r), book_left, key + " reaches into the book")
                self.assertEqual(pop[1], 0)
                self.assertGreaterEqual(right(pop), max(right(r) for r in cells.values()))

                t = self.text_height(section)
                check = bitmap_size(os.path.join(directory, "check00.bmp"))
                spin = bitmap_size(os.path.join(directory, "spin0.bmp"))
                self.assert_room("A", controls, t, check, spin)
                for key in BOOK_ROWS:
                    price, volume = cells[key + " price"], cells[key + " volume"]
                    self.assertGreaterEqual(price[2], BOOK_PRICE_WIDTH[0] * t, key)
                    self.assertGreaterEqual(volume[2], BOOK_VOLUME_WIDTH[0] * t, key)
                    self.assertGreaterEqual(price[3], BOOK_ROW_HEIGHT[0] * t + BOOK_ROW_HEIGHT[1],
                                            key)

                # The order buttons' faces have the buy button's size.
                face = bitmap_size(os.path.join(directory, "consignbutton0.bmp"))
                self.assertEqual(face, controls["ButtonBuy"][2:])
                self.assertEqual(face, controls["ButtonSell"][2:])

    def test_click_price_ladder(self):
        for font_set, scheme, directory in self.skins():
            with self.subTest(skin="%i/%i" % (font_set, scheme)):
                section = read_skin(directory)["ConsignB"]
                controls = self.values(section, PANEL_B_KEYS, lambda key: 4)
                ladder = self.values(section, PANEL_B_INTEGERS, lambda key: 1)
                window = PANEL_B_WINDOW[font_set]
                self.assert_apart(controls)
                self.assert_inside(controls, window)

                # A column at the right edge: its margin kept, and room left
                # of it for the list's price column.
                column = {k: r for k, r in controls.items() if k != "ButtonPop"}
                for key, r in column.items():
                    self.assertLessEqual(right(r), window[0] - RIGHT_MARGIN_B, key)
                column_left = min(r[0] for r in column.values())
                self.assertGreaterEqual(column_left - LADDER_GAP, ladder["ColWidth2"][0])
                pop = controls["ButtonPop"]
                self.assertEqual(pop[1], 0)
                self.assertGreaterEqual(right(pop), max(right(r) for r in column.values()))

                # Each label before its fields, on their line.
                for label, fields in LADDER_LABELS:
                    lr = controls[label]
                    for field in fields:
                        fr = controls[field]
                        self.assertLessEqual(right(lr), fr[0], "%s after %s" % (label, field))
                        self.assertLessEqual(fr[0] - right(lr), LABEL_DISTANCE,
                                             "%s far from %s" % (label, field))
                        self.assertTrue(lr[1] < bottom(fr) and fr[1] < bottom(lr),
                                        "%s %s not beside %s %s" % (label, lr, field, fr))
                self.assertLessEqual(bottom(controls["MaxVolumeB"]), controls["MaxVolumeS"][1],
                                     "the buy maximum stands above the sell maximum")
                radios = [controls[k] for k in ("RadioOpen", "RadioClose", "RadioCloseToday")]
                self.assertEqual([r[1] for r in radios], [radios[0][1]] * 3)
                self.assertEqual([r[0] for r in radios], sorted(r[0] for r in radios))

                t = self.text_height(section)
                check = bitmap_size(os.path.join(directory, "check00.bmp"))
                spin = bitmap_size(os.path.join(directory, "spin0.bmp"))
                self.assert_room("B", controls, t, check, spin)
                for key, (per_t, pixels) in LADDER_ROOM.items():
                    self.assertGreaterEqual(ladder[key][0], per_t * t + pixels, key)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip())
    SKINS_DIR = sys.argv.pop(1)
    unittest.main()
