"""One calculation typed and clicked as a user would, each step waited for before the next:
for a program that runs slowly by nature, such as a build for another processor run
through an emulator (scripts/cross-test, with CHARGE_X11_TIMEOUT stretching the waits).
The texts are read from the accessibility tree."""

import unittest

from charge_window import CALCULATE_RIM, CAPACITY_FIELD, CURRENT_FIELD, Charge, step
from xsession import XSession

xs = XSession(background=(120, 60, 20))
setUpModule, tearDownModule = xs.start, xs.close


class TypedCalculationTest(unittest.TestCase):
    def test_1100_at_250_gives_six_hours_nine_minutes(self):
        window = Charge(xs)
        self.addCleanup(window.stop)
        with step("typing 1100 into the capacity field"):
            xs.type_text("1100")
            window.wait_control(CAPACITY_FIELD, lambda c: c.text == "1100", "1100 in the field")
        with step("typing 250 into the current field"):
            xs.key("Tab")
            xs.type_text("250")
            window.wait_control(CURRENT_FIELD, lambda c: c.text == "250", "250 in the field")
        with step("pressing Calculate"):
            xs.click(*window.at(CALCULATE_RIM))
            window.wait_results(("6", "9"))
        self.assertEqual(window.app.windows(), [window.win], "an error box came up")


if __name__ == "__main__":
    unittest.main()
