"""The charge program's window as the X tests meet it: where its controls lie, the colours
it draws, its captions in both languages, and Charge, one running program driven as a
user drives it. Positions are window-relative, as stored in the window's definition."""

import contextlib
import os
import subprocess
import time

from xsession import ACCESSIBILITY_ENV, Rect, accessible_windows, charge_exe, poll

KEY_COLOUR = (255, 0, 255)  # the window's background: never shown, never hit
PANEL_FILL = (255, 255, 220)  # the tooltip background of Qt's default palette
BLACK = (0, 0, 0)

WINDOW = Rect(238, 299, 707, 369)  # where the window starts, in screen coordinates
PANEL = Rect(16, 16, 417, 265)
PANEL_CORNER_RADIUS = 33  # its corners are rounded by a 66 x 66 ellipse
CLOSE_SQUARE = Rect(392, 32, 25, 25)
MINIMISE_CIRCLE = Rect(360, 32, 25, 25)
CALCULATE_CONTROL = Rect(128, 200, 193, 57)

# Points to click or move to.
BARE_PANEL_POINT = (60, 250)  # nothing drawn on or around it
CALCULATE_RIM = (140, 228)  # on the blue control, left of its caption
HELP_LABEL = (285, 100)  # Label7, whose photograph of the cells shows beside the panel
BESIDE_PANEL = (500, 100)  # see-through until that photograph shows there

# Top-left corners of controls read back through the accessibility tree.
CAPACITY_FIELD = (168, 93)
CURRENT_FIELD = (168, 119)
HOURS = (202, 162)  # Label4
MINUTES = (262, 162)  # Label9
CHECK_BOXES = {"ENG": (218, 56), "RUS": (282, 56)}
FIELD_LENGTH = 32767  # the characters a field holds at most

# The captions that change with the language, by the top-left corners of their labels.
ENGLISH = {(42, 95): "Battery capacity ma/h", (66, 122): "Charging rate ma/h",
           (72, 24): "Charge time calculator Ni-Cd  Ni-Mh", (58, 162): "Charge time:",
           (168, 216): "Calculate", (280, 96): "What is this?", (280, 120): "What is this?",
           (233, 168): "H.", (289, 168): "Min."}
RUSSIAN = {(42, 95): "Ёмкость аккумов ma/h", (66, 122): "Ток зарядки ma/h",
           (72, 24): "Расчёт времени зарядки Ni-Cd  Ni-Mh", (58, 162): "Время зарядки:",
           (168, 216): "Расчитать", (280, 96): "Что это?", (280, 120): "Что это?",
           (233, 168): "Час.", (289, 168): "Мин."}

# The help photographs as files, and how far the program's decoding may stray from
# ImageMagick's (another inverse DCT: a few levels).
PHOTOS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
PHOTO_TOLERANCE = 4
# (help label point, photograph file, where the photograph shows)
CELLS_HELP = ((285, 100), "image2.jpg", Rect(360, 8, 193, 193))
CHARGER_HELP = ((285, 124), "image1.jpg", Rect(360, 32, 193, 193))


@contextlib.contextmanager
def step(what):
    """Names the step of a sequence that failed; the later steps build on it, so none runs."""
    try:
        yield
    except Exception as error:
        raise AssertionError(f"at the step {what}: {error}") from error


def decoded_photo(name):
    """A photograph of the resources folder as raw 8-bit RGB, decoded by ImageMagick."""
    return subprocess.run(["convert", os.path.join(PHOTOS, name), "-depth", "8", "rgb:-"],
                          check=True, capture_output=True, timeout=60).stdout


def type_and_calculate(xs, at, capacity, current):
    """Types `capacity` into the capacity field and `current` into the next one, and clicks
    Calculate, as a user does; `at` turns a window point into a screen point."""
    xs.click(*at((CAPACITY_FIELD[0] + 30, CAPACITY_FIELD[1] + 10)))
    xs.type_text(capacity)
    xs.key("Tab")
    xs.type_text(current)
    xs.click(*at(CALCULATE_RIM))


def centre(rect):
    return rect.x + rect.width // 2, rect.y + rect.height // 2


def shifted(point, dx, dy):
    return point[0] + dx, point[1] + dy


class Charge:
    """One running program with its window shown and focused. With `accessible` it offers
    its accessibility tree, and starting waits until its controls are in it. `wrapper` is
    a command that runs it (prlimit with its options, say)."""

    def __init__(self, xs, exe=None, accessible=True, env=None, wrapper=()):
        self.xs = xs
        started = time.monotonic()
        self.app = xs.launch([*wrapper, exe or charge_exe()],
                             env={**(ACCESSIBILITY_ENV if accessible else {}), **(env or {})})
        self.win = self.app.wait_window()
        self.seconds_to_window = time.monotonic() - started  # launched to painted
        self.win.wait_focused()
        if accessible:
            poll(lambda: any(a.depth == 2 for a in self.app.accessible_tree()),
                 what="the window's controls in the accessibility tree")

    def stop(self):
        self.app.stop()
        poll(lambda: not self.app.windows(viewable=True), what="the program's windows to go")

    def at(self, point):
        """Screen position of a window-relative point, wherever the window is now."""
        x, y, _, _ = self.win.geometry()
        return x + point[0], y + point[1]

    def screenshot(self, area):
        """What the screen shows over a window-relative Rect."""
        return self.xs.screenshot(*self.at(area[:2]), *area[2:])

    def find_control(self, point, tree=None):
        """The control whose top-left corner is at window point `point`, from the
        accessibility tree; None unless exactly one is there."""
        tree = tree if tree is not None else self.app.accessible_tree()
        at = self.at(point)
        found = [a for a in tree if a.depth == 2 and a.rect is not None and a.rect[:2] == at]
        return found[0] if len(found) == 1 else None

    def control(self, point, tree=None):
        """As find_control, but it is an error when the control is not there."""
        control = self.find_control(point, tree)
        if control is None:
            raise AssertionError(f"no single control at {point}")
        return control

    def wait_control(self, point, condition, what):
        """Reads the accessibility tree until the control at `point` satisfies condition;
        returns that control."""
        def check():
            control = self.find_control(point)
            return control if control is not None and condition(control) else None
        return poll(check, what=what)

    def results(self, tree=None):
        tree = tree if tree is not None else self.app.accessible_tree()
        return self.control(HOURS, tree).name, self.control(MINUTES, tree).name

    def wait_results(self, expected):
        return poll(lambda: self.results() == expected, what=f"the results {expected}")

    def fill(self, point, text):
        """Replaces a field's text the way a user does: click in, select all, type."""
        xs = self.xs
        xs.click(*self.at((point[0] + 30, point[1] + 10)))
        xs.key("ctrl+a", "BackSpace")
        if text:
            xs.type_text(text)
        poll(lambda: self.control(point).text == text, what=f"the field to hold {text!r}")

    def settle(self, desktop):
        """Returns once the program has handled every input sent before: it shows a help
        picture only after handling the movement that follows them, in order. `desktop` is
        the colour the picture covers beside the panel."""
        xs = self.xs
        xs.move(*self.at(BARE_PANEL_POINT))
        xs.move(*self.at(HELP_LABEL))
        xs.wait_screen(lambda s: s.pixel(*self.at(BESIDE_PANEL)) != desktop,
                       what="the help picture")
        xs.move(*self.at(BARE_PANEL_POINT))
        xs.wait_screen(lambda s: s.pixel(*self.at(BESIDE_PANEL)) == desktop,
                       what="the help picture to go")

    def wait_error_box(self):
        """The error box once it shows, with the texts it holds."""
        box = self.xs.wait_client(pid=self.app.pid, window_type="DIALOG")
        texts = poll(lambda: [a.name for window, held in accessible_windows(
                                  self.app.accessible_tree())
                              if window.rect == box.geometry() for a in held
                              if a.role == "label"],
                     what="the error box's text")
        return box, texts

    def answer(self, box):
        """Answers an error box with Return, as a user does."""
        box.wait_focused()
        self.xs.key("Return")
        box.wait_closed()
