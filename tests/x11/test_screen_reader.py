"""The program as a user of a real screen reader hears it: Orca in the program's own X
session (screen_reader.py), what it says when the window opens, after Calculate, after a
switch to English and for an empty field. Orca 43's role words follow the names ("frame",
"text"), as it speaks in English here."""

import unittest

from charge_window import step, CALCULATE_CONTROL, CHECK_BOXES, CURRENT_FIELD, Charge, centre
from screen_reader import ScreenReader
from xsession import XSession, poll

xs = XSession()  # one session, and one screen reader, for all tests of this file
reader = None


def setUpModule():
    global reader
    xs.start()
    reader = ScreenReader(xs)


def tearDownModule():
    xs.close()


class ScreenReaderSpeechTest(unittest.TestCase):
    def test_says_the_window_the_field_each_result_and_the_language(self):
        with step("opening the window"):
            mark = reader.mark()
            # Found by the screen reader as on a desktop: Orca turns accessibility on, the
            # program is not told to offer its tree regardless.
            program = Charge(xs, env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": None})
            self.addCleanup(program.stop)
            reader.wait_said(["Расчёт времени зарядки frame", "Ёмкость аккумов ma/h text"], mark)

        def calculate():
            xs.click(*program.at(centre(CALCULATE_CONTROL)))

        with step("calculating"):
            xs.type_text("1100")
            xs.key("Tab")
            xs.type_text("250")
            poll(lambda: program.control(CURRENT_FIELD).text == "250", what="the current typed")
            mark = reader.mark()
            calculate()
            reader.wait_said(["Время зарядки: 6 Час. 9 Мин."], mark)

        with step("the same result again, pressed through the accessible action"):
            mark = reader.mark()
            self.assertTrue(program.app.accessible_action("push button", "Расчитать"))
            reader.wait_said(["Время зарядки: 6 Час. 9 Мин."], mark)

        with step("switching to English"):
            mark = reader.mark()
            left, top = CHECK_BOXES["ENG"]
            xs.click(*program.at((left + 7, top + 8)))
            reader.wait_said(["Charge time calculator Ni-Cd & Ni-Mh"], mark)

        with step("an empty field"):
            program.fill(CURRENT_FIELD, "")
            mark = reader.mark()
            calculate()
            reader.wait_said(["Charge time: ERROR H. 9 Min."], mark)


if __name__ == "__main__":
    unittest.main(verbosity=2)
