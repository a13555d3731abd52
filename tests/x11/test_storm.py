"""A storm of random input on a real X server: moves, presses and releases of all three
buttons, drags, double clicks, random text typed and pasted into the fields, control keys,
Calculate presses, language switches, help pictures and minimising, for STORM_SECONDS
(default 60). Only the close square is never pressed. Error boxes are answered as they
come, a minimised window is brought back and one dragged away is dragged back (by the
window manager when no part of it is left on the screen to drag).
Afterwards the program still runs, its window is shown on the screen and calculates
correctly, and it holds hardly more memory than after a first round of every kind of input.

The random choices come from one seed, printed at the start; STORM_SEED=<seed> replays
the same sequence of choices (the timing of the machine still varies)."""

import collections
import os
import random
import sys
import time
import unittest

from charge_window import (BARE_PANEL_POINT, CALCULATE_RIM, CAPACITY_FIELD, CHECK_BOXES,
                           CLOSE_SQUARE, CURRENT_FIELD, MINIMISE_CIRCLE, PANEL,
                           PANEL_CORNER_RADIUS, WINDOW, Charge, centre)
from xsession import Rect, XSession, poll

DESKTOP = (50, 70, 50)  # a colour the program draws nowhere
STORM_SECONDS = float(os.environ.get("STORM_SECONDS", "60"))
SEED = int(os.environ.get("STORM_SEED") or random.SystemRandom().randrange(2 ** 32))
# Memory the storm may take: what its first minute may still load and cache, then a rate
# (100 kB a minute would be 6 MB an hour: a leak). RSS is also read at each minute of the
# storm and the growth of each minute reported, so a long run shows whether it levels off.
RSS_GROWTH_LIMIT_KB = 2048
RSS_GROWTH_PER_MINUTE_LIMIT_KB = 100
SETTLE_S = 2.0  # idle time before memory is read

# Window-relative areas no press may land in: the close square with a margin wide enough
# for a window that is still moving a little, and the minimise circle, which only the
# minimise step presses (it waits for the window to go and brings it back).
CLOSE_ZONE = Rect(CLOSE_SQUARE.x - 12, CLOSE_SQUARE.y - 12, CLOSE_SQUARE.width + 24,
                  CLOSE_SQUARE.height + 24)
MINIMISE_ZONE = Rect(MINIMISE_CIRCLE.x - 4, MINIMISE_CIRCLE.y - 4, MINIMISE_CIRCLE.width + 8,
                     MINIMISE_CIRCLE.height + 8)
# Points aimed at more often than the rest of the panel.
TARGETS = [(198, 103), (198, 129),  # the fields
           (225, 64), (250, 64), (289, 64), (310, 64),  # ENG and RUS, box and caption
           (90, 64), (150, 64),  # the disabled radio buttons
           CALCULATE_RIM, (200, 228),  # the Calculate control, rim and caption
           (285, 100), (285, 124),  # the help labels
           (205, 170), (265, 170), (80, 170), (80, 100), (150, 30)]  # other labels
FIELDS = [(CAPACITY_FIELD[0] + 30, CAPACITY_FIELD[1] + 10),
          (CURRENT_FIELD[0] + 30, CURRENT_FIELD[1] + 10)]
HELP_LABELS = [(285, 100), (285, 124)]
# Bare panel whatever the captions and results say, and never under a help picture: where
# the window is grabbed to drag it back.
BARE_POINTS = [BARE_PANEL_POINT, *[(x, 268) for x in range(60, 400, 40)],
               *[(x, 19) for x in range(60, 360, 40)], *[(28, y) for y in range(60, 250, 30)],
               *[(425, y) for y in range(230, 251, 10)]]
REST_BEFORE_DRAG_S = 0.5  # lets the program sample the cursor before a drag (every 100 ms)

NUMBERS = ["1100", "250", "0", "-0", "1", "-1", "3.5", ".5", ".", "-.", "+1e", "1e-",
           "1e99999", "1e500", "1e4932", "-1e4932", "1e-5000", "4e38", "3.5e38", "1e-45",
           "99999999999999999999999999", " 42 ", "1,5", "0x10", "nan", "inf", "1e308"]
ALPHABET = "0123456789.,+-eE abcxyzQWäé ёжЩ/*()_=%$"
# Nothing with Alt or Super: those keys are the window manager's (close, switch desktop, ...).
CONTROL_KEYS = ["BackSpace", "Delete", "Home", "End", "Left", "Right", "Up", "Down", "Tab",
                "shift+Tab", "Return", "KP_Enter", "Escape", "space", "Insert", "Menu",
                "ctrl+a", "ctrl+c", "ctrl+x", "ctrl+v", "ctrl+z", "ctrl+y", "ctrl+shift+z",
                "shift+Home", "shift+End", "shift+Left", "ctrl+Left", "ctrl+Right",
                "ctrl+BackSpace", "ctrl+Delete", "shift+Insert", "ctrl+Insert", "ctrl+k",
                "ctrl+u", "F1", "F2", "F10", "shift+F10"]
PASTE_LENGTHS = [300, 5000]

xs = XSession(background=DESKTOP)  # one session for all tests of this file


def setUpModule():
    xs.start()
    xs.start_accessibility_reader()  # listening, as a screen reader would be


def tearDownModule():
    xs.close()


def inside(rect, point):
    return rect.x <= point[0] < rect.x + rect.width and rect.y <= point[1] < rect.y + rect.height


def on_panel(point, margin=3):
    """Whether a window point lies on the rounded panel, `margin` pixels from its edge."""
    x, y = point
    left, top = PANEL.x + margin, PANEL.y + margin
    right, bottom = PANEL.x + PANEL.width - 1 - margin, PANEL.y + PANEL.height - 1 - margin
    if not (left <= x <= right and top <= y <= bottom):
        return False
    r = PANEL_CORNER_RADIUS
    cx = min(max(x, PANEL.x + r), PANEL.x + PANEL.width - 1 - r)
    cy = min(max(y, PANEL.y + r), PANEL.y + PANEL.height - 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= (r - margin) ** 2


def kib(status_value):
    number, unit = status_value.split()
    assert unit == "kB", status_value
    return int(number)


class Storm:
    """The program and the storm's own state: which buttons it holds down, and the recent
    steps, to tell what led to a failure."""

    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.program = Charge(xs)
        self.app, self.win = self.program.app, self.program.win
        self.held = set()
        self.steps = collections.deque(maxlen=40)
        self.count = collections.Counter()
        self.growth = collections.Counter()  # kB of VmRSS gained over each kind of step
        self.boxes_answered = self.restores = 0
        self.drags_back = self.moves_by_window_manager = 0

    # --- where things are ---------------------------------------------------------

    def settle(self):
        """Waits until the program has handled what it was sent and the window holds still,
        so that window points computed now are where the next press lands."""
        xs.accessible_round_trip(self.app.pid)
        previous = []

        def still():
            now = self.win.geometry()
            same = previous == [now]
            previous[:] = [now]
            return same
        poll(still, what="the window to hold still")

    def on_screen(self, point):
        """Where a window point is on the screen, or None when it is off the screen."""
        x, y = self.program.at(point)
        return (x, y) if 0 <= x < xs.size[0] and 0 <= y < xs.size[1] else None

    def storm_point(self):
        """Anywhere on the screen but its outermost edge."""
        return (self.rng.randrange(40, xs.size[0] - 40), self.rng.randrange(40, xs.size[1] - 40))

    def press_point(self, aimed=None):
        """A screen point to press: on the panel, on the screen, away from the close square
        and the minimise circle; `aimed` is a window point wanted, if it qualifies. None if
        no such point is found."""
        self.settle()
        origin = self.win.geometry()
        for _ in range(50):
            if aimed is None:
                point = (self.rng.choice(TARGETS) if self.rng.random() < 0.5 else
                         (self.rng.randrange(PANEL.x, PANEL.x + PANEL.width),
                          self.rng.randrange(PANEL.y, PANEL.y + PANEL.height)))
            else:
                point = aimed
            screen = (origin.x + point[0], origin.y + point[1])
            if (on_panel(point) and not inside(CLOSE_ZONE, point)
                    and not inside(MINIMISE_ZONE, point)
                    and 0 <= screen[0] < xs.size[0] and 0 <= screen[1] < xs.size[1]):
                return screen
            if aimed is not None:
                return None
        return None

    # --- the storm's steps --------------------------------------------------------

    def move(self):
        for _ in range(self.rng.randint(1, 4)):
            xs.move(*self.storm_point())

    def press(self):
        button = self.rng.choice([b for b in (1, 2, 3) if b not in self.held] or [None])
        point = self.press_point() if button is not None else None
        if point is not None:
            xs.press(*point, button=button)
            self.held.add(button)

    def release(self):
        if self.held:
            button = self.rng.choice(sorted(self.held))
            xs.release(*self.storm_point(), button=button)
            self.held.discard(button)

    def release_all(self):
        for button in sorted(self.held):
            xs.release(*self.storm_point(), button=button)
        self.held.clear()

    def click(self):
        self.release_all()
        point = self.press_point()
        if point is not None:
            xs.click(*point, button=self.rng.choice((1, 1, 2, 3)))

    def double_click(self):
        self.release_all()
        point = self.press_point()
        if point is not None:
            xs.double_click(*point, button=self.rng.choice((1, 1, 2, 3)))

    def drag(self):
        self.release_all()
        start = self.press_point()
        if start is not None:
            if self.rng.random() < 0.3:
                xs.move(*start)
                time.sleep(REST_BEFORE_DRAG_S)
            xs.drag(start, self.storm_point(), button=self.rng.choice((1, 1, 2, 3)),
                    steps=self.rng.randint(1, 8))

    def random_text(self):
        if self.rng.random() < 0.5:
            return self.rng.choice(NUMBERS)
        return "".join(self.rng.choices(ALPHABET, k=self.rng.randint(1, 12)))

    def click_field(self):
        point = self.press_point(self.rng.choice(FIELDS))
        if point is not None:
            xs.click(*point)
        return point is not None

    def type_text(self):
        self.release_all()
        if self.click_field():
            if self.rng.random() < 0.5:
                xs.key("ctrl+a")
            xs.type_text(self.random_text(), delay_ms=5)

    def control_keys(self):
        xs.key(*self.rng.choices(CONTROL_KEYS, k=self.rng.randint(1, 4)))

    def paste(self):
        self.release_all()
        length = self.rng.choice(PASTE_LENGTHS)
        text = self.rng.choice([
            lambda: "9" * length,
            lambda: "1e" + "9" * (length - 2),
            lambda: "".join(self.rng.choices(ALPHABET, k=length))])()
        xs.set_clipboard(text)
        if self.click_field():
            if self.rng.random() < 0.5:
                xs.key("ctrl+a")
            xs.key("ctrl+v")

    def calculate(self):
        self.release_all()
        point = self.press_point(self.rng.choice([CALCULATE_RIM, (200, 228)]))
        if point is not None:
            xs.click(*point, button=self.rng.choice((1, 1, 1, 2, 3)))

    def switch_language(self):
        self.release_all()
        left, top = CHECK_BOXES[self.rng.choice(sorted(CHECK_BOXES))]
        point = self.press_point((left + 7, top + 8))
        if point is not None:
            xs.click(*point)

    def help_picture(self):
        self.settle()
        point = self.on_screen(self.rng.choice(HELP_LABELS))
        if point is not None:
            xs.move(*point)

    def minimise(self):
        self.release_all()
        self.settle()
        point = self.on_screen(centre(MINIMISE_CIRCLE))
        if point is None:
            return
        xs.click(*point, button=self.rng.choice((1, 2, 3)))
        # A picture over the circle or an error box takes the press; else the window goes.
        self.settle()
        try:
            poll(self.win.is_iconic, timeout=1.0, what="the window to be minimised")
        except TimeoutError:
            pass
        self.tend()

    STEPS = {move: 8, press: 4, release: 4, click: 6, double_click: 3, drag: 4, type_text: 5,
             control_keys: 4, paste: 1, calculate: 4, switch_language: 3, help_picture: 2,
             minimise: 1}

    # --- after every step ---------------------------------------------------------

    def tend(self):
        """Answers error boxes, brings the window back when minimised, drags it back when
        it has left the screen; fails at once if the program has ended."""
        if not self.app.running():
            raise AssertionError(f"the program ended with status {self.app.proc.returncode}")
        self.answer_boxes()
        if self.win.is_iconic() or not self.win.is_viewable():
            self.release_all()
            self.win.activate()
            poll(lambda: self.win.wm_state == "normal" and self.win.is_viewable(),
                 what="the window restored")
            self.restores += 1
        if not self.held and not self.shown_enough():
            self.drag_back()

    def answer_boxes(self):
        for _ in range(6):
            boxes = xs.clients(pid=self.app.pid, window_type="DIALOG", viewable=True)
            if not boxes:
                return
            self.release_all()
            box = boxes[0]

            def gone():
                return not box.exists() or not box.is_viewable()
            if not box.is_focused():
                box.activate()
            poll(lambda: gone() or box.is_focused(), what="the error box focused")
            if not gone():
                xs.key("Return")
                poll(gone, what="the error box to close")
                self.boxes_answered += 1
        raise AssertionError("error boxes keep coming")

    def shown_enough(self):
        """Whether the panel's middle lies well inside the screen."""
        x, y, _, _ = self.win.geometry()
        cx, cy = x + PANEL.x + PANEL.width // 2, y + PANEL.y + PANEL.height // 2
        return (PANEL.width // 4 <= cx < xs.size[0] - PANEL.width // 4
                and PANEL.height // 4 <= cy < xs.size[1] - PANEL.height // 4)

    def drag_back(self, home=False):
        """Drags the window back towards where it started, by a bare point of its panel,
        until it is well on the screen (with `home`, until it is where it started). A drag
        can also throw the window wholly off the screen (its offset from the cursor is the
        one last measured, not the one at the press); then the window manager moves it, as
        a user would have it do."""
        for _ in range(3):
            self.settle()
            origin = self.win.geometry()
            if origin[:2] == WINDOW[:2] or (not home and self.shown_enough()):
                return

            def room(p):  # how far the point lies inside the screen
                x, y = origin.x + p[0], origin.y + p[1]
                return min(x, y, xs.size[0] - 1 - x, xs.size[1] - 1 - y)
            grab = max(BARE_POINTS, key=room)
            if room(grab) < 4:
                xs.xdotool("windowmove", self.win.id, WINDOW.x, WINDOW.y)
                self.moves_by_window_manager += 1
            else:
                start = (origin.x + grab[0], origin.y + grab[1])
                xs.move(*start)
                time.sleep(REST_BEFORE_DRAG_S)
                xs.drag(start, (WINDOW.x + grab[0], WINDOW.y + grab[1]), steps=5)
                self.drags_back += 1
        self.settle()
        if not (self.win.geometry()[:2] == WINDOW[:2] or (not home and self.shown_enough())):
            raise AssertionError(f"the window at {self.win.geometry()} cannot be brought back")

    # --- whole rounds -------------------------------------------------------------

    def run(self, step):
        self.steps.append(f"{step.__name__} (held {sorted(self.held)}, window at "
                          f"{tuple(self.win.geometry()[:2])})")
        self.count[step.__name__] += 1
        before = kib(self.app.status("VmRSS"))
        step(self)
        self.tend()
        self.growth[step.__name__] += kib(self.app.status("VmRSS")) - before

    def warm_up(self):
        """One step of every kind, then what a first use loads or caches: both photographs,
        both languages, every character the storm types in the fields and in an error box,
        a context menu."""
        for step in self.STEPS:
            self.run(step)
        self.release_all()
        self.tend()
        self.drag_back(home=True)  # where every control is on the screen
        for label in HELP_LABELS:
            self.settle()
            xs.move(*self.program.at(BARE_PANEL_POINT))
            xs.move(*self.program.at(label))
        for box in ("ENG", "RUS"):
            left, top = CHECK_BOXES[box]
            xs.click(*self.press_point((left + 7, top + 8)))
        # Every character the storm types (typed, letters missing from the keymap may come
        # out wrong), as long as its longest paste: the error box that quotes it scrolls.
        longest = max(PASTE_LENGTHS)
        text = (ALPHABET * (longest // len(ALPHABET) + 1))[:longest]
        xs.set_clipboard(text)
        for field, point in zip((CAPACITY_FIELD, CURRENT_FIELD), FIELDS):
            xs.click(*self.press_point(point))
            xs.key("ctrl+a", "ctrl+v")
            poll(lambda: self.program.control(field).text == text,
                 what="the field to hold every character typed in the storm")
        xs.click(*self.press_point(CALCULATE_RIM))
        box, _ = self.program.wait_error_box()
        self.program.answer(box)
        xs.click(*self.press_point(FIELDS[0]), button=3)
        xs.key("Escape")
        self.tend()

    def rage(self, seconds):
        """Storms for `seconds`; returns VmRSS at the end of each whole minute of it."""
        steps, weights = list(self.STEPS), list(self.STEPS.values())
        start = time.monotonic()
        deadline = start + seconds
        minutes = []
        while time.monotonic() < deadline:
            self.run(self.rng.choices(steps, weights)[0])
            now = time.monotonic()
            if now - start >= 60 * (len(minutes) + 1) and now < deadline:
                self.calm()
                minutes.append(self.resident_kib())
                paused = time.monotonic() - now  # the reading's calm is not storm time
                start += paused
                deadline += paused
        self.calm()
        return minutes

    def calm(self):
        self.release_all()
        xs.key("Escape", "Escape")  # closes a context menu left open
        self.tend()

    def calculate_fresh(self):
        """1100 mAh at 250 mA, entered and calculated as a user does, at home. Tried again
        when an error box from the storm's last steps came up late and took the keys."""
        self.drag_back(home=True)
        for attempt in range(3):
            self.settle()
            self.tend()
            try:
                self.program.fill(CAPACITY_FIELD, "1100")
                self.program.fill(CURRENT_FIELD, "250")
                xs.click(*self.press_point(CALCULATE_RIM))
                self.program.wait_results(("6", "9"))
                return
            except TimeoutError:
                if attempt == 2 or not xs.clients(pid=self.app.pid, window_type="DIALOG"):
                    raise

    def resident_kib(self):
        """VmRSS once the program has been idle for a while."""
        self.settle()
        point = self.on_screen(BARE_PANEL_POINT)
        if point is not None:
            xs.move(*point)
        time.sleep(SETTLE_S)
        return kib(self.app.status("VmRSS"))

    def history(self):
        return "\n  ".join(self.steps)


class StormTest(unittest.TestCase):
    def test_window_survives_a_storm_of_input_and_keeps_its_memory(self):
        print(f"storm seed {SEED} for {STORM_SECONDS:g} s (replay with STORM_SEED={SEED})",
              file=sys.stderr, flush=True)
        storm = Storm(SEED)
        self.addCleanup(storm.program.stop)
        try:
            # The baseline is taken after one step of every kind, so that what a first use
            # loads or caches (fonts, the photographs, the error box) counts as start-up.
            storm.warm_up()
            storm.calculate_fresh()
            before = storm.resident_kib()
            storm.growth.clear()

            minutes = storm.rage(STORM_SECONDS)

            self.assertTrue(storm.app.running())
            self.assertEqual(storm.win.wm_state, "normal")
            self.assertTrue(storm.win.is_viewable())
            self.assertTrue(storm.shown_enough(), storm.win.geometry())
            self.assertEqual(xs.clients(pid=storm.app.pid, viewable=True), [storm.win])
            storm.calculate_fresh()
            after = storm.resident_kib()
        except Exception as error:
            raise AssertionError(f"seed {SEED}: {error}\nlast steps:\n  {storm.history()}") \
                from error
        print(f"steps {sum(storm.count.values())}: {dict(storm.count)}; error boxes answered "
              f"{storm.boxes_answered}, restores {storm.restores}, drags back "
              f"{storm.drags_back}, moves back by the window manager "
              f"{storm.moves_by_window_manager}; VmRSS {before} kB after the warm-up, {after} kB "
              f"after the storm ({after - before:+d} kB)", file=sys.stderr, flush=True)
        readings = [before, *minutes]
        if minutes:
            print("VmRSS gained in each minute of the storm: " + ", ".join(
                f"{b - a:+d} kB" for a, b in zip(readings, readings[1:])), file=sys.stderr,
                flush=True)
        limit = RSS_GROWTH_LIMIT_KB + RSS_GROWTH_PER_MINUTE_LIMIT_KB * max(
            0.0, STORM_SECONDS / 60 - 1)
        self.assertLess(after - before, limit,
                        f"seed {SEED}; kB gained over each kind of step: "
                        f"{dict(storm.growth.most_common())}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
