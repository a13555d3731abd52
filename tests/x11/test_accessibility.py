"""The window as a screen reader meets it, through the accessibility bridge (AT-SPI) on a
real X server: the window as a frame named by its caption, every control with its role,
its name and its place on the screen; values typed in and Calculate pressed through its
accessible action; the results announced as they change, and the result line as a
notification; and the English captions after a switch, the window's own included."""

import unittest

from charge_window import (step, CAPACITY_FIELD, CHECK_BOXES, CURRENT_FIELD, ENGLISH, HOURS, MINUTES,
                           RUSSIAN, WINDOW, Charge)
from xsession import Rect, XSession, poll

DESKTOP = (90, 30, 110)  # a colour the program draws nowhere
NAME_CHANGED = "object:property-change:accessible-name"
SHOWN = "object:state-changed:showing"

xs = XSession(background=DESKTOP)  # one session for all tests of this file


def setUpModule():
    xs.start()
    # Listening before the program starts, so that it knows from its start-up that its
    # name changes, and the notifications it shows, are heard.
    xs.start_accessibility_reader(event_types=(NAME_CHANGED, SHOWN))


def tearDownModule():
    xs.close()


def in_window(x, y, width, height):
    """A window-relative rectangle in screen coordinates, the window being where it starts."""
    return Rect(WINDOW.x + x, WINDOW.y + y, width, height)


def controls(tree):
    """What the window holds, as a screen reader lists it."""
    return [a for a in tree if a.depth == 2]


def one(tree, role, name):
    found = [a for a in controls(tree) if (a.role, a.name) == (role, name)]
    if len(found) != 1:
        raise AssertionError(f"{len(found)} controls {role!r} named {name!r}")
    return found[0]


def captions(tree):
    """{window-relative top-left corner: name} of the labels."""
    return {(a.rect.x - WINDOW.x, a.rect.y - WINDOW.y): a.name
            for a in controls(tree) if a.role == "label"}


# The buttons that the window draws itself, by window-relative rectangle: Russian name,
# English name.
BUTTONS = {(392, 32, 25, 25): ("Закрыть", "Close"),
           (360, 32, 25, 25): ("Свернуть", "Minimise"),
           (128, 200, 193, 57): ("Расчитать", "Calculate")}


class ScreenReaderViewTest(unittest.TestCase):
    def test_every_control_is_read_with_its_role_and_name_where_it_shows(self):
        program = Charge(xs)
        self.addCleanup(program.stop)
        # Once the window is active the focus is in the capacity field: the view is complete.
        tree = poll(lambda: (lambda t: t if "focused" in program.control(CAPACITY_FIELD, t).states
                             else None)(program.app.accessible_tree()),
                    what="the capacity field to have the focus")

        window = [a for a in tree if a.depth == 1]
        self.assertEqual([(a.role, a.name, a.rect) for a in window],
                         [("frame", "Расчёт времени зарядки", WINDOW)])

        # Every control shown: (role, name, window-relative rectangle, or its top-left corner
        # where the size follows the text, states it has, states it has not, its actions).
        results = {HOURS: "H", MINUTES: "M"}
        labels = [("label", name, corner, {"showing"}, set(), ())
                  for corner, name in {**RUSSIAN, **results}.items()]
        others = [
            ("panel", "Расчёт времени зарядки", (16, 16, 417, 265), {"showing"}, set(), ()),
            *[("push button", russian, rect, {"showing", "enabled"}, set(), ("Press",))
              for rect, (russian, _) in BUTTONS.items()],
            ("text", "Ёмкость аккумов ma/h", (168, 93, 97, 21),
             {"showing", "editable", "focused"}, set(), ("SetFocus",)),
            ("text", "Ток зарядки ma/h", (168, 119, 96, 21),
             {"showing", "editable"}, {"focused"}, ("SetFocus",)),
            ("check box", "ENG", (218, 56), {"showing", "enabled"}, {"checked"},
             ("Toggle", "SetFocus")),
            ("check box", "RUS", (282, 56), {"showing", "enabled", "checked"}, set(),
             ("Toggle", "SetFocus")),
            ("radio button", "NI-CD", (82, 56), {"showing"}, {"enabled", "checked"}, ()),
            ("radio button", "NI-MH", (138, 56), {"showing"}, {"enabled", "checked"}, ()),
        ]
        shown = [a for a in controls(tree) if "showing" in a.states]
        for role, name, place, has, has_not, actions in labels + others:
            with self.subTest(role=role, name=name, place=place):
                found = [a for a in shown if a.rect[:2] == in_window(*place[:2], 0, 0)[:2]]
                self.assertEqual(len(found), 1, found)
                control = found[0]
                self.assertEqual((control.role, control.name), (role, name))
                if len(place) == 4:
                    self.assertEqual(control.rect, in_window(*place))
                self.assertLessEqual(has, control.states)
                self.assertFalse(has_not & control.states)
                self.assertEqual(control.actions, actions)
        self.assertEqual(len(shown), len(labels) + len(others),
                         [(a.role, a.name, a.rect) for a in shown])

        # The help photographs are there for a screen reader too, but hidden.
        pictures = [a for a in controls(tree) if a.role == "image"]
        self.assertEqual(len(pictures), 2)
        for picture in pictures:
            self.assertTrue(picture.name)
            self.assertNotIn("showing", picture.states)


class ScreenReaderUserTest(unittest.TestCase):
    def test_values_typed_press_action_results_announced_then_english(self):
        program = Charge(xs)
        self.addCleanup(program.stop)
        app = program.app

        with step("typing the values"):
            program.wait_control(CAPACITY_FIELD, lambda c: "focused" in c.states,
                                 "the capacity field to have the focus")
            xs.type_text("1100")
            xs.key("Tab")
            xs.type_text("250")
            tree = poll(lambda: (lambda t: t if (program.control(CAPACITY_FIELD, t).text,
                                                 program.control(CURRENT_FIELD, t).text)
                                 == ("1100", "250") else None)(app.accessible_tree()),
                        what="both fields to hold the values")
            self.assertEqual(program.results(tree), ("H", "M"))

        with step("pressing Calculate through its action"):
            app.accessible_events()  # forget what came before
            pointer = xs.pointer()
            self.assertTrue(app.accessible_action("push button", "Расчитать"))
            program.wait_results(("6", "9"))
            self.assertEqual(app.windows(), [program.win], "an error box came up")
            self.assertEqual(xs.pointer(), pointer)

        with step("hearing the results announced"):
            heard = []

            def announced():
                heard.extend(app.accessible_events())
                return ({("label", "6"), ("label", "9")}
                        <= {(e.role, e.name) for e in heard if e.type == NAME_CHANGED}
                        and ("notification", "Время зарядки: 6 Час. 9 Мин.")
                        in {(e.role, e.name) for e in heard if e.type == SHOWN})
            poll(announced, what="the new results announced")

        with step("switching to English with a click on ENG"):
            left, top = CHECK_BOXES["ENG"]
            xs.click(*program.at((left + 7, top + 8)))  # on the box itself

            def english():
                tree = app.accessible_tree()
                states = [program.control(CHECK_BOXES[box], tree).states for box in ("ENG", "RUS")]
                return tree if "checked" in states[0] and "checked" not in states[1] else None
            tree = poll(english, what="ENG checked and RUS clear")
            self.assertEqual(captions(tree), {**ENGLISH, HOURS: "6", MINUTES: "9"})
            for rect, (_, name) in BUTTONS.items():
                self.assertEqual(one(tree, "push button", name).rect, in_window(*rect))
            self.assertEqual(one(tree, "text", "Battery capacity ma/h").rect[:2],
                             in_window(*CAPACITY_FIELD, 0, 0)[:2])
            self.assertEqual(one(tree, "text", "Charging rate ma/h").rect[:2],
                             in_window(*CURRENT_FIELD, 0, 0)[:2])
            english_caption = "Charge time calculator Ni-Cd & Ni-Mh"
            self.assertEqual([(a.role, a.name) for a in tree if a.depth == 1],
                             [("frame", english_caption)])
            self.assertEqual(one(tree, "panel", english_caption).rect, in_window(16, 16, 417, 265))

        with step("hearing the English captions announced"):
            def announced_english():
                heard.extend(app.accessible_events())
                return ({("label", "Calculate"), ("text", "Battery capacity ma/h"),
                         ("text", "Charging rate ma/h"), ("frame", english_caption)}
                        <= {(e.role, e.name) for e in heard if e.type == NAME_CHANGED}
                        and ("notification", english_caption)
                        in {(e.role, e.name) for e in heard if e.type == SHOWN})
            poll(announced_english, what="the English captions announced")


class ToggleActionTest(unittest.TestCase):
    def test_a_screen_readers_toggle_on_eng_and_rus_switches_as_a_click_does(self):
        program = Charge(xs)
        self.addCleanup(program.stop)
        app = program.app
        # (box toggled, ENG and RUS checked after it, the captions after it)
        steps = [("ENG", True, False, ENGLISH), ("RUS", False, True, RUSSIAN),
                 ("RUS", False, False, RUSSIAN), ("ENG", True, False, ENGLISH)]
        for box, eng, rus, labels in steps:
            with step(f"Toggle on {box}, giving ENG {eng} and RUS {rus}"):
                app.accessible_action("check box", box, "Toggle")

                def switched():
                    tree = app.accessible_tree()
                    states = tuple("checked" in program.control(CHECK_BOXES[name], tree).states
                                   for name in ("ENG", "RUS"))
                    return tree if states == (eng, rus) else None
                tree = poll(switched, what=f"ENG {eng} and RUS {rus}")
                self.assertEqual(captions(tree), {**labels, HOURS: "H", MINUTES: "M"})


class PressActionErrorTest(unittest.TestCase):
    """A press through the action that ends in an error, as a click on Calculate can."""

    def setUp(self):
        self.program = Charge(xs)
        self.addCleanup(self.program.stop)
        xs.type_text("1100")
        xs.key("Tab")
        xs.type_text("0")
        poll(lambda: self.program.control(CURRENT_FIELD).text == "0", what="the current typed")

    def press_calculate(self):
        return self.program.app.accessible_action("push button", "Расчитать")

    def test_brings_up_the_error_box_and_then_the_window_works(self):
        program = self.program
        self.press_calculate()  # the answer is another test's concern
        box, texts = program.wait_error_box()
        self.assertEqual((box.title, texts), ("charge", ["Floating point division by zero."]))
        program.answer(box)
        self.assertEqual(program.results(), ("H", "M"))
        self.assertTrue(program.app.running())
        program.fill(CURRENT_FIELD, "250")
        self.assertTrue(self.press_calculate())
        program.wait_results(("6", "9"))

    # The action answers the screen reader at once and runs the command afterwards, as a
    # Qt push button's press action does: an error box must not hold up the answer.
    def test_is_answered_at_once(self):
        done = self.press_calculate()
        box, _ = self.program.wait_error_box()
        self.program.answer(box)
        self.assertIs(done, True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
