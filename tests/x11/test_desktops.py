"""The program on one desktop people run, named on the command line (desktop_session.py):
mutter, kwin, sway, weston (Wayland compositors nested in a private Xvfb), openbox, xfwm4,
xfwm4-uncomposited (X window managers). It is started as a user's desktop starts it, so
on the Wayland ones it runs on Qt's Wayland plugin. Everything is judged by what the
screen shows and what real input does:

- over the bare desktop: no key colour anywhere, and the desktop shows at every point of
  the window outside the panel; a drag on the panel moves the window by the drag, at a
  hand's pace and in a burst released at once; the
  error box comes up over its owner and stays on top after a click on the main window,
  where Return closes it; the close square ends the program with status 1;
- over a window of the test's own: that window shows at the see-through points, also
  after it changes colour; a press there reaches it, a press on the panel does not;
- the minimise circle hides the window, where the compositor has minimising (sway has
  none);
- on sway with its output at scale 2, presses reach Calculate and the close square.

    CHARGE_EXE=build/charge PYTHONPATH=tests/x11 /usr/bin/python3 tests/x11/test_desktops.py kwin

Skipped, saying why, only where the desktop is not installed or cannot start here, and
where it lacks what a test asks of it (minimising, a press through a floating window, an
output scale tried here).
Screenshots are left in the working folder (desktop-NAME-*.png)."""

import os
import signal
import sys
import time
import unittest
from collections import Counter

from charge_window import (step, BARE_PANEL_POINT, CLOSE_SQUARE, KEY_COLOUR, MINIMISE_CIRCLE,
                           PANEL, WINDOW, centre, shifted, type_and_calculate)
from desktop_session import DesktopUnavailable, desktop_session
from test_wayland import (MOVE_REQUEST, PANEL_POINTS, check_presses_reach_the_controls,
                          window_origin)
from xsession import Rect, charge_exe, poll, poll_while_working

DESKTOP_NAME = None  # from the command line
PRESS_LOGGER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "press_logger.py")
# The test's window below the program, in one colour and then the other: colours the
# program draws nowhere.
BELOW = ((70, 40, 140), (20, 140, 90))
# How far a pixel of the desktop may stray from the picture taken before the program ran:
# mutter renders its gradient anew, a level off here and there.
DESKTOP_TOLERANCE = 2
# The error box's face (Qt's default window colour): the program's own window has none.
BOX_FACE = (239, 239, 239)
# How far the box is dragged by its title bar, and how far above its face the bar is taken:
# within the program's own bar and a window manager's alike.
BOX_TRAVEL = (60, 40)
TITLE_BAR_ABOVE_FACE = 6
# Points of the panel pressed while the box is up, one of which the box leaves bare.
OWNER_POINTS = (BARE_PANEL_POINT, (40, 60), (400, 240), (330, 90))
# See-through points pressed: beside the panel, below it.
THROUGH_POINTS = ((600, 300), (430, 330))
CAPTION_POINT = (70, 170)  # on "Время зарядки:", whose label has no handler
# What a desktop keeps to itself, so that the test cannot ask it there: sway has no
# minimising; and it takes a floating window (as it makes the program's, of a fixed size)
# by its rectangle, so a press where the window takes no input reaches no window at all.
NO_MINIMISE = {"sway"}
# sway moves the window by what the pointer does once the program's request reaches it,
# so the pointer's first steps may be lost: by how much the window may fall short.
# A few periods of the program's 100 ms drag timer: the rest before a press on X11.
X11_DRAG_REST_SECONDS = 0.4
# How far a compositor's move may end from the pointer's travel: it takes the grab from the
# program's request, between two motions of the pointer, and may coalesce motion.
MOVE_SLACK = {"sway": 20, "mutter": 2, "kwin": 2, "weston": 2}
# How far a drag in a burst may end from the pointer's travel where the compositor moves
# the window: every motion counts, from the press on.
BURST_SLACK = 2
NO_PRESS_THROUGH_FLOATING = {"sway"}
# Desktops that place a dialog where they place any new window, its owner notwithstanding:
# mutter beside its owner, where it covers no other window; weston anywhere.
PLACES_BOX_ANYWHERE = {"mutter", "weston"}


def part(shot, rect):
    """The RGB bytes of `rect` (screen coordinates, within the screenshot) of `shot`."""
    row = shot.rect.width * 3
    left = (rect.x - shot.rect.x) * 3
    return b"".join(shot.rgb[(y - shot.rect.y) * row + left:(y - shot.rect.y) * row + left +
                             rect.width * 3] for y in range(rect.y, rect.y + rect.height))


def inside(rect, point):
    return rect.x <= point[0] < rect.x + rect.width and rect.y <= point[1] < rect.y + rect.height


def near(seen, wanted):
    """Whether two pixels differ by at most DESKTOP_TOLERANCE in each channel."""
    return all(abs(a - b) <= DESKTOP_TOLERANCE for a, b in zip(seen, wanted))


def see_through_fault(shot, origin, below, skip=None):
    """What is wrong with the screenshot of the whole screen, the window being at `origin`:
    a pixel of the key colour anywhere, or a point of the window outside the panel that does
    not show `below` (a colour, or a screenshot of the whole screen with what lies below);
    None when all is right. Points in `skip` (a Rect-like tuple, say a pointer the
    compositor draws) are left out."""
    key = shot.find(KEY_COLOUR)
    if key is not None:
        return f"the key colour shows at {key}"
    row = shot.rect.width * 3
    for y in range(max(0, -origin[1]), min(WINDOW.height, shot.rect.height - origin[1])):
        spans = [(0, WINDOW.width)]
        if PANEL.y <= y < PANEL.y + PANEL.height:
            spans = [(0, PANEL.x), (PANEL.x + PANEL.width, WINDOW.width)]
        for left, right in spans:
            left = max(left, -origin[0])
            right = min(right, shot.rect.width - origin[0])
            if left >= right:
                continue
            start = (origin[1] + y) * row + (origin[0] + left) * 3
            end = start + (right - left) * 3
            want = (bytes(below) * (right - left) if isinstance(below, tuple)
                    else below.rgb[start:end])
            if shot.rgb[start:end] == want:
                continue
            for x in range(left, right):
                point = shifted(origin, x, y)
                i = (x - left) * 3
                seen, wanted = shot.rgb[start + i:start + i + 3], want[i:i + 3]
                if (not near(seen, wanted)
                        and not (skip is not None and inside(Rect(*skip), point))):
                    return (f"the see-through point {(x, y)} shows {tuple(seen)}, "
                            f"not {tuple(wanted)}")
    return None


def box_rect(shot, min_run=100):
    """The error box's face on the screenshot (a Rect), or None: from the first row that
    holds a run of at least `min_run` pixels of BOX_FACE, down as far as the run's first
    column keeps that colour."""
    width, face = shot.rect.width, bytes(BOX_FACE)
    run = face * min_run
    for y in range(shot.rect.height):
        line = shot.rgb[y * width * 3:(y + 1) * width * 3]
        start = line.find(run)
        while start >= 0 and start % 3:
            start = line.find(run, start + 1)
        if start < 0:
            continue
        left = start // 3
        right = left
        while right + 1 < width and line[(right + 1) * 3:(right + 2) * 3] == face:
            right += 1
        bottom = y
        while bottom + 1 < shot.rect.height and shot.pixel(left, bottom + 1) == BOX_FACE:
            bottom += 1
        return Rect(shot.rect.x + left, shot.rect.y + y, right - left + 1, bottom - y + 1)
    return None


class DesktopTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        try:
            cls.ds = desktop_session(DESKTOP_NAME).start()
        except DesktopUnavailable as error:
            raise unittest.SkipTest(f"{DESKTOP_NAME} cannot start here: {error}") from None
        cls.xs = cls.ds.input
        cls.ds.park_pointer()
        last = [None]

        def settled(shot):  # the pointer drawn at its place, if the compositor draws it
            still = last[0] is not None and shot.rgb == last[0].rgb
            last[0] = shot
            return still
        cls.bare = cls.ds.wait_screen(settled, what="the desktop to hold still")

    @classmethod
    def tearDownClass(cls):
        cls.ds.close()

    def setUp(self):
        self.addCleanup(self.wait_bare)  # the last cleanup: every program gone

    def wait_bare(self):
        ds = self.ds
        ds.park_pointer()
        try:
            ds.wait_screen(lambda s: ds.same_but_pointer(s, self.bare, DESKTOP_TOLERANCE),
                           what="the desktop bare again")
        except TimeoutError:
            self.save(ds.screenshot(), "not-bare")
            raise

    def save(self, shot, what):
        shot.save_png(f"desktop-{DESKTOP_NAME}-{what}.png")

    def launch(self, argv, env=None):
        app = self.ds.launch(argv, env)
        self.addCleanup(app.stop)
        return app

    def wait_window(self, app, what="the window shown"):
        """The origin of the program's window once it shows whole, painted."""
        def shown():
            if not app.running():
                raise AssertionError(f"the program exited with status {app.proc.returncode}; "
                                     f"its output:\n{app.output()[-3000:]}")
            return window_origin(self.ds.screenshot())
        return poll(shown, self.ds.timeout, what)

    def wait_see_through(self, origin, below, what):
        ds = self.ds
        faults = []

        def right(shot):
            faults.append(see_through_fault(shot, origin, below, ds.pointer_area()))
            return window_origin(shot) == origin and faults[-1] is None
        try:
            shot = ds.wait_screen(right, what=what)
        except TimeoutError:
            shot = ds.screenshot()
            self.save(shot, "failed")
            self.fail(f"{what}: {faults[-1] or 'the window at ' + str(window_origin(shot))}")
        return shot

    def test_over_the_desktop_see_through_drag_error_box_and_close(self):
        ds, xs = self.ds, self.xs
        # On Wayland its requests in its output: the drag in a burst starts once the program
        # has handed the move to the compositor.
        app = self.launch([charge_exe()], {"WAYLAND_DEBUG": "client"} if ds.wayland else None)
        with step("the desktop through the key colour"):
            origin = self.wait_window(app)
            self.save(self.wait_see_through(origin, self.bare, "the desktop seen through"),
                      "start")

        with step("a drag on the panel"):
            width, height = ds.size
            travel = (150 if origin[0] + WINDOW.width / 2 < width / 2 else -150,
                      100 if origin[1] + WINDOW.height / 2 < height / 2 else -100)
            start = shifted(origin, *BARE_PANEL_POINT)
            end = shifted(start, *travel)
            # The pointer hides one point of the panel.
            held = [p for p in PANEL_POINTS if p != BARE_PANEL_POINT]
            # A hand reaches the panel before pressing: on X11 the drag's offset is the one
            # the drag timer took from the pointer's last motion over the window, and a
            # pointer set down on the panel and pressed at once would give it none.
            xs.move(start[0] - 2, start[1] - 2)
            xs.move(*start)
            time.sleep(X11_DRAG_REST_SECONDS)
            xs.press(*start)
            try:
                pointer, grabbed = start, origin
                # A compositor moves the window from the moment it has taken the program's
                # request, a moment after the press, and motion before that moves nothing
                # (a user's first pixels of a quick drag). So the pointer creeps until the
                # window follows it, and the drag is judged by the pointer's travel from
                # the place where it then holds the window.
                # On X11 the program moves the window itself, from the first motion.
                if DESKTOP_NAME in MOVE_SLACK:
                    step_x, step_y = (1 if travel[0] > 0 else -1), (1 if travel[1] > 0 else -1)

                    def following():
                        nonlocal pointer
                        pointer = shifted(pointer, step_x, step_y)
                        xs.move(*pointer)
                        at = window_origin(ds.screenshot(), held)
                        return at not in (None, origin)
                    poll(following, ds.timeout, "the window following the pointer")

                    def steady():
                        first = window_origin(ds.screenshot(), held)
                        return first if first and first == window_origin(ds.screenshot(), held) \
                            else None
                    grabbed = poll(steady, ds.timeout, "the window at rest under the pointer")
                moved = shifted(grabbed, end[0] - pointer[0], end[1] - pointer[1])
                for i in range(1, 11):
                    xs.move(pointer[0] + (end[0] - pointer[0]) * i // 10,
                            pointer[1] + (end[1] - pointer[1]) * i // 10)
                if DESKTOP_NAME == "sway":
                    # sway moves the window with the pointer while the button is held, and
                    # may take the release before the last move.
                    def arrived():
                        at = window_origin(ds.screenshot(), held)
                        if at is None:
                            return None
                        off = max(abs(at[0] - moved[0]), abs(at[1] - moved[1]))
                        return at if off <= MOVE_SLACK["sway"] else None
                    moved = poll(arrived, ds.timeout, f"the window at {moved}, button held")
            finally:
                xs.release(*end)
            # The pointer rests where the drag ended until the window is there: on X11 the
            # program follows the pointer until it has taken the release.
            slack = MOVE_SLACK.get(DESKTOP_NAME, 0)

            def there():
                at = window_origin(ds.screenshot(), held)
                near = at and max(abs(at[0] - moved[0]), abs(at[1] - moved[1])) <= slack
                return at if near else None
            moved = poll(there, ds.timeout, f"the window at {moved}")
            ds.park_pointer()
            self.wait_see_through(moved, self.bare, f"the window moved to {moved}")
            origin = moved

        with step("a drag in a burst, released at once"):
            # Back the way it came: the pointer leaps from the press to the end in a few
            # motions as fast as the input goes, and lets go at once. The window is held
            # from the press on. KWin and sway hold it from where the pointer is when the
            # program's request reaches them, which the program sends as it takes the
            # press: the leap waits for that (a hand's first motion comes milliseconds after
            # the press; on a busy machine the program may take longer to be scheduled).
            travel = (-travel[0], -travel[1])
            start = shifted(origin, *BARE_PANEL_POINT)
            end = shifted(start, *travel)
            xs.move(start[0] - 2, start[1] - 2)
            xs.move(*start)
            time.sleep(X11_DRAG_REST_SECONDS)
            asked = len(MOVE_REQUEST.findall(app.output()))
            xs.press(*start)
            try:
                if ds.wayland:
                    poll(lambda: len(MOVE_REQUEST.findall(app.output())) > asked, ds.timeout,
                         "the move handed to the compositor")
                for i in range(1, 6):
                    xs.move(start[0] + travel[0] * i // 5, start[1] + travel[1] * i // 5)
            finally:
                xs.release(*end)
            moved = shifted(origin, *travel)
            slack = BURST_SLACK if DESKTOP_NAME in MOVE_SLACK else 0
            try:
                moved = poll(there, ds.timeout, f"the window at {moved} after the burst")
            except TimeoutError:
                self.save(ds.screenshot(), "burst")
                raise
            ds.park_pointer()
            self.wait_see_through(moved, self.bare, f"the window moved back to {moved}")
            origin = moved

        def at(point):
            return shifted(origin, *point)
        with step("the error box over its owner"):
            type_and_calculate(xs, at, "abc", "250")
            ds.park_pointer()
            owner = Rect(*origin, WINDOW.width, WINDOW.height)
            box = box_rect(ds.wait_screen(lambda s: box_rect(s) is not None,
                                          what="the error box"))
            if DESKTOP_NAME not in PLACES_BOX_ANYWHERE:
                self.assertTrue(inside(owner, centre(box)), f"the box at {box}, its owner {owner}")

        with step("the box's title bar shows a title and moves the box"):
            box = self.drag_box_by_title_bar(box)

        with step("a click on the main window leaves the box on top"):
            # A point of the bare panel that the box does not cover.
            point = next(at(p) for p in OWNER_POINTS if not inside(box, at(p)))
            before = ds.screenshot(*box)
            xs.click(*point)
            ds.park_pointer()
            # The compositor may raise the main window for a moment: the box must come back
            # on top, whole, and stay there (sway shows it afresh, where it places a new box).
            last = [None]

            def back_on_top(shot):
                at = box_rect(shot)
                face = at is not None and at[2:] == box[2:] and part(shot, at) == before.rgb
                still = face and last[0] is not None and last[0] == at
                last[0] = at if face else None
                return still
            try:
                ds.wait_screen(back_on_top, what="the box on top again")
            finally:
                self.save(ds.screenshot(), "error-box")


        with step("Return closes the box"):
            xs.key("Return")
            ds.wait_screen(lambda s: box_rect(s) is None, what="the box gone")
            self.wait_see_through(origin, self.bare, "the window bare again")
            self.assertTrue(app.running())

        with step("the close square"):
            xs.click(*at(centre(CLOSE_SQUARE)))
            self.assertEqual(app.wait_exit(), 1)

    def drag_box_by_title_bar(self, box):
        """Drags the box by its title bar, the strip just above its face, after checking that
        the strip shows something (a title) on a background of its own; returns where the
        box's face is then."""
        ds, xs = self.ds, self.xs
        face = ds.screenshot(*box).rgb
        strip = ds.screenshot(box.x, box.y - TITLE_BAR_ABOVE_FACE - 6, box.width, 12)
        counts = Counter(strip.rgb[i:i + 3] for i in range(0, len(strip.rgb), 3))
        ground = tuple(counts.most_common(1)[0][0])
        self.assertNotEqual(ground, BOX_FACE, f"no title bar above the box at {box}")
        self.assertGreater(len(counts), 1, f"a title bar of one colour above the box at {box}")
        width, height = ds.size
        travel = (BOX_TRAVEL[0] if box.x + box.width // 2 < width // 2 else -BOX_TRAVEL[0],
                  BOX_TRAVEL[1] if box.y + box.height // 2 < height // 2 else -BOX_TRAVEL[1])
        # Clear of a window manager's icon and of the close button, and right enough that
        # the pointer drawn by the compositor leaves the face's top row a run to find it by.
        pointer = (box.x + box.width * 3 // 5, box.y - TITLE_BAR_ABOVE_FACE)
        xs.move(*pointer)
        xs.press(*pointer)
        try:
            # The compositor or window manager takes the move a moment after the press, and
            # motion before that moves nothing: the pointer creeps until the box follows.
            step_x, step_y = (1 if travel[0] > 0 else -1), (1 if travel[1] > 0 else -1)

            def following():
                nonlocal pointer
                pointer = shifted(pointer, step_x, step_y)
                xs.move(*pointer)
                at = box_rect(ds.screenshot())
                return at if at is not None and (at.x, at.y) != (box.x, box.y) else None
            poll(following, ds.timeout, "the box following the pointer")

            def steady():
                first = box_rect(ds.screenshot())
                return first if first is not None and first == box_rect(ds.screenshot()) \
                    else None
            grabbed = poll(steady, ds.timeout, "the box at rest under the pointer")
            start = pointer
            for i in range(1, 11):
                pointer = (start[0] + travel[0] * i // 10, start[1] + travel[1] * i // 10)
                xs.move(*pointer)
            wanted = shifted((grabbed.x, grabbed.y), *travel)
            slack = MOVE_SLACK.get(DESKTOP_NAME, 0)

            seen = [None]

            def there():
                at = seen[0] = box_rect(ds.screenshot())
                return at if at is not None and max(abs(at.x - wanted[0]),
                                                    abs(at.y - wanted[1])) <= slack else None
            poll(there, ds.timeout, f"the box at {wanted} (grabbed at {grabbed}, last seen at "
                 f"{seen[0]})")
        finally:
            xs.release(*pointer)
        ds.park_pointer()

        def whole_there():  # as it was, and the compositor's pointer gone from it
            shot = ds.screenshot()
            at = box_rect(shot)
            return at if at is not None and at[2:] == box[2:] and part(shot, at) == face \
                else None
        try:
            moved = poll(whole_there, ds.timeout, "the box whole where it was dragged")
        except TimeoutError:
            self.save(ds.screenshot(), "box-dragged")
            raise
        self.assertLessEqual(max(abs(moved.x - wanted[0]), abs(moved.y - wanted[1])), slack,
                             f"the box dragged to {wanted} rests at {moved}")
        return moved

    def test_over_a_window_it_shows_it_and_lets_presses_through(self):
        ds, xs = self.ds, self.xs
        logger = self.launch(["/usr/bin/python3", PRESS_LOGGER, *BELOW[0], *BELOW[1]])
        width, height = ds.size
        grid = [(x, y) for x in range(20, width - 60, 40) for y in range(20, height - 60, 40)]
        # A loaded machine may take long to start the window and compose it: the wait lasts
        # as long as the session works on it (the Xvfb left out, which the screenshots
        # themselves keep busy).
        working = [pid for name, pid in ds.input.pids().items() if name != "Xvfb"]
        poll_while_working(lambda: all(ds.screenshot().pixel(*p) == BELOW[0] for p in grid),
                           working, what="the test's window over the whole screen")
        app = self.launch([charge_exe()])
        with step("the window below through the key colour"):
            origin = self.wait_window(app)
            self.wait_see_through(origin, BELOW[0], "the window below seen through")
        with step("the window below changed"):
            os.kill(logger.pid, signal.SIGUSR1)
            self.save(self.wait_see_through(origin, BELOW[1], "the change seen through"),
                      "window-below")

        def presses():
            return [tuple(int(v) for v in line.split()[1:])
                    for line in logger.output().splitlines() if line.startswith("press ")]
        with step("a press on the panel stays with the program"):
            xs.click(*shifted(origin, *CAPTION_POINT))
        if DESKTOP_NAME in NO_PRESS_THROUGH_FLOATING:
            self.skipTest(f"{DESKTOP_NAME} passes no press through a floating window")
        with step("presses at see-through points reach the window below"):
            pressed = []
            # The middle button first: most compositors raise a window pressed with the
            # left one, which would then cover the program.
            for point, button in ((THROUGH_POINTS[0], 2), (THROUGH_POINTS[1], 1)):
                at = shifted(origin, *point)
                xs.click(*at, button=button)
                pressed.append((*at, button))
                poll(lambda: len(presses()) >= len(pressed),
                     what=f"the window below to see the press at {at}")
                self.assertEqual(presses(), pressed)
        self.assertTrue(app.running())

    def test_at_a_compositor_scale_of_2_presses_reach_the_controls(self):
        if DESKTOP_NAME != "sway":
            self.skipTest("the compositor's scale is tried on sway")
        try:
            scaled = desktop_session(DESKTOP_NAME, scale=2).start()
        except DesktopUnavailable as error:
            self.skipTest(f"{DESKTOP_NAME} at scale 2 cannot start here: {error}")
        self.addCleanup(scaled.close)
        app = scaled.launch([charge_exe()])
        self.addCleanup(app.stop)
        check_presses_reach_the_controls(scaled, scaled.input, app, 2)

    def test_the_minimise_circle_hides_the_window(self):
        if DESKTOP_NAME in NO_MINIMISE:
            self.skipTest(f"{DESKTOP_NAME} has no minimising")
        ds, xs = self.ds, self.xs
        app = self.launch([charge_exe()])
        origin = self.wait_window(app)
        xs.click(*shifted(origin, *centre(MINIMISE_CIRCLE)))
        ds.park_pointer()
        ds.wait_screen(lambda s: ds.same_but_pointer(s, self.bare, DESKTOP_TOLERANCE),
                       what="the window hidden")
        self.assertTrue(app.running())


if __name__ == "__main__":
    if len(sys.argv) < 2:
        raise SystemExit(f"usage: {sys.argv[0]} DESKTOP [unittest options]")
    DESKTOP_NAME = sys.argv.pop(1)
    unittest.main(verbosity=2)
