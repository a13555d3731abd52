"""The program and the session around it, on a real X server: what its error box quotes from
a field, read back as a screen reader reads it and measured on the screen; how it ends when
the session ends it (the signals of log-off, a closed terminal and Ctrl+C, or the X server
going away); and how it starts where there is no display at all."""

import os
import select
import signal
import struct
import subprocess
import tempfile
import unittest

from charge_window import CALCULATE_RIM, CAPACITY_FIELD, CURRENT_FIELD, FIELD_LENGTH, Charge, step
from xsession import ACCESSIBILITY_ENV, XSession, accessible_windows, charge_exe, poll


DESKTOP = (60, 30, 90)  # a colour the program draws nowhere
CALCULATE_CAPTION = (220, 228)  # on the caption of the Calculate control
CONVERSION_ERROR = "'{}' is not a valid floating point value."
# Whatever font the box uses at 96 dpi, an "x" is at least this wide and a line of text at
# least this high: enough to tell how many lines a text needs at the least.
MIN_X_WIDTH, MIN_LINE_HEIGHT = 5, 10

xs = XSession(background=DESKTOP)  # one session for the tests that do not end it
setUpModule, tearDownModule = xs.start, xs.close


def paste(window, field, text):
    """Replaces a field's text with text pasted from the clipboard, as a user does."""
    xs.set_clipboard(text)
    xs.click(*window.at((field[0] + 30, field[1] + 10)))
    xs.key("ctrl+a", "ctrl+v")
    poll(lambda: window.control(field).text == text, what="the field to hold the paste")


def inside(inner, outer):
    return (outer.x <= inner.x and inner.x + inner.width <= outer.x + outer.width
            and outer.y <= inner.y and inner.y + inner.height <= outer.y + outer.height)


class QuotedTextTest(unittest.TestCase):
    """One program: a capacity of 1100 and, in the current field, the text under test."""

    @classmethod
    def setUpClass(cls):
        cls.window = Charge(xs)
        paste(cls.window, CAPACITY_FIELD, "1100")

    @classmethod
    def tearDownClass(cls):
        cls.window.stop()

    def calculate_with_current(self, text):
        """The error box that calculating with `text` as the current brings up, and what it
        holds: [(role, name, extents)] of its labels and buttons."""
        w = self.window
        paste(w, CURRENT_FIELD, text)
        xs.click(*w.at(CALCULATE_RIM))
        box = xs.wait_client(pid=w.app.pid, window_type="DIALOG")
        self.addCleanup(lambda: box.exists() and box.is_viewable() and w.answer(box))

        def held():
            return [(a.role, a.name, a.rect) for window, objects in accessible_windows(
                        w.app.accessible_tree()) if window.rect == box.geometry()
                    for a in objects if a.role in ("label", "push button", "scroll bar")]
        return box, poll(held, what="the error box's contents")

    def test_a_screen_reader_hears_the_field_quoted_as_it_is(self):
        # (the text, as quoted when not as it is: a direction control shows as a mark)
        texts = [("<b>12</b>", None), ("a&lt;b", None), ("&", None), ("R&D <i>", None),
                 ("\u200f12\u202eabc\u202c", "\ufffd12\ufffdabc\ufffd"), ("e\u0301\u0308", None)]
        for text, quoted in texts:
            with step(repr(text)):
                box, held = self.calculate_with_current(text)
                self.assertEqual([name for role, name, _ in held if role == "label"],
                                 [CONVERSION_ERROR.format(quoted or text)])
                self.window.answer(box)

    def test_a_long_field_is_quoted_whole_in_a_box_on_the_screen(self):
        work_area = xs.work_area()
        for length in (400, FIELD_LENGTH):
            with step(f"{length} characters"):
                text = "x" * length
                box, held = self.calculate_with_current(text)
                frame = box.frame_geometry()
                self.assertTrue(inside(frame, work_area), f"{frame} beyond {work_area}")
                labels = [(name, rect) for role, name, rect in held if role == "label"]
                self.assertEqual([name for name, _ in labels], [CONVERSION_ERROR.format(text)])
                quote = labels[0][1]
                # Its lines are never wider than the box, and there are as many as the text
                # needs; when they are more than fit, a scroll bar inside the box reaches them.
                within = box.geometry()
                self.assertTrue(within.x <= quote.x and
                                quote.x + quote.width <= within.x + within.width, quote)
                lines = len(CONVERSION_ERROR.format(text)) * MIN_X_WIDTH // quote.width
                self.assertGreaterEqual(quote.height, lines * MIN_LINE_HEIGHT, quote)
                bars = [rect for role, _, rect in held
                        if role == "scroll bar" and rect.width > 0 and rect.height > 0]
                if length == 400:
                    self.assertTrue(inside(quote, within), f"{quote} beyond {within}")
                else:
                    self.assertFalse(inside(quote, within), f"{length} characters all in sight?")
                    self.assertTrue(bars and all(inside(bar, within) for bar in bars), held)
                ok = [rect for role, name, rect in held if role == "push button"]
                self.assertEqual(len(ok), 1)
                self.assertTrue(inside(ok[0], within), f"OK at {ok[0]} outside {within}")
                if length == FIELD_LENGTH:
                    xs.save_screenshot(f"error-box-{length}-characters.png")
                self.window.answer(box)  # with Return
                self.assertTrue(self.window.app.running())


class ClickAfterABoxTest(unittest.TestCase):
    def test_a_click_right_after_a_box_is_answered_is_taken(self):
        """Calculate, Return to the box and Calculate again, as fast as a user clicks: the
        click after the box is a click of its own, never the second half of a double-click
        with the one before the box."""
        w = Charge(xs, accessible=False)
        self.addCleanup(w.stop)
        xs.type_text("abc")
        xs.key("Tab")
        xs.type_text("250")
        caption = w.at(CALCULATE_CAPTION)
        xs.click(*caption)
        for attempt in range(8):
            with step(f"click {attempt + 1}"):
                box = xs.wait_client(pid=w.app.pid, window_type="DIALOG", painted=False)
                box.wait_focused()
                xs.xdotool("key", "Return", "mousemove", *caption, "click", 1)
                box.wait_closed()
        w.answer(xs.wait_client(pid=w.app.pid, window_type="DIALOG"))


class SessionEndTest(unittest.TestCase):
    def test_log_off_a_closed_terminal_and_ctrl_c_end_it_with_status_0(self):
        for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            with self.subTest(signal=sig.name):
                w = Charge(xs, accessible=False)
                os.kill(w.app.pid, sig)
                self.assertEqual(w.app.wait_exit(), 0, w.app.output())
                self.assertFalse(w.win.exists() and w.win.is_viewable())

    def test_the_signal_ends_it_while_an_error_box_is_up(self):
        w = Charge(xs, accessible=False)
        xs.type_text("abc")
        xs.key("Tab")
        xs.type_text("250")
        xs.click(*w.at(CALCULATE_RIM))
        box = xs.wait_client(pid=w.app.pid, window_type="DIALOG")
        os.kill(w.app.pid, signal.SIGTERM)
        self.assertEqual(w.app.wait_exit(), 0, w.app.output())
        self.assertFalse(box.exists() and box.is_viewable())

    def test_a_hang_up_it_was_started_to_ignore_stays_ignored(self):
        app = xs.launch(["nohup", charge_exe()], env=ACCESSIBILITY_ENV)
        app.wait_window()
        poll(app.accessible_tree, what="the program on the accessibility bus")
        os.kill(app.pid, signal.SIGHUP)
        xs.accessible_round_trip(app.pid)  # its loop has run since
        self.assertTrue(app.running())
        os.kill(app.pid, signal.SIGTERM)
        self.assertEqual(app.wait_exit(), 0, app.output())

    def test_a_signal_ends_it_while_the_x_server_is_stopped(self):
        with XSession(background=DESKTOP) as own:
            w = Charge(own, accessible=False)
            server = own.pids()["Xvfb"]
            os.kill(server, signal.SIGSTOP)
            try:
                os.kill(w.app.pid, signal.SIGTERM)
                self.assertEqual(w.app.wait_exit(), 0, w.app.output())
            finally:
                os.kill(server, signal.SIGCONT)

    def test_the_x_server_going_away_ends_it_with_status_0_and_one_line_of_its_own(self):
        with XSession(background=DESKTOP) as own:
            w = Charge(own, accessible=False)
            own.kill_server("Xvfb")
            self.assertEqual(w.app.wait_exit(), 0, w.app.output())
            line = (f"{os.path.basename(charge_exe())}: the display went away: the X server of "
                    f'the display "{own.display_name}" (DISPLAY) is gone.')
            self.assertEqual(w.app.output().splitlines()[-1:], [line], w.app.output())
            self.assertNotIn("X11 connection", w.app.output())


def xauthority_entry(cookie):
    """One entry of an authority file, for any display of any host."""
    def counted(data):
        return struct.pack(">H", len(data)) + data
    return (struct.pack(">H", 0xFFFF) + counted(b"") + counted(b"")
            + counted(b"MIT-MAGIC-COOKIE-1") + counted(cookie))


class RefusedConnectionTest(unittest.TestCase):
    def test_the_line_says_what_the_x_server_said(self):
        folder = tempfile.mkdtemp(prefix="charge-auth-")
        self.addCleanup(lambda: [os.remove(os.path.join(folder, f)) for f in os.listdir(folder)]
                        and os.rmdir(folder))
        server_auth, wrong_auth = os.path.join(folder, "server"), os.path.join(folder, "wrong")
        with open(server_auth, "wb") as out:
            out.write(xauthority_entry(os.urandom(16)))
        read_fd, write_fd = os.pipe()
        server = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-auth", server_auth,
                                   "-nolisten", "tcp"], pass_fds=(write_fd,),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(server.wait)
        self.addCleanup(server.kill)
        os.close(write_fd)
        number = b""
        while not number.endswith(b"\n"):  # the server says its number once it listens
            self.assertTrue(select.select([read_fd], [], [], 30)[0], "Xvfb did not start")
            chunk = os.read(read_fd, 64)
            self.assertTrue(chunk, "Xvfb ended")
            number += chunk
        os.close(read_fd)
        display = ":" + number.decode().strip()
        # (what the program hands the server, what the server answers)
        cases = [("no cookie at all", b"", "Authorization required"),
                 ("a wrong cookie", xauthority_entry(os.urandom(16)), "Invalid MIT-MAGIC-COOKIE")]
        for what, auth, said in cases:
            with self.subTest(what):
                with open(wrong_auth, "wb") as out:
                    out.write(auth)
                env = {**os.environ, "DISPLAY": display, "XAUTHORITY": wrong_auth,
                       "QT_QPA_PLATFORM": "xcb"}
                run = subprocess.run([charge_exe()], env=env, stdin=subprocess.DEVNULL,
                                     capture_output=True, timeout=60)
                self.assertEqual(run.returncode, 0, run.stderr)
                lines = run.stderr.decode().splitlines()
                self.assertEqual(len(lines), 1, run.stderr)
                self.assertIn(f'"{display}" (DISPLAY) refused the connection', lines[0])
                self.assertIn(said, lines[0])


class NoDisplayTest(unittest.TestCase):
    """Started where no display can be opened, the program says so in one line and ends with
    status 0, the status of a start-up that failed; it never aborts."""

    @staticmethod
    def unused_display():
        number = 1000
        while (os.path.exists(f"/tmp/.X11-unix/X{number}")
               or os.path.exists(f"/tmp/.X{number}-lock")):
            number += 1
        return f":{number}"

    def test_one_line_names_the_display_and_the_status_is_0(self):
        runtime = tempfile.mkdtemp(prefix="charge-runtime-")
        self.addCleanup(os.rmdir, runtime)
        os.chmod(runtime, 0o700)
        dead = self.unused_display()
        # (what the environment names, the variables set, what the line must say)
        cases = [
            ("no display at all", {}, ["neither DISPLAY nor WAYLAND_DISPLAY is set"]),
            ("an X display nobody serves", {"DISPLAY": dead},
             [f'cannot open the X display "{dead}" (DISPLAY)']),
            ("a Wayland display that is not there", {"WAYLAND_DISPLAY": "nonexistent"},
             ['cannot open the Wayland display "nonexistent"', "DISPLAY is not set"]),
            ("the same in a session with a runtime folder",
             {"WAYLAND_DISPLAY": "nonexistent", "XDG_RUNTIME_DIR": runtime},
             ['cannot open the Wayland display "nonexistent"', "DISPLAY is not set"]),
            ("an X display nobody serves, asked for by name",
             {"DISPLAY": dead, "QT_QPA_PLATFORM": "xcb"},
             [f'cannot open the X display "{dead}" (DISPLAY)']),
        ]
        base = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                             "XDG_RUNTIME_DIR")}
        for what, variables, said in cases:
            with self.subTest(what):
                run = subprocess.run([charge_exe()], env={**base, **variables},
                                     stdin=subprocess.DEVNULL, capture_output=True,
                                     timeout=60)
                self.assertEqual(run.returncode, 0, run.stderr)  # a signal would be negative
                self.assertEqual(run.stdout, b"")
                lines = run.stderr.decode().splitlines()
                self.assertEqual(len(lines), 1, run.stderr)
                for words in said + ["DISPLAY=:0"]:
                    self.assertIn(words, lines[0])


if __name__ == "__main__":
    unittest.main(verbosity=2)
