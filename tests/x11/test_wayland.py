"""The program in Wayland sessions: Debian's weston with Xwayland (wayland_session.py).

On weston's x11 backend, whose output fills a private Xvfb that takes real pointer and
keyboard input and shows real pixels:
- with DISPLAY naming Xwayland beside WAYLAND_DISPLAY, as in a desktop's Wayland session,
  the program runs on Qt's Wayland plugin, and on either of the plugin's names (wayland,
  wayland-egl) a left press on the bare panel hands the move to weston;
- with QT_QPA_PLATFORM=xcb as well, it runs through Xwayland: its window appears at its
  place, and 1100 and 250 typed in give 6 hours 9 minutes;
- with WAYLAND_DISPLAY only, it runs on Qt's wayland plugin: a left press on the bare panel
  hands the move to weston, which moves the window with the pointer, and the program takes
  that press as over once weston has it (a help picture shows on hovering its label);
  other presses move nothing; the close control at the window's new place ends the program
  with status 1.
On weston's headless backend, which has no seat at all: with WAYLAND_DISPLAY only the
program starts and paints.

Each class is skipped, saying why, only where weston cannot start. Screenshots of each
path are left in the test's working folder (wayland-*.png)."""

import os
import re
import signal
import unittest

from charge_window import (step, BARE_PANEL_POINT, BESIDE_PANEL, CALCULATE_RIM, CAPACITY_FIELD,
                           CLOSE_SQUARE, CURRENT_FIELD, HELP_LABEL, HOURS, MINUTES, PANEL,
                           PANEL_FILL, WINDOW, centre, shifted, type_and_calculate)
from wayland_session import SOCKET, WestonSession, WestonUnavailable
from xsession import ACCESSIBILITY_ENV, Rect, charge_exe, poll

DESKTOP = (40, 110, 60)  # weston's desktop: a colour the program draws nowhere
CLOSE_RED = (255, 0, 0)
# The close square's red inside its one-pixel outline; the program draws that red nowhere
# else, so it tells where the window is wherever the compositor put it.
CLOSE_FILL = Rect(CLOSE_SQUARE.x + 1, CLOSE_SQUARE.y + 1, CLOSE_SQUARE.width - 2,
                  CLOSE_SQUARE.height - 2)
# Points of the bare panel: nothing is drawn on or around them.
PANEL_POINTS = (BARE_PANEL_POINT, (380, 240), (400, 150), (40, 60), (330, 90))
RESULTS_AREA = Rect(196, 158, 130, 32)  # both results with their units
# The error box's face (Qt's default window colour): the program's own window has none.
BOX_FACE = (239, 239, 239)
# A client's requests as libwayland logs them with WAYLAND_DEBUG.
MOVE_REQUEST = re.compile(r"-> xdg_toplevel@\d+\.move\(")


def start_or_skip(session):
    try:
        return session.start()
    except WestonUnavailable as error:
        raise unittest.SkipTest(f"weston cannot start here: {error}") from None


def red_box(shot):
    """The bounding box (a Rect) of the pixels of exactly CLOSE_RED, or None."""
    width, row, pattern = shot.rect.width, shot.rect.width * 3, bytes(CLOSE_RED)
    left = top = right = bottom = None
    for y in range(shot.rect.height):
        start = shot.rgb.find(pattern, y * row, (y + 1) * row)
        while start >= 0 and start % 3:
            start = shot.rgb.find(pattern, start + 1, (y + 1) * row)
        if start < 0:
            continue
        end = shot.rgb.rfind(pattern, start, (y + 1) * row)
        while end % 3:
            end = shot.rgb.rfind(pattern, start, end + 2)
        top = y if top is None else top
        bottom = y
        left = start // 3 % width if left is None else min(left, start // 3 % width)
        right = end // 3 % width if right is None else max(right, end // 3 % width)
    if top is None:
        return None
    return Rect(shot.rect.x + left, shot.rect.y + top, right - left + 1, bottom - top + 1)


def window_origin(shot, points=PANEL_POINTS):
    """Where the window's top left corner is on the screenshot, found by its close square;
    None while the square is not shown whole, or the panel not painted at `points`."""
    box = red_box(shot)
    if box is None or box[2:] != CLOSE_FILL[2:]:
        return None
    origin = (box.x - CLOSE_FILL.x, box.y - CLOSE_FILL.y)
    try:
        if all(shot.pixel(*shifted(origin, *p)) == PANEL_FILL for p in points):
            return origin
    except IndexError:  # partly off the screen
        pass
    return None


def wait_window(ws, app, what="the window painted"):
    """The origin of the program's window once it shows, painted; fails at once if the
    program ends."""
    def shown():
        if not app.running():
            raise AssertionError(f"the program exited with status {app.proc.returncode}; "
                                 f"its output:\n{app.output()[-3000:]}")
        return window_origin(ws.screenshot())
    return poll(shown, what=what)


def scaled_origin(shot, scale):
    """Where the top left corner of the window, drawn `scale` times its size, is on the
    screenshot, found by its close square; None while the square is not shown whole."""
    box = red_box(shot)
    if box is None or any(abs(seen - wanted * scale) > 1
                          for seen, wanted in zip(box[2:], CLOSE_FILL[2:])):
        return None
    return box.x - round(CLOSE_FILL.x * scale), box.y - round(CLOSE_FILL.y * scale)


def check_presses_reach_the_controls(screen, xs, app, scale):
    """Presses reach the controls of the window drawn `scale` times its size (on `screen`,
    pressed through `xs`): with both fields empty, Calculate shows ERROR, and the close
    square ends the program with status 1."""
    origin = poll(lambda: scaled_origin(screen.screenshot(), scale),
                  what=f"the window drawn {scale} times its size")

    def at(point):
        return origin[0] + round(point[0] * scale), origin[1] + round(point[1] * scale)
    results = Rect(*at(RESULTS_AREA[:2]), round(RESULTS_AREA.width * scale),
                   round(RESULTS_AREA.height * scale))
    before = screen.screenshot(*results)
    xs.click(*at(CALCULATE_RIM))
    screen.wait_screen(lambda s: s.rgb != before.rgb, rect=results,
                       what=f"ERROR shown at scale {scale} after a press on Calculate")
    xs.click(*at(centre(CLOSE_SQUARE)))
    if app.wait_exit() != 1:
        raise AssertionError(f"at scale {scale} the close square ended the program with status "
                             f"{app.proc.returncode}")


def control(tree, point):
    """The control whose top left corner is at the window point `point`, from an
    accessibility tree; measured from the window, wherever the window is."""
    window = [a for a in tree if a.depth == 1]
    if len(window) != 1 or window[0].rect is None:
        return None
    at = shifted(window[0].rect[:2], *point)
    found = [a for a in tree if a.depth == 2 and a.rect is not None and a.rect[:2] == at]
    return found[0] if len(found) == 1 else None


def panel_points(shot, origin):
    """The screen points of the panel, every fifth, that show the panel's fill with nothing
    drawn next to them, on a screenshot of the window at `origin`."""
    found = []
    for y in range(PANEL.y, PANEL.y + PANEL.height, 5):
        for x in range(PANEL.x, PANEL.x + PANEL.width, 5):
            point = shifted(origin, x, y)
            if all(shot.pixel(*shifted(point, dx, dy)) == PANEL_FILL
                   for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                found.append(point)
    return found


class X11BackendTest(unittest.TestCase):
    """weston inside a private Xvfb, with Xwayland; one program at a time."""

    @classmethod
    def setUpClass(cls):
        cls.ws = start_or_skip(WestonSession("x11", xwayland=True, background=DESKTOP))
        cls.xs = cls.ws.outer

    @classmethod
    def tearDownClass(cls):
        cls.ws.close()

    def launch(self, **options):
        ws = self.ws
        ws.park_pointer()
        # weston draws its pointer at the parked place once it has handled the move; a
        # busy machine may take a while.
        ws.wait_screen(ws.desktop_bare, what="nothing left on the desktop, the pointer parked")
        app = ws.launch([charge_exe()], **options)
        self.addCleanup(self.end, app)
        return app

    def end(self, app):
        app.stop()
        self.ws.park_pointer()
        self.ws.wait_screen(self.ws.desktop_bare, what="the program's window to go")

    def test_in_a_wayland_session_it_runs_on_the_wayland_plugin_and_weston_moves_it(self):
        ws, xs = self.ws, self.xs
        # (QT_QPA_PLATFORM, or None for none set, as a desktop starts the program)
        for platform in (None, "wayland-egl"):
            with step(f"QT_QPA_PLATFORM={platform}"):
                app = self.launch(xwayland=True, env={"QT_QPA_PLATFORM": platform,
                                                      "WAYLAND_DEBUG": "client"})
                origin = wait_window(ws, app)
                self.assertEqual(ws.xwayland_windows(app.pid), [])
                start = shifted(origin, *BARE_PANEL_POINT)
                xs.press(*start)
                xs.move(*shifted(start, 20, 20))
                xs.move(*shifted(start, 40, 40))
                xs.release(*shifted(start, 40, 40))
                poll(lambda: MOVE_REQUEST.search(app.output()),
                     what="the move handed to weston")
                self.end(app)

    def test_at_every_qt_scale_factor_presses_reach_the_controls(self):
        for scale in (1, 1.5, 2):
            with step(f"QT_SCALE_FACTOR={scale}"):
                app = self.launch(env={"QT_SCALE_FACTOR": scale})
                check_presses_reach_the_controls(self.ws, self.xs, app, scale)
                self.end(app)

    def test_with_qt_qpa_platform_xcb_it_runs_through_xwayland_at_its_place_and_calculates(self):
        ws, xs = self.ws, self.xs
        app = self.launch(xwayland=True, env={**ACCESSIBILITY_ENV, "QT_QPA_PLATFORM": "xcb"})
        with step("its window is an X window of Xwayland"):
            poll(lambda: ws.xwayland_windows(app.pid), what="the program's window on Xwayland")
            self.assertEqual(len(ws.xwayland_windows(app.pid)), 1)
        with step("it shows at its place"):
            self.assertEqual(wait_window(ws, app), WINDOW[:2])
            start_up = ws.screenshot(*shifted(WINDOW[:2], *RESULTS_AREA[:2]), *RESULTS_AREA[2:])

        def at(point):
            return shifted(WINDOW[:2], *point)
        with step("1100 and 250 typed in, Calculate clicked"):
            type_and_calculate(xs, at, "1100", "250")

            def results():
                tree = app.accessible_tree()
                shown = [control(tree, p) for p in (CAPACITY_FIELD, CURRENT_FIELD, HOURS, MINUTES)]
                if None in shown:
                    return None
                return (shown[0].text, shown[1].text, shown[2].name, shown[3].name)
            poll(lambda: results() == ("1100", "250", "6", "9"), what="the results 6 and 9")
            ws.park_pointer()
            ws.wait_screen(lambda s: s.rgb != start_up.rgb, rect=start_up.rect,
                           what="the results drawn on the screen")
            shot = ws.wait_screen(lambda s: window_origin(s) == WINDOW[:2],
                                  what="the window still at its place")
            shot.save_png("wayland-xwayland.png")

    def test_with_only_wayland_display_a_left_press_on_the_panel_hands_the_move_to_weston(self):
        ws, xs = self.ws, self.xs
        app = self.launch(env={"WAYLAND_DEBUG": "client"})  # its requests in its output
        origin = wait_window(ws, app)

        def moves_asked(since):
            return len(MOVE_REQUEST.findall(app.output()[since:]))

        def settle(origin):
            # The program takes pointer events in order, so once it shows the help picture
            # for the pointer resting on its label, it has handled every press before.
            beside = shifted(origin, *BESIDE_PANEL)
            bare = xs.screenshot().pixel(*beside)
            xs.move(*shifted(origin, *HELP_LABEL))
            ws.wait_screen(lambda s: s.pixel(*beside) != bare, what="the help picture")
            xs.move(*shifted(origin, *BARE_PANEL_POINT))
            ws.wait_screen(lambda s: s.pixel(*beside) == bare, what="the help picture to go")

        travel = (150, 120)
        # (what, window point pressed, button)
        cases = [("right button on the panel", BARE_PANEL_POINT, 3),
                 ("left button on the Calculate control", CALCULATE_RIM, 1),
                 ("left button in the capacity field", (200, 103), 1)]
        for what, point, button in cases:
            with step(what):
                since = len(app.output())
                start = shifted(origin, *point)
                xs.press(*start, button=button)
                for i in range(1, 6):
                    xs.move(*shifted(start, travel[0] * i // 5, travel[1] * i // 5))
                xs.release(*shifted(start, *travel), button=button)
                try:
                    settle(origin)
                finally:
                    self.assertEqual(moves_asked(since), 0, "it handed the move to weston")
                ws.park_pointer()
                ws.wait_screen(lambda s: window_origin(s) == origin,
                               what=f"the window still at {origin}")

        with step("left button on the bare panel"):
            before = ws.screenshot()
            width, height = ws.size
            # Far from where weston put it, clear of the parked pointer.
            places = [(20, 20), (width - WINDOW.width - 60, 20), (20, height - WINDOW.height - 60),
                      (width - WINDOW.width - 60, height - WINDOW.height - 60)]
            target = max(places, key=lambda p: abs(p[0] - origin[0]) + abs(p[1] - origin[1]))
            since = len(app.output())
            start = shifted(origin, *BARE_PANEL_POINT)
            xs.press(*start)
            for i in range(1, 11):
                xs.move(*shifted(start, (target[0] - origin[0]) * i // 10,
                                 (target[1] - origin[1]) * i // 10))
            end = shifted(start, target[0] - origin[0], target[1] - origin[1])
            try:
                # weston moves the window with the pointer while the button is held (the
                # pointer hides one point of the panel).
                held = [p for p in PANEL_POINTS if p != BARE_PANEL_POINT]
                poll(lambda: window_origin(ws.screenshot(), held) == target,
                     what=f"the window at {target} with the button held")
            finally:
                xs.release(*end)
            self.assertEqual(moves_asked(since), 1)

        with step("the press over for the program: resting on a help label shows its picture"):
            settle(target)

        with step("the window shown at its new place only"):
            ws.park_pointer()
            shot = ws.wait_screen(lambda s: window_origin(s) == target,
                                  what=f"the window still at {target}")
            moved = Rect(*target, WINDOW.width, WINDOW.height)
            uncovered = [p for p in panel_points(before, origin)
                         if not (moved.x <= p[0] < moved.x + moved.width
                                 and moved.y <= p[1] < moved.y + moved.height)]
            self.assertGreater(len(uncovered), 1000)
            self.assertEqual({shot.pixel(*p) for p in uncovered}, {DESKTOP})
            self.assertEqual({shot.pixel(*shifted(target, *shifted(p, -origin[0], -origin[1])))
                              for p in panel_points(before, origin)}, {PANEL_FILL})
            shot.save_png("wayland-native.png")

        with step("the close control at the new place"):
            xs.click(*shifted(target, *centre(CLOSE_SQUARE)))
            self.assertEqual(app.wait_exit(), 1)


class CompositorGoneTest(unittest.TestCase):
    """weston inside a private Xvfb, ended under the program: each case in a session of its
    own."""

    def test_it_ends_with_status_0_and_one_line_of_its_own_at_any_moment(self):
        # (what the program is doing, how weston ends: killed, or closed as a user closes it)
        cases = [("idle", signal.SIGKILL),
                 ("idle", signal.SIGTERM),
                 ("the error box up", signal.SIGTERM),
                 ("a drag on the panel, the button held", signal.SIGKILL)]
        for doing, how in cases:
            with self.subTest(doing=doing, weston=signal.Signals(how).name):
                ws = start_or_skip(WestonSession("x11", background=DESKTOP))
                try:
                    self.end_weston_under_the_program(ws, doing, how)
                finally:
                    ws.close()

    def end_weston_under_the_program(self, ws, doing, how):
        xs = ws.outer
        app = ws.launch([charge_exe()])
        origin = wait_window(ws, app)

        def at(point):
            return shifted(origin, *point)
        if doing == "the error box up":
            type_and_calculate(xs, at, "abc", "250")
            ws.wait_screen(lambda s: s.find(BOX_FACE) is not None, what="the error box")
        elif doing.startswith("a drag"):
            start = at(BARE_PANEL_POINT)
            xs.press(*start)
            for i in range(1, 6):
                xs.move(*shifted(start, 10 * i, 8 * i))
            held = [p for p in PANEL_POINTS if p != BARE_PANEL_POINT]
            poll(lambda: window_origin(ws.screenshot(), held) not in (None, origin),
                 what="the window following the pointer")
        ws.end_compositor(how)
        self.assertEqual(app.wait_exit(), 0, app.output())
        line = (f"{os.path.basename(charge_exe())}: the display went away: the Wayland "
                f'compositor "{SOCKET}" (WAYLAND_DISPLAY) ended the connection.')
        output = app.output()
        self.assertEqual(output.splitlines()[-1:], [line], output)
        self.assertNotIn("Wayland connection", output.replace(line, ""))


class HeadlessTest(unittest.TestCase):
    """weston with no output device and no seat; its output read with its screenshooter."""

    @classmethod
    def setUpClass(cls):
        cls.ws = start_or_skip(WestonSession("headless", background=DESKTOP))

    @classmethod
    def tearDownClass(cls):
        cls.ws.close()

    def test_with_only_wayland_display_it_starts_and_paints_without_a_seat(self):
        ws = self.ws
        app = ws.launch([charge_exe()])
        self.addCleanup(app.stop)
        origin = wait_window(ws, app)
        shot = ws.screenshot()
        self.assertEqual(shot.pixel(*shifted(origin, *centre(CLOSE_SQUARE))), CLOSE_RED)
        self.assertGreater(len(panel_points(shot, origin)), 1000)
        shot.save_png("wayland-headless.png")


if __name__ == "__main__":
    unittest.main(verbosity=2)
