"""The program on Qt's Wayland plugin alone (WAYLAND_DISPLAY only, no Xwayland), in weston on
its x11 backend, whose output fills a private Xvfb: real pointer and keyboard input, real
pixels.

The window shows only what it draws: no pixel of the key colour anywhere on the output, and
what lies below the window (the desktop, or a window of the test's own) at every point of
the window outside the panel and a shown picture, the panel's rounded-off corners included.
Presses at such points reach the window below (with the middle button, which does not make
weston raise the window pressed over the program; once at the end with the left and the
right one), and a press on the panel does not. Both hold in every state the window goes
through: at start, with a help picture shown and hidden again, after the switch to English,
and after it is minimised and restored (through weston's window switcher, Super+Tab: weston
has no taskbar).

Skipped, saying why, only where weston cannot start. Screenshots of each state are left in
the test's working folder (wayland-see-through-{desktop,window}-*.png)."""

import os
import unittest

from charge_window import (step, BARE_PANEL_POINT, CHECK_BOXES, HELP_LABEL, KEY_COLOUR,
                           MINIMISE_CIRCLE, PANEL, PANEL_FILL, WINDOW, centre, shifted)
from test_wayland import DESKTOP, PANEL_POINTS, start_or_skip, wait_window
from wayland_session import WestonSession
from xsession import Rect, charge_exe, poll

# The window of the test's own below the program, filling the output: a colour the
# program draws nowhere.
BELOW = (70, 40, 140)
PRESS_LOGGER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "press_logger.py")
# The picture that hovering over HELP_LABEL shows, beside the panel and over its corner.
PICTURE = Rect(360, 8, 193, 193)
# The panel's rectangle is drawn but for its corners, rounded off by a 66 x 66 ellipse:
# these points of each corner lie outside the outline.
CORNER_POINTS = [shifted(corner, sx * d, sy * d)
                 for corner, sx, sy in (((PANEL.x, PANEL.y), 1, 1),
                                        ((PANEL.x + PANEL.width - 1, PANEL.y), -1, 1),
                                        ((PANEL.x, PANEL.y + PANEL.height - 1), 1, -1),
                                        ((PANEL.x + PANEL.width - 1,
                                          PANEL.y + PANEL.height - 1), -1, -1))
                 for d in range(6)]
# See-through points pressed, one for each state, in window coordinates: beside the panel,
# below it, in its corners.
PRESS_POINTS = {"start": (600, 300), "picture shown": (650, 250), "picture hidden": (500, 100),
                "English": (18, 18), "restored": (430, 278)}
TITLE_LINE = Rect(72, 24, 278, 16)  # Label5, whose caption the switch of language changes
# A point of the window's own, pressed once: the window below must not see it.
CAPTION_POINT = (70, 170)  # on "Время зарядки:", whose label has no handler
# At most this many windows to pass in weston's switcher before the program's comes up.
MAX_SWITCHES = 4


def inside(rect, point):
    return rect.x <= point[0] < rect.x + rect.width and rect.y <= point[1] < rect.y + rect.height


def program_shown(shot, origin, drawn):
    """Whether the screenshot shows the program's window at `origin` whole (not dimmed by
    weston's switcher, not under another window): its panel's fill at the points of the
    bare panel that no picture in `drawn` covers."""
    return all(shot.pixel(*shifted(origin, *p)) == PANEL_FILL for p in PANEL_POINTS
               if not any(inside(r, p) for r in drawn[1:]))


def see_through_fault(ws, shot, origin, drawn, below):
    """What is wrong with the screenshot of the whole output, the window being at `origin`
    and drawing only the rectangles `drawn` (window coordinates), or None: a key-coloured
    pixel anywhere, or a pixel of the window outside `drawn` that does not show `below`.
    The parked pointer's square is left out."""
    key = shot.find(KEY_COLOUR)
    if key is not None:
        return f"the key colour shows at {key}"
    parked = Rect(*ws.parked_area())
    rects = list(drawn) + [Rect(parked.x - origin[0], parked.y - origin[1], parked.width,
                                parked.height)]
    colour = bytes(below)
    row = shot.rect.width * 3
    for y in range(WINDOW.height):
        covered = sorted((r.x, r.x + r.width) for r in rects if r.y <= y < r.y + r.height)
        x = 0
        for left, right in covered + [(WINDOW.width, WINDOW.width)]:
            if left > x:
                start = (origin[1] + y) * row + (origin[0] + x) * 3
                seen = shot.rgb[start:start + (left - x) * 3]
                if seen != colour * (left - x):
                    at = next(i for i in range(0, len(seen), 3) if seen[i:i + 3] != colour)
                    point = (x + at // 3, y)
                    return (f"the window's see-through point {point} shows "
                            f"{tuple(seen[at:at + 3])}, not {below}")
            x = max(x, right)
    return None


class SeeThroughOnWaylandTest(unittest.TestCase):
    """weston inside a private Xvfb, without Xwayland; one program at a time."""

    @classmethod
    def setUpClass(cls):
        cls.ws = start_or_skip(WestonSession("x11", background=DESKTOP))
        cls.xs = cls.ws.outer

    @classmethod
    def tearDownClass(cls):
        cls.ws.close()

    def setUp(self):
        self.addCleanup(self.wait_desktop_bare)  # the last cleanup: every program ended

    def wait_desktop_bare(self):
        self.ws.park_pointer()
        self.ws.wait_screen(self.ws.desktop_bare, what="the test's windows to go")

    def launch(self, argv):
        app = self.ws.launch([str(a) for a in argv])
        self.addCleanup(app.stop)
        return app

    def bring_to_front(self, origin, drawn):
        """Holds Super and presses Tab, weston's window switcher, until the program's window
        is the one shown whole, at `origin`; then lets go, which raises it."""
        ws, xs = self.ws, self.xs
        xs.xdotool("keydown", "super")
        try:
            before = ws.screenshot()
            for _ in range(MAX_SWITCHES):
                xs.key("Tab")
                last = [None]  # the screenshot before this one

                # The switcher dims every window but the one it has come to: once the
                # screen has changed and holds still, it shows this press's choice.
                def settled():
                    shot = ws.screenshot()
                    still = last[0] is not None and shot.rgb == last[0].rgb
                    last[0] = shot
                    return still and shot.rgb != before.rgb
                poll(settled, what="weston's switcher to move on")
                before = last[0]
                if program_shown(before, origin, drawn):
                    return
        finally:
            xs.xdotool("keyup", "super")
        self.fail(f"weston's switcher never came to the program's window at {origin}")

    def walk_states(self, below, check):
        """Starts the program over `below` (the desktop or the test's window) and takes it
        through its states; calls check(state, origin, drawn) in each, with the pointer on
        the program's window or parked, `drawn` the rectangles the window draws."""
        ws, xs = self.ws, self.xs
        ws.park_pointer()
        app = self.launch([charge_exe()])
        with step("start"):
            origin = wait_window(ws, app)
            check("start", origin, [PANEL])

        def at(point):
            return shifted(origin, *point)
        with step("a help picture shown"):
            xs.move(*at(HELP_LABEL))
            ws.wait_screen(lambda s: s.pixel(*at(centre(PICTURE))) != below,
                           what="the picture shown")
            ws.park_pointer()  # straight off the window: the picture stays
            check("picture shown", origin, [PANEL, PICTURE])
        with step("the picture hidden again"):
            xs.move(*at(BARE_PANEL_POINT))
            ws.wait_screen(lambda s: s.pixel(*at(centre(PICTURE))) == below,
                           what="the picture hidden")
            ws.park_pointer()
            check("picture hidden", origin, [PANEL])
        with step("the switch to English"):
            russian = ws.screenshot(*at(TITLE_LINE[:2]), *TITLE_LINE[2:])
            xs.click(*at(shifted(CHECK_BOXES["ENG"], 8, 8)))
            ws.park_pointer()
            ws.wait_screen(lambda s: s.rgb != russian.rgb, rect=russian.rect,
                           what="the captions to change")
            check("English", origin, [PANEL])
        with step("minimised and restored"):
            xs.click(*at(centre(MINIMISE_CIRCLE)))
            ws.park_pointer()
            ws.wait_screen(lambda s: s.pixel(*at(BARE_PANEL_POINT)) == below,
                           what="the window gone")
            self.bring_to_front(origin, [PANEL])
            check("restored", origin, [PANEL])
        return app

    def wait_see_through(self, state, origin, drawn, below):
        ws = self.ws
        faults = []

        def right(shot):
            faults.append(see_through_fault(ws, shot, origin, drawn, below))
            return program_shown(shot, origin, drawn) and faults[-1] is None
        try:
            shot = ws.wait_screen(right, what=f"the window over {below}, seen through")
        except TimeoutError:
            self.fail(f"{state}: {faults[-1] or 'the window is not shown whole'}")
        over = "desktop" if below == DESKTOP else "window"
        shot.save_png(f"wayland-see-through-{over}-{state.replace(' ', '-')}.png")
        return shot

    def test_with_only_wayland_display_the_desktop_shows_wherever_the_key_colour_is(self):
        def check(state, origin, drawn):
            shot = self.wait_see_through(state, origin, drawn, DESKTOP)
            for point in CORNER_POINTS:
                if not any(inside(r, point) for r in drawn[1:]):
                    self.assertEqual(shot.pixel(*shifted(origin, *point)), DESKTOP,
                                     f"{state}: the panel's corner at {point}")
        self.walk_states(DESKTOP, check)

    def test_with_only_wayland_display_presses_where_the_key_colour_is_reach_the_window_below(
            self):
        ws, xs = self.ws, self.xs
        ws.park_pointer()
        logger = self.launch(["/usr/bin/python3", PRESS_LOGGER, *BELOW])
        width, height = ws.size
        grid = [(x, y) for x in range(0, width - 60, 40) for y in range(0, height - 60, 40)]
        ws.wait_screen(lambda s: all(s.pixel(*p) == BELOW for p in grid),
                       what="the test's window over the whole output")

        def presses():
            return [tuple(int(v) for v in line.split()[1:])
                    for line in logger.output().splitlines() if line.startswith("press ")]
        pressed = []

        def press(point, button):
            xs.click(*point, button=button)
            pressed.append((*point, button))
            poll(lambda: len(presses()) >= len(pressed),
                 what=f"the window below to see the press at {point}")
            self.assertEqual(presses(), pressed)

        def check(state, origin, drawn):
            self.wait_see_through(state, origin, drawn, BELOW)
            if not pressed:
                # The program's own press first: the window below must never see it.
                xs.click(*shifted(origin, *CAPTION_POINT))
            # The middle button: weston raises a window pressed with the left or the right
            # one, and the window below would then cover the program.
            press(shifted(origin, *PRESS_POINTS[state]), 2)
        app = self.walk_states(BELOW, check)
        origin = wait_window(self.ws, app)
        with step("a left press, and a right one"):
            press(shifted(origin, *PRESS_POINTS["start"]), 1)
            press(shifted(origin, *PRESS_POINTS["English"]), 3)
        self.assertTrue(app.running())

if __name__ == "__main__":
    unittest.main(verbosity=2)
