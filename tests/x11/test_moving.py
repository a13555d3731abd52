"""Moving, closing and minimising the frameless window, and the help photographs, on a real X
server with a real window manager, driven with xdotool as a user would."""

import time
import unittest

from charge_window import (BARE_PANEL_POINT, CELLS_HELP, CHARGER_HELP, CLOSE_SQUARE, KEY_COLOUR,
                           MINIMISE_CIRCLE, PANEL, PANEL_FILL, PHOTO_TOLERANCE, WINDOW, Charge,
                           centre, decoded_photo, shifted)
from xsession import Rect, XSession, poll

DESKTOP = (40, 110, 60)  # a colour the program draws nowhere

START = WINDOW[:2]
FAR_PANEL_POINT = (380, 240)  # bare panel too, near its bottom right corner
SECOND_PANEL_POINT = (400, 150)  # bare panel, looked at to see where the panel is
PICTURES_AREA = Rect(360, 8, 193, 217)  # where either photograph may show

# The program measures the cursor's offset from the window every 100 ms; a drag keeps the
# point under the cursor only if the cursor rested long enough for one such measurement
# (a few periods, so that a busy machine still gets one in).
REST_BEFORE_DRAG_S = 0.5

xs = XSession(background=DESKTOP)  # one session for all tests of this file
setUpModule, tearDownModule = xs.start, xs.close


class Program(Charge):
    def __init__(self):
        super().__init__(xs, accessible=False)

    def wait_at(self, origin, what="the window"):
        poll(lambda: self.win.geometry()[:2] == tuple(origin), what=f"{what} at {origin}")


class DraggingTest(unittest.TestCase):
    """One program, dragged about; every test leaves it where it found it."""

    @classmethod
    def setUpClass(cls):
        cls.program = p = Program()
        # Points of the panel with nothing drawn on or around them, to see where it shows.
        shot = p.win.screenshot()
        origin = p.win.geometry()

        def bare(x, y):
            return all(shot.pixel(origin.x + x + dx, origin.y + y + dy) == PANEL_FILL
                       for dx in (-1, 0, 1) for dy in (-1, 0, 1))
        cls.bare_points = [(x, y) for x in range(PANEL.x, PANEL.x + PANEL.width, 10)
                           for y in range(PANEL.y, PANEL.y + PANEL.height, 10) if bare(x, y)]

    @classmethod
    def tearDownClass(cls):
        cls.program.stop()

    def left_drag(self, grab, travel, steps, follow=True):
        """Rests on the window point `grab`, presses the left button, moves by `travel` in
        `steps` moves and releases. With `follow`, checks after each move that the window
        has moved with the cursor. Returns where the window started."""
        p = self.program
        origin = p.win.geometry()[:2]
        start = p.at(grab)
        xs.move(*start)
        time.sleep(REST_BEFORE_DRAG_S)
        xs.press(*start)
        for i in range(1, steps + 1):
            dx, dy = travel[0] * i // steps, travel[1] * i // steps
            xs.move(*shifted(start, dx, dy))
            if follow:
                p.wait_at(shifted(origin, dx, dy), f"the window after move {i}")
        xs.release(*shifted(start, *travel))
        return origin

    def test_left_drag_on_the_bare_panel_moves_the_window_by_the_cursors_travel(self):
        p = self.program
        # (what, panel point grabbed, travel, moves)
        cases = [("in small steps", BARE_PANEL_POINT, (150, -120), 5),
                 ("in one jump far out of the window", BARE_PANEL_POINT, (720, 40), 1),
                 ("past the screen's top left corner", FAR_PANEL_POINT, (-400, -350), 4)]
        for what, grab, travel, steps in cases:
            with self.subTest(what):
                origin = self.left_drag(grab, travel, steps)
                moved = shifted(origin, *travel)
                p.wait_at(moved)
                # The screen shows the panel at its new place, and the desktop at its old
                # place where the new one does not cover it.
                self.assertGreater(len(self.bare_points), 100)
                expected = {}
                for x, y in self.bare_points:
                    new = shifted(moved, x, y)
                    if 0 <= new[0] < xs.size[0] and 0 <= new[1] < xs.size[1]:
                        expected[new] = PANEL_FILL
                    old = shifted(origin, x, y)
                    if not (PANEL.x <= old[0] - moved[0] < PANEL.x + PANEL.width
                            and PANEL.y <= old[1] - moved[1] < PANEL.y + PANEL.height):
                        expected[old] = DESKTOP
                xs.wait_screen(lambda s: all(s.pixel(*pt) == c for pt, c in expected.items()),
                               what="the panel shown at its new place only")
                self.left_drag(grab, (-travel[0], -travel[1]), steps)
                p.wait_at(origin, "the window dragged back")

    def timed_drag(self, grab, path, delay_s):
        """Rests on the window point `grab`, presses the left button, moves through `path`
        (offsets from the press) with `delay_s` between moves, and releases: all in one
        xdotool run, so the moves come as fast as asked. Returns where the window started."""
        p = self.program
        origin = p.win.geometry()[:2]
        start = p.at(grab)
        xs.move(*start)
        time.sleep(REST_BEFORE_DRAG_S)
        args = ["mousedown", 1]
        for dx, dy in path:
            args += ["mousemove", *shifted(start, dx, dy), "sleep", delay_s]
        xs.xdotool(*args, "mouseup", 1)
        return origin

    def test_a_move_from_outside_to_a_place_a_drag_passed_through_holds_for_the_next_drag(self):
        p = self.program
        # (what moves the window from outside, as a user's desktop does)
        movers = [("a pager's _NET_MOVERESIZE_WINDOW", p.win.move_by_window_manager),
                  ("xdotool windowmove",
                   lambda x, y: xs.xdotool("windowmove", p.win.id, x, y))]
        for what, move_from_outside in movers:
            with self.subTest(what):
                # 250 px to the right in 25 steps of 10 px, 30 ms apart.
                origin = self.timed_drag(BARE_PANEL_POINT, [(10 * i, 0) for i in range(1, 26)],
                                         0.03)
                p.wait_at(shifted(origin, 250, 0), "the window after the drag")
                passed = shifted(origin, 50, 0)  # 200 px back: the drag went through it
                move_from_outside(*passed)
                p.wait_at(passed, "the window moved from outside")
                self.timed_drag(BARE_PANEL_POINT, [(10, 0)], 0.03)
                self.assert_stays_at(shifted(passed, 10, 0), "the window after a 10 px drag")
                move_from_outside(*origin)
                p.wait_at(origin, "the window moved back")

    def test_a_fast_drag_back_and_forth_ends_where_the_cursors_travel_puts_the_window(self):
        p = self.program
        # Three rounds of 60 moves out and 60 back, 0.5 ms apart: far faster than the window
        # manager answers, so the program asks for places it is still being told about.
        path, x, y = [], 0, 0
        for _ in range(3):
            for dx, dy in [(3, 1)] * 60 + [(-2, -1)] * 60:
                x, y = x + dx, y + dy
                path.append((x, y))
        origin = self.timed_drag(BARE_PANEL_POINT, path, 0.0005)
        moved = shifted(origin, x, y)
        self.assert_stays_at(moved, "the window after the fast drag")
        # The program knows where the window is: a short drag moves it from there.
        self.timed_drag(BARE_PANEL_POINT, [(10, 0)], 0.03)
        self.assert_stays_at(shifted(moved, 10, 0), "the window after a 10 px drag")
        self.left_drag(BARE_PANEL_POINT, (-x - 10, -y), 4)
        p.wait_at(origin, "the window dragged back")

    def assert_stays_at(self, place, what):
        """Waits for the window at `place`, and for the screen to show it there (by then the
        program has handled every move the drag made), and checks that it is still there."""
        p = self.program
        p.wait_at(place, what)
        points = [shifted(place, x, y) for x, y in self.bare_points[::7]]
        xs.wait_screen(lambda s: all(s.pixel(*pt) == PANEL_FILL for pt in points
                                     if 0 <= pt[0] < xs.size[0] and 0 <= pt[1] < xs.size[1]),
                       what=f"the panel shown at {place}")
        p.settle(DESKTOP)
        self.assertEqual(p.win.geometry()[:2], tuple(place), what)

    def test_no_drag_without_a_left_press_on_the_bare_panel(self):
        p = self.program
        # (what, window point pressed, button)
        cases = [("right button on the panel", BARE_PANEL_POINT, 3),
                 ("middle button on the panel", BARE_PANEL_POINT, 2),
                 ("left button on a label", (80, 170), 1),
                 ("left button on the capacity field", (200, 103), 1),
                 ("left button on the Calculate control", (140, 228), 1)]
        for what, point, button in cases:
            with self.subTest(what):
                origin = p.win.geometry()[:2]
                start = p.at(point)
                xs.move(*start)
                time.sleep(REST_BEFORE_DRAG_S)
                xs.press(*start, button=button)
                for i in range(1, 5):
                    xs.move(*shifted(start, 30 * i, 20 * i))
                xs.release(*shifted(start, 120, 80), button=button)
                # A real drag afterwards: the program handles it only after all the above,
                # so the window must end moved by this drag alone.
                self.left_drag(BARE_PANEL_POINT, (40, 30), 2, follow=False)
                p.wait_at(shifted(origin, 40, 30))
                self.left_drag(BARE_PANEL_POINT, (-40, -30), 2, follow=False)
                p.wait_at(origin, "the window dragged back")


class MinimiseTest(unittest.TestCase):
    def test_every_press_on_the_green_circle_minimises_again_after_a_restore(self):
        p = Program()
        self.addCleanup(p.stop)
        corner = (MINIMISE_CIRCLE.x, MINIMISE_CIRCLE.y)  # in the square, outside the circle
        for what, point, button in (("left, centre", centre(MINIMISE_CIRCLE), 1),
                                    ("right, corner", corner, 3),
                                    ("middle, centre", centre(MINIMISE_CIRCLE), 2)):
            with self.subTest(what):
                panel_point = p.at(SECOND_PANEL_POINT)
                xs.click(*p.at(point), button=button)
                poll(p.win.is_iconic, what="the window to be minimised")
                xs.wait_screen(lambda s: s.pixel(*panel_point) == DESKTOP,
                               what="the desktop where the panel was")
                self.assertTrue(p.app.running())

                p.win.activate()  # as a taskbar click restores it
                poll(lambda: p.win.wm_state == "normal" and p.win.is_viewable(),
                     what="the window restored")
                xs.wait_screen(lambda s: s.pixel(*panel_point) == PANEL_FILL,
                               what="the panel back")
                self.assertEqual(p.win.geometry()[:2], START)


class CloseTest(unittest.TestCase):
    def test_any_press_on_the_close_square_ends_the_program_with_status_1(self):
        corner = (CLOSE_SQUARE.x, CLOSE_SQUARE.y)  # in the square, outside its rounded figure
        for what, point, button in (("left, centre", centre(CLOSE_SQUARE), 1),
                                    ("right, centre", centre(CLOSE_SQUARE), 3),
                                    ("middle, corner", corner, 2)):
            with self.subTest(what):
                p = Program()
                try:
                    xs.click(*p.at(point), button=button)
                    self.assertEqual(p.app.wait_exit(), 1)
                    self.assertFalse(p.win.exists() and p.win.is_viewable())
                    self.assertEqual(xs.clients(pid=p.app.pid), [])
                finally:
                    p.stop()


def shows_photo(shot, photo):
    return max(abs(a - b) for a, b in zip(shot.rgb, photo)) <= PHOTO_TOLERANCE


class HelpPicturesTest(unittest.TestCase):
    """One program with its pointer moved about; every test leaves both pictures hidden."""

    @classmethod
    def setUpClass(cls):
        cls.program = p = Program()
        xs.move(*p.at(BARE_PANEL_POINT))
        cls.hidden = xs.screenshot(*cls.photo_area(PICTURES_AREA))  # no picture shown

    @classmethod
    def tearDownClass(cls):
        cls.program.stop()

    @classmethod
    def photo_area(cls, rect):
        x, y = cls.program.at(rect[:2])
        return Rect(x, y, rect.width, rect.height)

    def show(self, help_label, photo, rect):
        p = self.program
        xs.move(*p.at(BARE_PANEL_POINT))
        xs.move(*p.at(help_label))
        return xs.wait_screen(lambda s: shows_photo(s, photo), rect=self.photo_area(rect),
                              what=f"the photograph at {rect}")

    def hide_by_moving_over_the_panel(self):
        p = self.program
        xs.move(*p.at(BARE_PANEL_POINT))
        xs.wait_screen(lambda s: s.rgb == self.hidden.rgb, rect=self.photo_area(PICTURES_AREA),
                       what="the window without pictures")

    def test_help_label_shows_its_photograph_until_the_pointer_moves_over_the_panel(self):
        p = self.program
        for help_label, name, rect in (CELLS_HELP, CHARGER_HELP):
            with self.subTest(name):
                photo = decoded_photo(name)
                self.show(help_label, photo, rect)
                xs.move(*shifted(p.at(help_label), 10, 2))  # more moves over the label
                window = p.win.screenshot()
                self.assertIsNone(xs.screenshot().find(KEY_COLOUR))
                self.assertTrue(shows_photo(xs.screenshot(*self.photo_area(rect)), photo))
                # Beside the panel, only the photograph covers the desktop.
                origin = p.win.geometry()
                covered = [(x, y) for y in range(origin.height)
                           for x in range(PANEL.x + PANEL.width, origin.width)
                           if window.pixel(origin.x + x, origin.y + y) != DESKTOP
                           and not (rect.x <= x < rect.x + rect.width
                                    and rect.y <= y < rect.y + rect.height)]
                self.assertEqual(covered, [])
                self.hide_by_moving_over_the_panel()

    def test_presses_on_a_shown_picture_neither_close_minimise_nor_drag(self):
        p = self.program
        cells_label, cells_name, cells_rect = CELLS_HELP
        charger_label, charger_name, charger_rect = CHARGER_HELP
        cells, charger = decoded_photo(cells_name), decoded_photo(charger_name)
        origin = p.win.geometry()
        self.show(cells_label, cells, cells_rect)
        for point, button in ((centre(CLOSE_SQUARE), 1), (centre(CLOSE_SQUARE), 3),
                              (centre(MINIMISE_CIRCLE), 1)):
            xs.click(*p.at(point), button=button)
        # A left press on the picture holds the mouse: the moves over the panel that follow
        # go to the picture, so they neither drag the window nor hide the picture.
        start = p.at((500, 100))
        xs.move(*start)
        time.sleep(REST_BEFORE_DRAG_S)
        xs.press(*start)
        for i in range(1, 5):
            xs.move(*shifted(start, -110 * i, 35 * i))
        xs.release(*shifted(start, -440, 140))

        # The charger's photograph shows below the cells' (only its bottom rows are
        # uncovered) once the program has handled everything above.
        xs.move(*p.at(charger_label))
        rows = cells_rect.y + cells_rect.height - charger_rect.y
        uncovered = Rect(charger_rect.x, cells_rect.y + cells_rect.height, charger_rect.width,
                         charger_rect.height - rows)
        row_bytes = charger_rect.width * 3
        xs.wait_screen(lambda s: shows_photo(s, charger[rows * row_bytes:]),
                       rect=self.photo_area(uncovered), what="the charger photograph's bottom")
        self.assertTrue(shows_photo(xs.screenshot(*self.photo_area(cells_rect)), cells),
                        "the cells' photograph was hidden")
        self.assertTrue(p.app.running())
        self.assertEqual(p.win.wm_state, "normal")
        self.assertEqual(p.win.geometry(), origin)
        self.hide_by_moving_over_the_panel()


if __name__ == "__main__":
    unittest.main(verbosity=2)
