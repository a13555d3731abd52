"""Where the mouse goes, as a user meets it: the real program on a real X server with
openbox, driven with xdotool, read back from where X puts the window, from the screen's
pixels and from the accessibility bus."""

import time
import unittest

from charge_window import (BARE_PANEL_POINT, BESIDE_PANEL, CAPACITY_FIELD, CALCULATE_RIM,
                           CHECK_BOXES, CURRENT_FIELD, ENGLISH, HELP_LABEL, RUSSIAN, WINDOW,
                           Charge, shifted, step)
from xsession import XSession, poll

DESKTOP = (40, 110, 60)  # a colour the program draws nowhere
ENG_INDICATOR = (CHECK_BOXES["ENG"][0] + 6, CHECK_BOXES["ENG"][1] + 8)
ENG_BLANK = (CHECK_BOXES["ENG"][0] + 50, CHECK_BOXES["ENG"][1] + 8)  # right of "ENG"
RUS_BLANK = (CHECK_BOXES["RUS"][0] + 50, CHECK_BOXES["RUS"][1] + 8)
# Long enough for a few of the program's 100 ms measurements of the cursor, on a busy
# machine too.
REST_S = 0.5

xs = XSession(background=DESKTOP)
setUpModule, tearDownModule = xs.start, xs.close


class RoutingTest(unittest.TestCase):
    def setUp(self):
        self.p = Charge(xs)

    def tearDown(self):
        self.p.stop()

    def place(self):
        return self.p.win.geometry()[:2]

    def wait_place(self, expected, what):
        poll(lambda: self.place() == tuple(expected), what=f"{what} at {tuple(expected)}")

    def photo_shown(self):
        """Beside the panel the desktop shows unless a help photograph covers it."""
        return xs.screenshot(*self.p.at(BESIDE_PANEL), 1, 1).pixel(*self.p.at(BESIDE_PANEL)) \
            != DESKTOP

    def wait_photo(self, shown, what):
        poll(lambda: self.photo_shown() == shown, what=what)

    def captions_in(self, language):
        label = (42, 95)  # the capacity field's caption
        self.p.wait_control(label, lambda c: c.name == language[label],
                            f"the caption {language[label]!r}")

    def drag(self, grab, path):
        """Rests on window point `grab`, then drags with the left button along `path`,
        offsets from where the cursor started; returns the last."""
        start = self.p.at(grab)
        xs.move(*start)
        time.sleep(REST_S)
        xs.press(*start)
        for travel in path:
            xs.move(*shifted(start, *travel))
        xs.release(*shifted(start, *path[-1]))
        return path[-1]

    def test_a_left_press_on_a_check_box_never_drags_the_window(self):
        for what, point in (("on the ENG box", ENG_INDICATOR), ("right of ENG", ENG_BLANK)):
            with step(what):
                start = self.p.at(point)
                xs.press(*start)
                for travel in ((-60, 60), (-150, 90), (-200, 120)):  # over the panel
                    xs.move(*shifted(start, *travel))
                xs.release(*shifted(start, -200, 120))
                self.p.settle(DESKTOP)  # every move above has been handled
                self.assertEqual(self.place(), WINDOW[:2])
                # Released away from the box: nothing toggled.
                self.captions_in(RUSSIAN)

    def test_a_click_anywhere_in_a_check_box_toggles_it(self):
        with step("a click right of ENG"):
            xs.click(*self.p.at(ENG_BLANK))
            self.captions_in(ENGLISH)
        with step("a click right of RUS"):
            xs.click(*self.p.at(RUS_BLANK))
            self.captions_in(RUSSIAN)

    def test_hovering_a_check_box_leaves_the_drag_offset_alone(self):
        grab = BARE_PANEL_POINT
        xs.move(*self.p.at(grab))
        time.sleep(REST_S)  # measured from here
        for x in range(CHECK_BOXES["ENG"][0], RUS_BLANK[0], 8):  # across both boxes
            xs.move(*self.p.at((x, CHECK_BOXES["ENG"][1] + 8)))
        time.sleep(REST_S)  # measured again while the pointer is over the boxes
        start = self.p.at(grab)
        xs.move(*start)
        xs.press(*start)  # at once: the offset is the one measured over the boxes
        xs.move(*shifted(start, 20, 0))
        xs.release(*shifted(start, 20, 0))
        self.wait_place(shifted(WINDOW[:2], 20, 0), "the window moved by the 20-pixel drag")
        self.p.settle(DESKTOP)
        self.assertEqual(self.place(), shifted(WINDOW[:2], 20, 0))

    def test_right_and_middle_presses_take_no_capture(self):
        for button in (3, 2):
            with step(f"button {button} held"):
                panel = self.p.at(BARE_PANEL_POINT)
                xs.move(*panel)
                xs.press(*panel, button=button)
                xs.move(*self.p.at(HELP_LABEL))
                self.wait_photo(True, "the cells' photograph, shown over the help label")
                xs.move(*panel)
                self.wait_photo(False, "the photograph hidden over the panel")
                xs.release(*panel, button=button)
                self.assertEqual(self.place(), WINDOW[:2])

    def test_an_error_box_ends_the_capture_of_the_press_that_raised_it(self):
        self.p.fill(CAPACITY_FIELD, "abc")
        self.p.fill(CURRENT_FIELD, "250")
        rim = self.p.at(CALCULATE_RIM)
        xs.move(*rim)
        xs.press(*rim)  # raises the box; the button stays down
        box = xs.wait_client(pid=self.p.app.pid, window_type="DIALOG")
        box.wait_focused()
        xs.key("Return")
        box.wait_closed()
        xs.move(*self.p.at(HELP_LABEL))  # still holding the left button
        self.wait_photo(True, "the cells' photograph, the help label reached")
        xs.release(*self.p.at(HELP_LABEL))

    def test_a_move_by_the_window_manager_right_after_a_drag_is_kept(self):
        with step("a drag, back and forth as a hand does"):
            travel = self.drag(BARE_PANEL_POINT, [(10, 5), (25, 15), (40, 30), (30, 30),
                                                  (45, 20), (40, 30)])
            moved = shifted(WINDOW[:2], *travel)
            self.wait_place(moved, "the dragged window")
        with step("the window manager moves it at once"):
            elsewhere = shifted(moved, 60, -20)
            self.p.win.move_by_window_manager(*elsewhere)
            self.wait_place(elsewhere, "the window moved by the window manager")
        with step("the next drag starts from there"):
            self.drag(BARE_PANEL_POINT, [(20, 10)])
            self.wait_place(shifted(elsewhere, 20, 10), "the window after the second drag")
            self.p.settle(DESKTOP)
            self.assertEqual(self.place(), shifted(elsewhere, 20, 10))


if __name__ == "__main__":
    unittest.main()
