"""The Calculate command and the ENG/RUS switch on a real X server, driven with the mouse and
the keyboard as a user would. What the window shows is read from its accessibility tree
(the texts) and from screenshots (that the screen shows them)."""

import unittest

from charge_window import (step, CALCULATE_RIM, CAPACITY_FIELD, CHECK_BOXES, CURRENT_FIELD, ENGLISH,
                           KEY_COLOUR, RUSSIAN, Charge)
from xsession import Rect, XSession, poll

DESKTOP = (120, 60, 20)  # a colour the program draws nowhere

# Window-relative points and areas.
CALCULATE_CAPTION = (200, 228)  # on its caption Label6
CALCULATE_CAPTION_AREA = Rect(168, 216, 110, 25)
RESULTS_AREA = Rect(196, 158, 130, 32)  # both results with their units

xs = XSession(background=DESKTOP)  # one session for all tests of this file
setUpModule, tearDownModule = xs.start, xs.close


class KeyboardEntryTest(unittest.TestCase):
    def test_typed_values_give_six_hours_nine_minutes(self):
        window = Charge(xs)
        self.addCleanup(window.stop)
        start_up = window.screenshot(RESULTS_AREA)

        # The focus starts in the capacity field and Tab goes on to the current field.
        xs.type_text("1100")
        xs.key("Tab")
        xs.type_text("250")
        xs.click(*window.at(CALCULATE_RIM))

        window.wait_results(("6", "9"))
        tree = window.app.accessible_tree()
        self.assertEqual((window.control(CAPACITY_FIELD, tree).text,
                          window.control(CURRENT_FIELD, tree).text), ("1100", "250"))
        xs.wait_screen(lambda s: s.rgb != start_up.rgb, rect=window.screenshot(RESULTS_AREA).rect,
                       what="the results drawn on the screen")
        self.assertEqual(window.app.windows(), [window.win], "an error box came up")


class CalculateTest(unittest.TestCase):
    """One program through a sequence of calculations, each started as a user would."""

    @classmethod
    def setUpClass(cls):
        cls.window = Charge(xs)

    @classmethod
    def tearDownClass(cls):
        cls.window.stop()

    def test_outcomes_in_sequence(self):
        w = self.window
        screen = {}  # the results area as shown after each outcome
        # (capacity, current, how Calculate is started, the results after it, or the box
        # text when an error box must come up, which leaves the results as they were)
        steps = [
            ("1100", "250", "left press on the rim", ("6", "9"), None),
            ("", "250", "left click on the caption", ("ERROR", "9"), None),
            ("1100", "250", "right press on the rim", ("6", "9"), None),
            ("1100", "", "right click on the caption", None, None),  # runs nothing
            ("abc", "250", "left press on the rim", None,
             "'abc' is not a valid floating point value."),
            ("abc", "xyz", "left press on the rim", None,
             "'xyz' is not a valid floating point value."),
            (" ", "250", "left click on the caption", None,
             "' ' is not a valid floating point value."),
            ("1100", "0", "left press on the rim", None, "Floating point division by zero."),
            ("1100", "", "left click on the caption", ("ERROR", "9"), None),
        ]
        starts = {"left press on the rim": (CALCULATE_RIM, 1),
                  "right press on the rim": (CALCULATE_RIM, 3),
                  "left click on the caption": (CALCULATE_CAPTION, 1),
                  "right click on the caption": (CALCULATE_CAPTION, 3)}
        for capacity, current, how, results, box_text in steps:
            with step(f"{capacity!r} and {current!r}, {how}"):
                w.fill(CAPACITY_FIELD, capacity)
                w.fill(CURRENT_FIELD, current)
                before = w.results()
                point, button = starts[how]
                xs.click(*w.at(point), button=button)
                if box_text is not None:
                    box, texts = w.wait_error_box()
                    self.assertEqual((box.title, texts), ("charge", [box_text]))
                    self.assertIsNone(xs.screenshot().find(KEY_COLOUR))
                    w.answer(box)
                    self.assertEqual(w.results(), before)
                    self.assertTrue(w.app.running())
                elif results is None:
                    w.settle(DESKTOP)
                    self.assertEqual(w.results(), before)
                else:
                    w.wait_results(results)
                    self.assertEqual(w.app.windows(), [w.win], "an error box came up")
                now, shown = w.results(), w.screenshot(RESULTS_AREA)
                if now in screen:  # the same texts look the same ...
                    self.assertEqual(shown.rgb, screen[now].rgb)
                for texts, other in screen.items():  # ... and different ones do not
                    if texts != now:
                        self.assertNotEqual(shown.rgb, other.rgb, (now, texts))
                screen[now] = shown


class PastedControlCharactersTest(unittest.TestCase):
    def test_the_box_quotes_a_pasted_nul_whole_with_a_visible_mark_in_its_place(self):
        w = Charge(xs)
        self.addCleanup(w.stop)
        w.fill(CAPACITY_FIELD, "1100")
        w.fill(CURRENT_FIELD, "")
        xs.set_clipboard("ab\0cd\x1b")
        # The program takes the keys and the click in order, and pastes inside the key's
        # handling: the click finds the text pasted. (A screen reader reads the field only
        # up to the NUL: the accessibility bus carries no NUL.)
        xs.key("ctrl+v")
        xs.click(*w.at(CALCULATE_RIM))
        box, texts = w.wait_error_box()
        self.assertEqual((box.title, texts),
                         ("charge", ["'ab\ufffdcd\ufffd' is not a valid floating point value."]))
        xs.screenshot(*box.geometry()).save_png("error-box-control-characters.png")
        w.answer(box)
        self.assertTrue(w.app.running())


ENGLISH_CAPTION = "Charge time calculator Ni-Cd & Ni-Mh"
RUSSIAN_CAPTION = "Расчёт времени зарядки Ni-Cd & Ni-Mh"
START_UP_CAPTION = "Расчёт времени зарядки"


class LanguageTest(unittest.TestCase):
    def test_clicks_on_eng_and_rus_switch_every_caption_and_keep_the_results(self):
        w = Charge(xs)
        self.addCleanup(w.stop)
        russian_button = w.screenshot(CALCULATE_CAPTION_AREA)
        self.assertEqual([a.name for a in w.app.accessible_tree() if a.depth == 1],
                         [START_UP_CAPTION])
        xs.type_text("1100")
        xs.key("Tab")
        xs.type_text("250")
        xs.click(*w.at(CALCULATE_RIM))
        w.wait_results(("6", "9"))

        # (box clicked, ENG and RUS checked after it, labels, window caption after it)
        steps = [("ENG", True, False, ENGLISH, ENGLISH_CAPTION),
                 ("RUS", False, True, RUSSIAN, RUSSIAN_CAPTION),
                 ("RUS", False, False, RUSSIAN, RUSSIAN_CAPTION),
                 ("ENG", True, False, ENGLISH, ENGLISH_CAPTION),
                 ("ENG", False, False, ENGLISH, ENGLISH_CAPTION),
                 ("RUS", False, True, RUSSIAN, RUSSIAN_CAPTION)]
        for box, eng, rus, labels, caption in steps:
            with step(f"{box} clicked, giving ENG {eng} and RUS {rus}"):
                left, top = CHECK_BOXES[box]
                xs.click(*w.at((left + 7, top + 8)))  # on the box itself

                def switched():
                    tree = w.app.accessible_tree()
                    states = tuple("checked" in w.control(CHECK_BOXES[name], tree).states
                                   for name in ("ENG", "RUS"))
                    return tree if states == (eng, rus) else None
                tree = poll(switched, what=f"ENG {eng} and RUS {rus}")
                self.assertEqual({p: w.control(p, tree).name for p in labels}, labels)
                self.assertEqual([a.name for a in tree if a.depth == 1], [caption])
                self.assertEqual(w.results(tree), ("6", "9"))
                self.assertEqual(w.win.title, "charge")
                shown = w.screenshot(CALCULATE_CAPTION_AREA)
                if labels is RUSSIAN:
                    self.assertEqual(shown.rgb, russian_button.rgb)
                else:
                    self.assertNotEqual(shown.rgb, russian_button.rgb)
        self.assertIsNone(xs.screenshot().find(KEY_COLOUR))


if __name__ == "__main__":
    unittest.main(verbosity=2)
