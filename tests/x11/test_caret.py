"""The text fields' caret on a real X server: it blinks while the user works with the window,
stands still and shown once nothing has come from the keyboard or the mouse buttons for ten
seconds, whatever the pointer does meanwhile, and blinks again at the next key or click."""

import time
import unittest

from charge_window import BARE_PANEL_POINT, CAPACITY_FIELD, Charge, step
from xsession import Rect, XSession, poll

QUIET_TIME_S = 10  # how long the caret blinks after the last key or click
FIELD = Rect(*CAPACITY_FIELD, 97, 21)

xs = XSession()
setUpModule, tearDownModule = xs.start, xs.close


def looks(window, seconds=1.5, every=0.1):
    """The distinct pictures of the capacity field over `seconds`: two while its caret
    blinks (a blink lasts half a second), one while it stands still."""
    seen = []
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        rgb = window.screenshot(FIELD).rgb
        if rgb not in seen:
            seen.append(rgb)
        time.sleep(every)
    return seen


def pictures(window, count):
    """looks(window) when it finds `count` pictures, else None: for waiting (bounded) on a
    program that a busy machine lets come to its state late."""
    seen = looks(window)
    return seen if len(seen) == count else None


def dark_pixels(rgb):
    return sum(1 for i in range(0, len(rgb), 3) if max(rgb[i:i + 3]) < 100)


class CaretTest(unittest.TestCase):
    def test_the_caret_rests_shown_when_nothing_happens_and_blinks_at_input(self):
        window = Charge(xs)
        self.addCleanup(window.stop)
        xs.type_text("12")
        poll(lambda: window.control(CAPACITY_FIELD).text == "12", what="the text typed")
        with step("blinking after a key"):
            # Looked at again while the text is still being drawn: from then on only the
            # caret changes the field.
            blinking = poll(lambda: pictures(window, 2), what="the caret blinking")
        with step("standing still, shown, once the keys are quiet"):
            # The pointer moving over the window is no work with it: the caret rests all
            # the same.
            for dx in range(0, 200, 40):
                xs.move(*window.at((BARE_PANEL_POINT[0] + dx, BARE_PANEL_POINT[1])))
                time.sleep(0.2)
            time.sleep(QUIET_TIME_S + 0.5 - 1.0)
            # A busy machine may come to the rest late: wait for it (bounded).
            still = poll(lambda: pictures(window, 1), what="the caret to stand still")
            self.assertEqual(still[0], max(blinking, key=dark_pixels),
                             "the field does not show its caret")
        with step("blinking again after a click in the field"):
            xs.click(*window.at((FIELD.x + 60, FIELD.y + 10)))
            poll(lambda: pictures(window, 2), what="the caret blinking again")


if __name__ == "__main__":
    unittest.main(verbosity=2)
