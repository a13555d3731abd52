"""The error box as a modal box on a real X server: it belongs to the main window (the
window manager keeps it above its owner, minimises and restores the two together, brings it
forward when the owner is activated) and cannot be minimised on its own, so it is never lost;
while it is up the main window takes nothing from a screen reader either, and keeps its look;
and no text quoted in it can turn the box's own words around."""

import unittest

from charge_window import step, CALCULATE_RIM, CAPACITY_FIELD, CURRENT_FIELD, ENGLISH, Charge
from xsession import XSession, accessible_windows, poll

DESKTOP = (90, 30, 110)  # a colour the program draws nowhere
NOT_A_NUMBER = "'{}' is not a valid floating point value."
MARK = "\ufffd"

xs = XSession(background=DESKTOP)  # one session for all tests of this file


def setUpModule():
    xs.start()
    xs.start_accessibility_reader()


def tearDownModule():
    xs.close()


def start_program(test):
    program = Charge(xs)
    test.addCleanup(program.stop)
    return program


def raise_error_box(program, filled=False):
    """Types a capacity and a current that is no number (unless `filled`), clicks
    Calculate: the box, once it has the focus."""
    if not filled:
        program.fill(CAPACITY_FIELD, "1100")
        program.fill(CURRENT_FIELD, "abc")
    xs.click(*program.at(CALCULATE_RIM))
    box = xs.wait_client(pid=program.app.pid, window_type="DIALOG")
    box.wait_focused()
    return box


def stacked_above(upper, lower):
    """Whether the window manager stacks `upper` above `lower` (_NET_CLIENT_LIST_STACKING,
    bottom to top)."""
    stacking = xs.root.get_full_property(xs.atom("_NET_CLIENT_LIST_STACKING"), 0).value
    order = [int(w) for w in stacking]
    return order.index(upper.id) > order.index(lower.id)


def box_texts(program, box):
    return [a.name for window, held in accessible_windows(program.app.accessible_tree())
            if window.rect == box.geometry() for a in held if a.role == "label"]


class BoxCannotBeLostTest(unittest.TestCase):
    def test_the_box_belongs_to_the_main_window_and_comes_back_with_it(self):
        program = start_program(self)
        win = program.win
        box = raise_error_box(program)

        with step("the box is the main window's"):
            self.assertEqual(box.transient_for, win.id)
            self.assertIn("_NET_WM_STATE_MODAL", box.net_wm_state)
            self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", box.net_wm_state)

        # openbox offers to minimise any window, whatever it asks for: a minimised box goes
        # with its window, and comes back with it from the window's taskbar entry.
        with step("minimising the box, as its title bar's button or a tool does"):
            box.iconify()
            xs.window_manager_round_trip()
            xs.accessible_round_trip(program.app.pid)
            self.assertFalse(box.is_iconic() and not win.is_iconic(),
                             "the box is minimised without its window")
        with step("restoring the window from the taskbar"):
            win.activate()
            poll(lambda: win.wm_state == box.wm_state == "normal", what="both shown")
            box.wait_focused()
            self.assertTrue(stacked_above(box, win))

        with step("activating the main window, as a click on it or the taskbar does"):
            xs.click(*program.at(CALCULATE_RIM))
            win.activate()
            xs.window_manager_round_trip()
            box.wait_focused()
            self.assertTrue(stacked_above(box, win))

        with step("minimising the main window, then restoring it"):
            win.iconify()
            poll(lambda: win.is_iconic() and box.is_iconic(), what="both minimised")
            xs.accessible_round_trip(program.app.pid)
            xs.window_manager_round_trip()
            self.assertTrue(box.is_iconic(), "the box came back without its window")
            win.activate()
            poll(lambda: win.wm_state == box.wm_state == "normal", what="both shown")
            box.wait_focused()
            self.assertTrue(stacked_above(box, win))

        with step("answering the box"):
            xs.key("Return")
            box.wait_closed()
            win.wait_focused()
            program.fill(CURRENT_FIELD, "250")
            xs.click(*program.at(CALCULATE_RIM))
            program.wait_results(("6", "9"))


# The main window's controls a screen reader can act on: (role, name).
BUTTONS = [("push button", "Расчитать"), ("push button", "Свернуть"), ("push button", "Закрыть")]
CHECK_BOX_NAMES = [("check box", "ENG"), ("check box", "RUS")]
FIELDS = [("text", "Ёмкость аккумов ma/h"), ("text", "Ток зарядки ma/h")]


class ScreenReaderWaitsForTheBoxTest(unittest.TestCase):
    def controls(self, program):
        """{(role, name): Accessible} of the main window's controls."""
        place = program.win.geometry()
        held = [held for window, held in accessible_windows(program.app.accessible_tree())
                if window.rect == place]
        self.assertEqual(len(held), 1)
        return {(a.role, a.name): a for a in held[0] if a.depth == 2}

    def test_no_action_on_the_window_behind_the_box_does_anything(self):
        program = start_program(self)
        app, win = program.app, program.win
        box = raise_error_box(program)

        acting = BUTTONS + CHECK_BOX_NAMES + FIELDS
        with step("the window's controls read as unavailable"):
            def disabled():
                controls = self.controls(program)
                return controls if not any("enabled" in controls[key].states
                                           for key in acting) else None
            controls = poll(disabled, what="the controls to read as disabled")
            for key in acting:
                with self.subTest(control=key):
                    self.assertFalse({"enabled", "sensitive"} & controls[key].states)
                    self.assertFalse({"Press", "Toggle"} & set(controls[key].actions))

        # A reader may still ask for an action by its place; each would run a handler of
        # the window nested in the box: a second box, English captions, a minimised window,
        # the program's end. The program may refuse such a request outright.
        def anyway(request):
            try:
                request()
            except RuntimeError as error:
                if "No such object path" not in str(error):  # Qt's refusal
                    raise

        for role, name in BUTTONS[:2] + CHECK_BOX_NAMES:
            with step(f"the first action of {name} ({role})"):
                anyway(lambda: app.accessible_action(role, name, 0))
        for role, name in FIELDS:
            with step(f"editing {name}"):
                app.accessible_call(role, name, "EditableText", "setTextContents", "999")
                app.accessible_call(role, name, "EditableText", "insertText", 0, "7", 1)
                app.accessible_call(role, name, "EditableText", "deleteText", 0, 1)
        for role, name in FIELDS + CHECK_BOX_NAMES:
            with step(f"focusing {name}"):
                app.accessible_call(role, name, "Component", "grabFocus")
        with step("the first action of the close control"):
            anyway(lambda: app.accessible_action(*BUTTONS[2], 0))
            xs.accessible_round_trip(app.pid)

        with step("nothing happened"):
            self.assertTrue(app.running(), "the program ended")
            self.assertEqual(app.windows(window_type="DIALOG", viewable=True), [box])
            self.assertEqual(win.wm_state, "normal")
            controls = self.controls(program)
            self.assertEqual([controls[key].text for key in FIELDS], ["1100", "abc"])
            self.assertEqual(["checked" in controls[key].states for key in CHECK_BOX_NAMES],
                             [False, True])
            self.assertEqual(program.results(), ("H", "M"))
            self.assertFalse(any("focused" in c.states for c in controls.values()))
            box.wait_focused()

        with step("after the box, the window answers the reader again"):
            program.answer(box)
            poll(lambda: all("enabled" in self.controls(program)[key].states for key in acting),
                 what="the controls to read as enabled")
            self.assertIn("focused", program.control(CURRENT_FIELD).states)
            app.accessible_action("check box", "ENG", "Toggle")
            program.wait_control((168, 216), lambda c: c.name == ENGLISH[(168, 216)],
                                 "the English captions")

    def test_the_window_behind_the_box_keeps_its_look(self):
        program = start_program(self)
        program.fill(CAPACITY_FIELD, "1100")
        program.fill(CURRENT_FIELD, "abc")
        # Above the box: the title, the boxes to tick (the radio buttons greyed for good),
        # and the capacity field (not the current field, which has the focus and the caret).
        areas = [(16, 16, 417, 76), (168, 93, 97, 17)]
        before = [program.screenshot(area) for area in areas]
        box = raise_error_box(program, filled=True)
        frame = box.frame_geometry()
        for area, shot in zip(areas, before):
            with self.subTest(area=area):
                self.assertFalse(frame.x < shot.rect.x + shot.rect.width
                                 and shot.rect.x < frame.x + frame.width
                                 and frame.y < shot.rect.y + shot.rect.height
                                 and shot.rect.y < frame.y + frame.height, "under the box")
                self.assertEqual(program.screenshot(area).rgb, shot.rgb)
        program.answer(box)


# Each character that sets the direction of writing: marks, embeddings and overrides,
# isolates.
BIDI_CONTROLS = ["\u200e", "\u200f", "\u061c", "\u202a", "\u202b", "\u202c", "\u202d", "\u202e",
                 "\u2066", "\u2067", "\u2068", "\u2069"]


class QuotedTextTest(unittest.TestCase):
    def test_no_direction_control_in_a_quote_turns_the_box_words_around(self):
        program = start_program(self)
        program.fill(CAPACITY_FIELD, "1100")

        def box_for(current):
            """The box's text as a screen reader reads it, and its picture."""
            program.app.accessible_call("text", FIELDS[1][1], "EditableText", "setTextContents",
                                        current)
            poll(lambda: program.control(CURRENT_FIELD).text == current,
                 what=f"the field to hold {current!r}")
            program.app.accessible_action("push button", "Расчитать")
            box = xs.wait_client(pid=program.app.pid, window_type="DIALOG")
            texts = poll(lambda: box_texts(program, box), what="the box's text")
            picture = box.screenshot()
            program.answer(box)
            return texts, picture

        # The same words with a mark in place of the control, as the box should show them.
        shown, reference = box_for("12" + MARK + "34")
        self.assertEqual(shown, [NOT_A_NUMBER.format("12" + MARK + "34")])
        for control in BIDI_CONTROLS:
            with self.subTest(control=f"U+{ord(control):04X}"):
                texts, picture = box_for("12" + control + "34")
                self.assertEqual(texts, shown)
                self.assertEqual(picture.rect, reference.rect)
                self.assertTrue(picture.rgb == reference.rgb, "the box reads otherwise")


if __name__ == "__main__":
    unittest.main(verbosity=2)
