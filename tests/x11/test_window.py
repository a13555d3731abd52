"""The main window on a real X server with a real window manager, as a user meets it: where
it appears and what it shows over the desktop, which points of it let clicks through, the
icon it gives the taskbar, closing it through the window manager, and the error box."""

import os
import re
import shutil
import tempfile
import unittest

from charge_window import (BARE_PANEL_POINT, BLACK, CALCULATE_RIM, HOURS, KEY_COLOUR, PANEL,
                           PANEL_CORNER_RADIUS, PANEL_FILL, WINDOW, Charge)
from xsession import XSession, accessible_windows, charge_exe, poll

DESKTOP = (30, 90, 140)  # a colour the program draws nowhere
ENG_BOX = (225, 64)
STARTUP_SCREENSHOT = "window-at-start-up.png"  # left in the test's working folder

xs = XSession(background=DESKTOP)  # one session for all tests of this file
setUpModule, tearDownModule = xs.start, xs.close


def on_screen(x, y, origin=WINDOW):
    return origin.x + x, origin.y + y


class StartUpTest(unittest.TestCase):
    """One program, looked at but not touched."""

    @classmethod
    def setUpClass(cls):
        cls.program = Charge(xs)
        cls.app, cls.win = cls.program.app, cls.program.win
        poll(lambda: xs.clients() == [cls.win], what="the program's window alone on the desktop")

    @classmethod
    def tearDownClass(cls):
        cls.program.stop()

    def test_one_frameless_window_at_its_stored_place_titled_after_the_executable(self):
        win = self.win
        self.assertEqual(self.app.windows(), [win])
        self.assertEqual(win.geometry(), WINDOW)
        self.assertEqual(win.frame_geometry(), WINDOW, "the window manager added a frame")
        self.assertEqual(win.title, "charge")
        self.assertEqual(win.wm_state, "normal")
        self.assertNotIn("_NET_WM_STATE_SKIP_TASKBAR", win.net_wm_state)

    def test_taskbar_icon_is_32_pixels_on_a_transparent_background(self):
        icon = self.win.icons().get((32, 32))
        self.assertIsNotNone(icon, f"icon sizes offered: {sorted(self.win.icons())}")
        alphas = [pixel >> 24 for pixel in icon]
        self.assertEqual([alphas[i] for i in (0, 31, 32 * 31, 32 * 32 - 1)], [0, 0, 0, 0])
        self.assertGreater(sum(a == 255 for a in alphas), 32 * 32 // 10)

    def test_only_the_rounded_panel_covers_the_desktop(self):
        shot = xs.screenshot()
        self.assertIsNone(shot.find(KEY_COLOUR), "the key colour is on the screen")

        window = xs.screenshot(WINDOW.x - 20, WINDOW.y - 20, WINDOW.width + 40,
                               WINDOW.height + 40)
        window.save_png(STARTUP_SCREENSHOT)

        def pixel(x, y):
            return shot.pixel(*on_screen(x, y))

        outside_panel = [(x, y) for y in range(WINDOW.height) for x in range(WINDOW.width)
                         if not (PANEL.x <= x < PANEL.x + PANEL.width
                                 and PANEL.y <= y < PANEL.y + PANEL.height)]
        covered = [p for p in outside_panel if pixel(*p) != DESKTOP]
        self.assertEqual(covered, [], "window points outside the panel hide the desktop")

        # Each rounded corner: the desktop beyond the arc, the panel within it.
        right, bottom = PANEL.x + PANEL.width - 1, PANEL.y + PANEL.height - 1
        r = PANEL_CORNER_RADIUS
        for corner, (cx, cy) in {"top left": (PANEL.x + r, PANEL.y + r),
                                 "top right": (right - r, PANEL.y + r),
                                 "bottom left": (PANEL.x + r, bottom - r),
                                 "bottom right": (right - r, bottom - r)}.items():
            with self.subTest(corner=corner):
                xs_ = range(PANEL.x, cx + 1) if cx < WINDOW.width // 2 else range(cx, right + 1)
                ys_ = range(PANEL.y, cy + 1) if cy < WINDOW.height // 2 else range(cy, bottom + 1)
                see_through = inside = 0
                for x in xs_:
                    for y in ys_:
                        distance = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                        if distance > r + 1.5:
                            self.assertEqual(pixel(x, y), DESKTOP, (x, y))
                            see_through += 1
                        elif distance < r - 1.5:
                            self.assertNotEqual(pixel(x, y), DESKTOP, (x, y))
                            inside += 1
                self.assertGreater(see_through, 150)
                self.assertGreater(inside, 700)

        # A one-pixel black outline around the pale fill.
        middle_x, middle_y = PANEL.x + PANEL.width // 2, PANEL.y + PANEL.height // 2
        for edge, inward in (((PANEL.x, middle_y), (1, 0)), ((right, middle_y), (-1, 0)),
                             ((middle_x, PANEL.y), (0, 1)), ((middle_x, bottom), (0, -1))):
            with self.subTest(edge=edge):
                self.assertEqual(pixel(*edge), BLACK)
                self.assertEqual(pixel(edge[0] + inward[0], edge[1] + inward[1]), PANEL_FILL)

        for what, point, colour in (("bare panel", BARE_PANEL_POINT, PANEL_FILL),
                                    ("close square", (404, 44), (255, 0, 0)),
                                    ("minimise circle", (372, 44), (192, 220, 192)),
                                    ("Calculate control", CALCULATE_RIM, (166, 202, 240))):
            with self.subTest(what=what):
                self.assertEqual(pixel(*point), colour)

    def test_every_control_shows_where_stored_in_russian(self):
        # (caption shown or None for a control without one, window-relative left and top,
        # size where it is fixed, states it must have and must not have)
        expected = [
            (None, (16, 16), (417, 265), (), ()),  # the panel
            ("Расчёт времени зарядки Ni-Cd  Ni-Mh", (72, 24), None, (), ()),
            ("Время зарядки:", (58, 162), None, (), ()),
            ("Ёмкость аккумов ma/h", (42, 95), None, (), ()),
            ("Ток зарядки ma/h", (66, 122), None, (), ()),
            ("H", (202, 162), None, (), ()),
            ("M", (262, 162), None, (), ()),
            ("Час.", (233, 168), None, (), ()),
            ("Мин.", (289, 168), None, (), ()),
            ("Расчитать", (168, 216), None, (), ()),
            ("Что это?", (280, 96), None, (), ()),
            ("Что это?", (280, 120), None, (), ()),
            (None, (392, 32), (25, 25), (), ()),  # close square
            (None, (360, 32), (25, 25), (), ()),  # minimise circle
            (None, (128, 200), (193, 57), (), ()),  # Calculate control
            (None, (168, 93), (97, 21), ("editable", "focused"), ()),  # capacity field
            (None, (168, 119), (96, 21), ("editable",), ("focused",)),  # current field
            ("NI-CD", (82, 56), None, (), ("enabled", "checked")),
            ("NI-MH", (138, 56), None, (), ("enabled", "checked")),
            ("ENG", (218, 56), None, ("enabled",), ("checked",)),
            ("RUS", (282, 56), None, ("enabled", "checked"), ()),
        ]
        # The focus reaches the capacity field once the window is active.
        def focus_in_capacity_field():
            tree = self.app.accessible_tree()
            field = self.program.find_control((168, 93), tree)
            return tree if field is not None and "focused" in field.states else None
        tree = poll(focus_in_capacity_field, what="the capacity field to have the focus")
        for name, (x, y), size, has, has_not in expected:
            with self.subTest(control=name or f"at {x},{y}"):
                control = self.program.find_control((x, y), tree)
                self.assertIsNotNone(control)
                if name is not None:
                    self.assertEqual(control.name, name)
                if size is not None:
                    self.assertEqual(control.rect[2:], size)
                self.assertLessEqual(set(has), control.states)
                self.assertFalse(set(has_not) & control.states)
        window = [a for a in tree if a.depth == 1]
        self.assertEqual([(a.name, a.rect) for a in window],
                         [("Расчёт времени зарядки", WINDOW)])


def xev_presses(app):
    """(root x, root y, button) of each button press that xev reported."""
    return [tuple(int(v) for v in m.groups()) for m in re.finditer(
        r"ButtonPress event.*?root:\((-?\d+),(-?\d+)\).*?button (\d+)", app.output(), re.S)]


class SeeThroughTest(unittest.TestCase):
    """Clicks on the window's see-through points reach the window below it."""

    def test_clicks_outside_the_rounded_panel_reach_the_window_below(self):
        # xev reports every press it gets; it lies under the whole of the program's window.
        below = xs.launch(["xev", "-name", "below", "-geometry", "780x440+200+260",
                           "-event", "button"])
        below_win = below.wait_window(title="below")
        program = Charge(xs)
        app, win = program.app, program.win
        self.addCleanup(program.stop)
        self.addCleanup(below.stop)
        self.assertEqual(win.geometry(), WINDOW)

        xs.click(*on_screen(*BARE_PANEL_POINT))  # the program's: xev must not see it
        see_through = {"beside the panel": (600, 300), "top left corner": (18, 18),
                       "bottom right corner": (430, 278), "top right corner": (430, 18)}
        for where, point in see_through.items():
            with self.subTest(where=where):
                # xev comes to the front when clicked: bring the program back over it.
                win.activate()
                xs.wait_screen(lambda s: s.pixel(*on_screen(*BARE_PANEL_POINT)) == PANEL_FILL,
                               what="the program's panel over xev")
                count = len(xev_presses(below))
                xs.click(*on_screen(*point))
                poll(lambda: len(xev_presses(below)) > count, what=f"xev to see the press {where}")
        self.assertEqual(xev_presses(below),
                         [(*on_screen(*p), 1) for p in see_through.values()])
        self.assertTrue(app.running())
        self.assertTrue(below_win.exists())


class ClosingAndTitleTest(unittest.TestCase):
    """A fresh program for each test: each ends it."""

    def test_closing_through_the_window_manager_exits_with_status_0(self):
        program = Charge(xs)
        app, win = program.app, program.win
        win.close()
        self.assertEqual(app.wait_exit(), 0)
        self.assertFalse(win.exists() and win.is_viewable())

    def test_a_copy_is_titled_after_its_file_name_also_in_its_error_box(self):
        folder = tempfile.mkdtemp(prefix="charge-copy-")
        self.addCleanup(shutil.rmtree, folder)
        # (the copy's file name, the title of its window and of its error box): a name
        # that is all extension gives an empty title, which must not be filled in.
        for name, title in (("MyCalc", "Mycalc"), (".hidden", "")):
            with self.subTest(name=name):
                exe = os.path.join(folder, name)
                shutil.copy2(charge_exe(), exe)
                program = Charge(xs, exe=exe)
                app, win = program.app, program.win
                self.addCleanup(app.stop)
                self.assertEqual((win.title, win.wm_name), (title, title))

                xs.type_text("abc")  # into the capacity field, which has the focus
                xs.key("Tab")
                xs.type_text("250")
                xs.click(*on_screen(*CALCULATE_RIM))
                box = xs.wait_client(pid=app.pid, window_type="DIALOG")
                self.assertEqual((box.title, box.wm_name), (title, title))
                box.wait_focused()
                xs.key("Return")
                box.wait_closed()

                win.close()
                self.assertEqual(app.wait_exit(), 0)


def program_window_ids(app):
    """The ids of the program's top-level X windows, managed or not (Qt's hidden group
    leader among them), as X-Resource tells them."""
    ids = set()
    for window in app.session.root.query_tree().children:
        if app.session.owner_pid(window.id) == app.pid:
            ids.add(window.id)
    return ids | {c.id for c in app.windows()}


def taskbar_entries(app):
    """The program's windows that a taskbar lists by the usual rule: every managed window
    unless it asks to be skipped or is a dialog of another managed window."""
    managed = {c.id for c in app.session.clients()}
    return [c for c in app.windows()
            if "_NET_WM_STATE_SKIP_TASKBAR" not in c.net_wm_state
            and not ("_NET_WM_WINDOW_TYPE_DIALOG" in c.window_types
                     and c.transient_for in managed)]


class ErrorBoxTest(unittest.TestCase):
    def test_error_in_a_handler_shows_a_modal_box_and_then_the_window_works(self):
        program = Charge(xs)
        app, win = program.app, program.win
        self.addCleanup(program.stop)
        xs.type_text("1100")
        xs.key("Tab")
        xs.type_text("0")
        xs.click(*on_screen(*CALCULATE_RIM))

        box = xs.wait_client(pid=app.pid, window_type="DIALOG")
        self.assertEqual(box.title, "charge")
        self.assertIn("_NET_WM_STATE_MODAL", box.net_wm_state)
        # The box belongs to the program's one taskbar entry, the main window's.
        self.assertEqual(taskbar_entries(app), [win])
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", box.net_wm_state)
        self.assertIn(box.transient_for, program_window_ids(app))
        # It comes up in the middle of the screen, as a box without an owner does.
        frame, area = box.frame_geometry(), xs.work_area()
        for at, size, area_at, area_size in ((frame.x, frame.width, area.x, area.width),
                                             (frame.y, frame.height, area.y, area.height)):
            self.assertLessEqual(abs((at + size / 2) - (area_at + area_size / 2)), 64, frame)

        def box_contents():
            return [(a.role, a.name) for window, held in accessible_windows(app.accessible_tree())
                    if window.rect == box.geometry() for a in held
                    if a.role in ("label", "push button")]
        self.assertEqual(poll(box_contents, what="the box's text and buttons"),
                         [("label", "Floating point division by zero."), ("push button", "OK")])
        self.assertIsNone(xs.screenshot().find(KEY_COLOUR))

        # While the box is up the window takes no clicks.
        xs.click(*on_screen(*ENG_BOX))
        box.wait_focused()
        xs.key("Return")
        box.wait_closed()
        self.assertTrue(app.running())
        self.assertEqual(app.windows(viewable=True), [win])

        tree = app.accessible_tree()
        self.assertEqual(program.control(HOURS, tree).name, "H", "the failed run changed a result")
        self.assertNotIn("checked", program.control((218, 56), tree).states)
        self.assertEqual(program.control((168, 216), tree).name, "Расчитать")
        self.assertIn("focused", program.control((168, 119), tree).states,
                      "the focus did not come back to the current field")

        before = xs.screenshot(*on_screen(168, 216), 110, 25)
        xs.click(*on_screen(*ENG_BOX))
        program.wait_control((168, 216), lambda c: c.name == "Calculate",
                             "the English captions after a click on ENG")
        xs.wait_screen(lambda s: s.rgb != before.rgb, rect=before.rect,
                       what="the Calculate caption to be drawn anew")


if __name__ == "__main__":
    unittest.main(verbosity=2)
