"""Input as a careless user or a hostile clipboard gives it, on a real X server: a paste of
10 MB into a field, then Calculate, leaves the window answering and its memory bounded, the
field holding as much as a field holds and the error box quoting all of it; a paste larger
than the memory left says so in the box; a character the full field has no room for is
left out whole, from the field, what it copies and what the box quotes; and error box after
error box gives back what each took."""

import sys
import time
import unittest

from charge_window import (CALCULATE_RIM, CAPACITY_FIELD, CURRENT_FIELD, FIELD_LENGTH, Charge,
                           step)
from xsession import XSession, poll

DESKTOP = (70, 40, 60)  # a colour the program draws nowhere
PASTE_BYTES = 10_000_000
PEAK_RSS_LIMIT_KB = 300 * 1024
CONVERSION_ERROR = "'{}' is not a valid floating point value."
BOXES = 200
GROWTH_PER_BOX_LIMIT_BYTES = 500  # each box used to keep about 1.3 KB

xs = XSession(background=DESKTOP)
setUpModule, tearDownModule = xs.start, xs.close


def kib(status_value):
    number, unit = status_value.split()
    assert unit == "kB", status_value
    return int(number)


def click_field(w, field):
    xs.click(*w.at((field[0] + 30, field[1] + 10)))


class HugePasteTest(unittest.TestCase):
    def test_ten_megabytes_pasted_then_calculate(self):
        w = Charge(xs)
        self.addCleanup(w.stop)
        w.fill(CAPACITY_FIELD, "1100")
        xs.set_clipboard("x" * PASTE_BYTES)
        click_field(w, CURRENT_FIELD)
        w.settle(DESKTOP)
        started = time.monotonic()
        xs.key("ctrl+v")
        xs.click(*w.at(CALCULATE_RIM))
        with step("the error box"):
            box, texts = w.wait_error_box()
        shown = time.monotonic()
        peak = kib(w.app.status("VmHWM"))
        held = "x" * FIELD_LENGTH
        self.assertEqual(texts, [CONVERSION_ERROR.format(held)])
        w.answer(box)
        answered = time.monotonic()
        with step("the window answering again"):
            w.settle(DESKTOP)
            self.assertEqual(w.control(CURRENT_FIELD).text, held)
        print(f"{PASTE_BYTES} bytes pasted, then Calculate: the box after "
              f"{shown - started:.2f} s, the window answering {time.monotonic() - answered:.2f} s "
              f"after the box was answered; peak RSS {peak} kB", file=sys.stderr, flush=True)
        self.assertLess(peak, PEAK_RSS_LIMIT_KB)


class OutOfMemoryTest(unittest.TestCase):
    def test_a_paste_larger_than_the_address_space_left_says_out_of_memory(self):
        # Reading 100 MB from the clipboard into a text of twice that fails under the limit.
        w = Charge(xs, wrapper=["prlimit", "--as=200000000", "--"])
        self.addCleanup(w.stop)
        w.fill(CAPACITY_FIELD, "1100")
        xs.set_clipboard("x" * 100_000_000)
        click_field(w, CURRENT_FIELD)
        xs.key("ctrl+v")
        with step("the error box"):
            box, texts = w.wait_error_box()
            self.assertEqual(texts, ["Out of memory."])  # empty, as any foreign error's
            w.answer(box)
        with step("the window answering again"):
            w.fill(CURRENT_FIELD, "250")
            xs.click(*w.at(CALCULATE_RIM))
            w.wait_results(("6", "9"))


class WholeCharactersTest(unittest.TestCase):
    def test_a_character_cut_by_the_full_field_is_left_out_whole(self):
        # U+1F600 takes two of the field's UTF-16 units; one is left for it.
        w = Charge(xs)
        self.addCleanup(w.stop)
        w.fill(CAPACITY_FIELD, "1100")
        held = "1e" + "x" * (FIELD_LENGTH - 3)
        pasted = held + "\U0001F600y"
        xs.set_clipboard(pasted)
        click_field(w, CURRENT_FIELD)
        xs.key("ctrl+v")
        with step("the field after the paste"):
            field = w.wait_control(CURRENT_FIELD, lambda c: c.text.startswith(held), "the paste")
            self.assertEqual(field.text, held)  # "?" where half of the character was left
        with step("what Ctrl+C copies"):
            xs.key("ctrl+a", "ctrl+c")

            def copied():
                text = xs.clipboard_text()
                return text if text not in (None, pasted) else None
            self.assertEqual(poll(copied, what="the field's text on the clipboard"), held)
        with step("the error box"):
            xs.click(*w.at(CALCULATE_RIM))
            box, texts = w.wait_error_box()
            self.assertEqual(texts, [CONVERSION_ERROR.format(held)])
            w.answer(box)


class ErrorBoxMemoryTest(unittest.TestCase):
    def test_each_error_box_gives_back_what_it_took(self):
        w = Charge(xs, accessible=False)
        self.addCleanup(w.stop)
        click_field(w, CAPACITY_FIELD)
        xs.type_text("1100")
        click_field(w, CURRENT_FIELD)
        xs.type_text("abc")

        def error_box():
            xs.click(*w.at(CALCULATE_RIM))
            box = xs.wait_client(pid=w.app.pid, window_type="DIALOG")
            w.answer(box)

        def resident():
            w.settle(DESKTOP)
            return kib(w.app.status("VmRSS"))
        for _ in range(20):  # what the first boxes load and cache counts as start-up
            error_box()
        before = resident()
        for _ in range(BOXES):
            error_box()
        growth = (resident() - before) * 1024 / BOXES
        print(f"{BOXES} error boxes: {growth:+.0f} bytes of RSS a box", file=sys.stderr,
              flush=True)
        self.assertLess(growth, GROWTH_PER_BOX_LIMIT_BYTES)


if __name__ == "__main__":
    unittest.main(verbosity=2)
