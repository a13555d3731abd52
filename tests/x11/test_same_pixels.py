"""Two builds of the program, side by side on one X server: the one under test (CHARGE_EXE,
such as a build for another processor run through an emulator) and a reference build
(CHARGE_REFERENCE_EXE, the one built for this machine). Each is taken through the same
states - at rest after start-up, after a calculation typed and clicked, with each help
photograph shown - and the two must show the same window pixel for pixel: the panel and
its captions, the see-through points the colour key cuts out (read both from the screen
and as the window's shape), the photographs, and the icon given to the taskbar. With the
same fonts installed for both, nothing may differ but two things that follow each
processor's own rounding: the photographs are decoded with libjpeg's floating-point inverse
DCT (libjpeg-turbo's SIMD version on x86-64, its C version elsewhere), which may move a
channel by a level or two; and the taskbar icon reaches the window manager premultiplied
by its alpha and back, so a nearly transparent pixel may come back in another colour that
shows the same. The photographs are held to PHOTO_TOLERANCE, the icon is compared as it
shows (premultiplied); every other pixel must match exactly.

CHARGE_SCREENSHOT_DIR, when set, receives both screenshots of each state and a picture of
the differences (differing pixels in red over a faded copy)."""

import os
import sys
import time
import unittest

from Xlib.ext import shape

from charge_window import (BARE_PANEL_POINT, BESIDE_PANEL, CALCULATE_RIM, CAPACITY_FIELD,
                           CELLS_HELP, CHARGER_HELP, CURRENT_FIELD, PHOTO_TOLERANCE, WINDOW,
                           Charge, step)
from xsession import DEFAULT_TIMEOUT, POLL_INTERVAL, Rect, Screenshot, XSession

DESKTOP = (120, 60, 20)  # a colour the program draws nowhere
# The caret rests, shown, after ten seconds without input; until then it blinks, and no
# two screenshots need agree. A window unchanged for this long has come to rest.
STILL_FOR_S = 2.5
CARET_REST_S = 10

xs = XSession(background=DESKTOP)
setUpModule, tearDownModule = xs.start, xs.close


def reference_exe():
    exe = os.environ.get("CHARGE_REFERENCE_EXE")
    if not exe or not os.access(exe, os.X_OK):
        raise unittest.SkipTest("CHARGE_REFERENCE_EXE names no reference build")
    return exe


def under_test_exe():
    exe = os.environ.get("CHARGE_EXE")
    if not exe or not os.access(exe, os.X_OK):
        raise unittest.SkipTest("CHARGE_EXE names no program to test")
    return exe


def wait_still(rect):
    """The screenshot of `rect` once it has stayed the same for STILL_FOR_S seconds."""
    deadline = time.monotonic() + DEFAULT_TIMEOUT + CARET_REST_S
    shot = xs.screenshot(*rect)
    since = time.monotonic()
    while time.monotonic() - since < STILL_FOR_S:
        if time.monotonic() > deadline:
            raise TimeoutError(f"the window never came to rest within "
                               f"{DEFAULT_TIMEOUT + CARET_REST_S:g} s")
        time.sleep(POLL_INTERVAL * 4)
        now = xs.screenshot(*rect)
        if now.rgb != shot.rgb:
            shot, since = now, time.monotonic()
    return shot


def window_shape(win):
    """The window's bounding shape as sorted (x, y, width, height) rectangles."""
    window = xs.display.create_resource_object("window", win.id)
    reply = window.shape_get_rectangles(shape.SK.Bounding)
    return sorted((r.x, r.y, r.width, r.height) for r in reply.rectangles)


class Capture:
    """What one build shows in each state: {state: (screenshot, shape)}, its icons, and how
    long its first window took."""

    def __init__(self, exe):
        self.states = {}
        started = time.monotonic()
        program = Charge(xs, exe=exe)
        try:
            self.seconds_to_window = program.seconds_to_window
            self.seconds_to_controls = time.monotonic() - started
            self.icons = program.win.icons()
            self._go_through_states(program)
        finally:
            program.stop()

    def _record(self, program, state, photo=None):
        x, y = program.at((0, 0))
        shot = wait_still(Rect(x, y, WINDOW.width, WINDOW.height))
        self.states[state] = (shot, window_shape(program.win), photo)

    def _go_through_states(self, program):
        with step("coming to rest after start-up"):
            xs.move(*program.at(BARE_PANEL_POINT))
            self._record(program, "start-up")
        with step("typing 1100 and 250 and pressing Calculate"):
            xs.type_text("1100")
            program.wait_control(CAPACITY_FIELD, lambda c: c.text == "1100", "1100 in the field")
            xs.key("Tab")
            xs.type_text("250")
            program.wait_control(CURRENT_FIELD, lambda c: c.text == "250", "250 in the field")
            xs.click(*program.at(CALCULATE_RIM))
            program.wait_results(("6", "9"))
            xs.move(*program.at(BARE_PANEL_POINT))
            self._record(program, "calculated")
        for state, (label, _, photo) in (("cells photograph", CELLS_HELP),
                                         ("charger photograph", CHARGER_HELP)):
            with step(f"showing the {state}"):
                xs.move(*program.at(label))
                corner = program.at((photo.x + 1, photo.y + photo.height - 2))
                xs.wait_screen(lambda s, corner=corner: s.pixel(*corner) != DESKTOP,
                               what=f"the {state}")
                self._record(program, state, photo)
            with step(f"hiding the {state}"):
                xs.move(*program.at(BARE_PANEL_POINT))
                xs.wait_screen(lambda s: s.pixel(*program.at(BESIDE_PANEL)) == DESKTOP,
                               what="the photograph to go")


def differing(a, b):
    """{index: largest channel difference} of the pixels in which two screenshots of one
    size differ."""
    return {i: max(abs(p - q) for p, q in zip(a.rgb[3 * i:3 * i + 3], b.rgb[3 * i:3 * i + 3]))
            for i in range(len(a.rgb) // 3) if a.rgb[3 * i:3 * i + 3] != b.rgb[3 * i:3 * i + 3]}


def inside(rect, width):
    """Whether the pixel of index i of a screenshot `width` wide lies in a window Rect."""
    return lambda i: (rect.x <= i % width < rect.x + rect.width
                      and rect.y <= i // width < rect.y + rect.height)


def composed(icons):
    """The icons as they show: each channel premultiplied by alpha, with alpha."""
    def pixel(p):
        a = p >> 24
        return (a,) + tuple((((p >> shift) & 0xFF) * a + 127) // 255 for shift in (16, 8, 0))
    return {size: [pixel(p) for p in pixels] for size, pixels in icons.items()}


def see_through(shot):
    return {i for i in range(len(shot.rgb) // 3) if tuple(shot.rgb[3 * i:3 * i + 3]) == DESKTOP}


def save(directory, state, reference, tested, diff):
    base = os.path.join(directory, state.replace(" ", "-"))
    reference.save_png(f"{base}-reference.png")
    tested.save_png(f"{base}-tested.png")
    faded = bytearray(c // 3 + 170 for c in reference.rgb)
    for i in diff:
        faded[3 * i:3 * i + 3] = b"\xff\x00\x00"
    Screenshot(*reference.rect, faded).save_png(f"{base}-differences.png")


class SamePixelsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        reference, tested = reference_exe(), under_test_exe()
        cls.reference = Capture(reference)
        cls.tested = Capture(tested)
        print(f"first window: reference {cls.reference.seconds_to_window:.1f} s, "
              f"tested {cls.tested.seconds_to_window:.1f} s; controls readable: reference "
              f"{cls.reference.seconds_to_controls:.1f} s, tested "
              f"{cls.tested.seconds_to_controls:.1f} s", file=sys.stderr)

    def test_every_state_shows_the_same_pixels(self):
        directory = os.environ.get("CHARGE_SCREENSHOT_DIR")
        self.assertEqual(list(self.tested.states), list(self.reference.states))
        for state, (reference, _, photo) in self.reference.states.items():
            tested = self.tested.states[state][0]
            with self.subTest(state=state):
                diff = differing(reference, tested)
                if directory:
                    os.makedirs(directory, exist_ok=True)
                    save(directory, state, reference, tested, diff)
                width = reference.rect.width
                in_photo = inside(photo, width) if photo else lambda i: False
                photo_diff = {i: d for i, d in diff.items() if in_photo(i)}
                exact_diff = sorted(i for i in diff if not in_photo(i))
                print(f"{state}: {len(diff)} of {len(reference.rgb) // 3} pixels differ"
                      + (f", all in the photograph, by {max(photo_diff.values())} at most"
                         if photo_diff and not exact_diff else ""), file=sys.stderr)
                self.assertEqual(exact_diff, [], "differing pixels, first ones at "
                                 f"{[(i % width, i // width) for i in exact_diff[:10]]}")
                self.assertLessEqual(max(photo_diff.values(), default=0), PHOTO_TOLERANCE)

    def test_the_colour_key_cuts_out_the_same_points(self):
        for state, (reference, reference_shape, _) in self.reference.states.items():
            tested, tested_shape, _ = self.tested.states[state]
            with self.subTest(state=state):
                shown = see_through(reference)
                # The desktop shows through a good part of the window in every state.
                self.assertGreater(len(shown), WINDOW.width * WINDOW.height // 4)
                print(f"{state}: {len(shown)} see-through points, the shape "
                      f"{len(reference_shape)} rectangles", file=sys.stderr)
                self.assertEqual(see_through(tested) ^ shown, set())
                self.assertEqual(tested_shape, reference_shape)

    def test_the_taskbar_icon_is_the_same(self):
        self.assertIn((32, 32), self.reference.icons)
        self.assertEqual(composed(self.tested.icons), composed(self.reference.icons))


if __name__ == "__main__":
    unittest.main()
