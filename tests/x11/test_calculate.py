"""The Calculate command and the ENG/RUS switch on a real X server, driven with the mouse and
the keyboard as a user would. What the window shows is read from its accessibility tree
(the texts) and from screenshots (that the screen shows them)."""

import contextlib
import unittest

from xsession import ACCESSIBILITY_ENV, Rect, XSession, accessible_windows, charge_exe, poll

DESKTOP = (120, 60, 20)  # a colour the program draws nowhere
KEY_COLOUR = (255, 0, 255)

# Window-relative points and the top-left corners of the controls read back.
CAPACITY_FIELD = (168, 93)
CURRENT_FIELD = (168, 119)
HOURS = (202, 162)  # Label4
MINUTES = (262, 162)  # Label9
CALCULATE_RIM = (140, 228)  # the blue control left of its caption
CALCULATE_CAPTION = (200, 228)  # on its caption Label6
CALCULATE_CAPTION_AREA = Rect(168, 216, 110, 25)
HELP_LABEL = (285, 100)  # Label7, whose picture shows beside the panel
BARE_PANEL_POINT = (60, 250)
BESIDE_PANEL = (500, 100)  # see-through until a help picture shows there
RESULTS_AREA = Rect(196, 158, 130, 32)  # both results with their units
CHECK_BOXES = {"ENG": (218, 56), "RUS": (282, 56)}

xs = None


def setUpModule():
    global xs
    xs = XSession(background=DESKTOP).__enter__()


def tearDownModule():
    xs.close()


@contextlib.contextmanager
def step(what):
    """Names the step of a sequence that failed; the later steps build on it, so none runs."""
    try:
        yield
    except Exception as error:
        raise AssertionError(f"at the step {what}: {error}") from error


class Window:
    """The program's window as a user works it; positions are window-relative."""

    def __init__(self):
        self.app = xs.launch([charge_exe()], env=ACCESSIBILITY_ENV)
        self.win = self.app.wait_window()
        self.win.wait_focused()
        self.origin = self.win.geometry()[:2]
        poll(lambda: any(a.depth == 2 for a in self.app.accessible_tree()),
             what="the window's controls in the accessibility tree")

    def stop(self):
        self.app.stop()
        poll(lambda: not self.app.windows(viewable=True), what="the program's windows to go")

    def at(self, point):
        return self.origin[0] + point[0], self.origin[1] + point[1]

    def screenshot(self, area):
        return xs.screenshot(*self.at(area[:2]), *area[2:])

    def control(self, point, tree=None):
        """The control whose top-left corner is at `point`, from the accessibility tree."""
        tree = tree if tree is not None else self.app.accessible_tree()
        found = [a for a in tree if a.depth == 2 and a.rect is not None
                 and a.rect[:2] == self.at(point)]
        if len(found) != 1:
            raise AssertionError(f"{len(found)} controls at {point}")
        return found[0]

    def results(self, tree=None):
        tree = tree if tree is not None else self.app.accessible_tree()
        return self.control(HOURS, tree).name, self.control(MINUTES, tree).name

    def wait_results(self, expected):
        return poll(lambda: self.results() == expected, what=f"the results {expected}")

    def fill(self, point, text):
        """Replaces a field's text the way a user does: click in, select all, type."""
        xs.click(*self.at((point[0] + 30, point[1] + 10)))
        xs.key("ctrl+a", "BackSpace")
        if text:
            xs.type_text(text)
        poll(lambda: self.control(point).text == text, what=f"the field to hold {text!r}")

    def settle(self):
        """Returns once the program has handled every input sent before: it shows a help
        picture only after handling the movement that follows them, in order."""
        xs.move(*self.at(BARE_PANEL_POINT))
        xs.move(*self.at(HELP_LABEL))
        xs.wait_screen(lambda s: s.pixel(*self.at(BESIDE_PANEL)) != DESKTOP,
                       what="the help picture")
        xs.move(*self.at(BARE_PANEL_POINT))
        xs.wait_screen(lambda s: s.pixel(*self.at(BESIDE_PANEL)) == DESKTOP,
                       what="the help picture to go")

    def wait_error_box(self):
        """The error box once it shows, with the texts it holds."""
        box = xs.wait_client(pid=self.app.pid, window_type="DIALOG")
        texts = poll(lambda: [a.name for window, held in accessible_windows(
                                  self.app.accessible_tree())
                              if window.rect == box.geometry() for a in held
                              if a.role == "label"],
                     what="the error box's text")
        return box, texts

    @staticmethod
    def answer(box):
        box.wait_focused()
        xs.key("Return")
        box.wait_closed()


class KeyboardEntryTest(unittest.TestCase):
    def test_typed_values_give_six_hours_nine_minutes(self):
        window = Window()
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
        cls.window = Window()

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
                    w.settle()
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


ENGLISH = {(42, 95): "Battery capacity ma/h", (66, 122): "Charging rate ma/h",
           (72, 24): "Charge time calculator Ni-Cd  Ni-Mh", (58, 162): "Charge time:",
           (168, 216): "Calculate", (280, 96): "What is this?", (280, 120): "What is this?",
           (233, 168): "H.", (289, 168): "Min."}
RUSSIAN = {(42, 95): "Ёмкость аккумов ma/h", (66, 122): "Ток зарядки ma/h",
           (72, 24): "Расчёт времени зарядки Ni-Cd  Ni-Mh", (58, 162): "Время зарядки:",
           (168, 216): "Расчитать", (280, 96): "Что это?", (280, 120): "Что это?",
           (233, 168): "Час.", (289, 168): "Мин."}
ENGLISH_CAPTION = "Charge time calculator Ni-Cd & Ni-Mh"
RUSSIAN_CAPTION = "Расчёт времени зарядки Ni-Cd & Ni-Mh"
START_UP_CAPTION = "Расчёт времени зарядки"


class LanguageTest(unittest.TestCase):
    def test_clicks_on_eng_and_rus_switch_every_caption_and_keep_the_results(self):
        w = Window()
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
