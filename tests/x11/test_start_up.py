"""Start-up where the process is starved, on a real X server: under low limits of file
descriptors and address space the program shows its window or ends with status 0 and one last
line that names the limit, never hanging and never blaming the display; while it waits on an X
server that does not answer, the session's signals end it with status 0; whatever start-up
wrote reaches standard error, however the process ends; and without any usable font it says
so in one warning line."""

import os
import re
import signal
import tempfile
import time
import unittest

from charge_window import Charge, step
from xsession import POLL_INTERVAL, XSession, charge_exe, poll

DESKTOP = (40, 80, 40)  # a colour the program draws nowhere
# Qt's own debug lines about loading its platform plugin, turned on: they are written while
# the display is being opened, the moment start-up holds standard error back.
PLUGIN_DEBUG_LINES = {"QT_LOGGING_RULES": "qt.qpa.plugin.debug=true"}
PLUGIN_DEBUG_LINE = "init_platform called"

xs = XSession(background=DESKTOP)  # one session for the tests that leave the server running
setUpModule, tearDownModule = xs.start, xs.close


def window_or_end(app, session):
    """('window', client) once the program shows a window, ('ended', status) once it ends;
    fails when it does neither, as a start-up that hangs."""
    def outcome():
        if not app.running():
            return ("ended", app.proc.returncode)
        client = session.find_client(pid=app.pid)
        return ("window", client) if client is not None else None
    return poll(outcome, what=f"{app.name} to show a window or end")


def last_line(output):
    lines = [line for line in output.splitlines() if line.strip()]
    return lines[-1] if lines else ""


class LimitsTest(unittest.TestCase):
    # (limit as prlimit takes it, the words that name it in the program's last line)
    STARVED = [("--nofile=8", "(ulimit -n)"), ("--nofile=9", "(ulimit -n)"),
               ("--nofile=10", "(ulimit -n)"), ("--nofile=12", "(ulimit -n)"),
               ("--as=80000000", "(ulimit -v)"), ("--as=90000000", "(ulimit -v)"),
               ("--as=100000000", "(ulimit -v)"), ("--as=120000000", "(ulimit -v)")]
    ROOMY = ["--nofile=64", "--as=300000000"]

    def start(self, limit, env=None):
        app = xs.launch(["prlimit", limit, "--", charge_exe()], env=env)
        self.addCleanup(app.stop)
        return app, window_or_end(app, xs)

    def test_a_starved_start_shows_the_window_or_names_the_limit(self):
        for limit, named in self.STARVED:
            with self.subTest(limit=limit):
                app, (what, result) = self.start(limit)
                output = app.output()
                if what == "window":
                    os.kill(app.pid, signal.SIGTERM)
                    self.assertEqual(app.wait_exit(), 0, output)
                    continue
                self.assertEqual(result, 0, output)  # negative: a signal ended it
                line = last_line(output)
                self.assertTrue(line.startswith("charge: cannot start: "), output)
                self.assertIn(named, line)
                self.assertNotIn("cannot open", output)
                self.assertNotIn("no display", output)
                print(f"{limit}: {line}", flush=True)

    def test_limits_with_room_to_start_show_the_window(self):
        for limit in self.ROOMY:
            with self.subTest(limit=limit):
                app, (what, result) = self.start(limit)
                self.assertEqual(what, "window", app.output())
                os.kill(app.pid, signal.SIGTERM)
                self.assertEqual(app.wait_exit(), 0, app.output())


def status_field(pid, name):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(name + ":"):
                return line.split(":", 1)[1].strip()
    raise KeyError(name)


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return fields[0], int(fields[11]) + int(fields[12])  # state, utime + stime


def wait_blocked(app):
    """Returns once the program catches SIGTERM and has been asleep, using no processor
    time, for a while: it is waiting on something."""
    def caught():
        return int(status_field(app.pid, "SigCgt"), 16) & (1 << (signal.SIGTERM - 1))
    poll(caught, what="the program to catch SIGTERM")
    still = []

    def asleep():
        state, ticks = cpu_ticks(app.pid)
        still.append((state, ticks))
        recent = still[-int(0.5 / POLL_INTERVAL):]
        return (len(recent) == int(0.5 / POLL_INTERVAL)
                and all(s == "S" and t == recent[0][1] for s, t in recent))
    poll(asleep, what="the program to wait")


class StarvedStartTest(unittest.TestCase):
    """The X server is stopped while the program starts: it waits for the server's first
    reply, with standard error held back."""

    def setUp(self):
        self.own = XSession(background=DESKTOP).start()
        self.addCleanup(self.own.close)
        server = self.own.pids()["Xvfb"]
        os.kill(server, signal.SIGSTOP)
        self.addCleanup(os.kill, server, signal.SIGCONT)  # before the session closes

    def starved(self):
        app = self.own.launch([charge_exe()], env=PLUGIN_DEBUG_LINES)
        self.addCleanup(app.stop)
        wait_blocked(app)
        return app

    def test_the_session_signals_end_it_with_status_0(self):
        for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            with self.subTest(signal=sig.name):
                app = self.starved()
                os.kill(app.pid, sig)
                self.assertEqual(app.wait_exit(), 0, app.output())
                self.assertIn(PLUGIN_DEBUG_LINE, app.output())

    def test_a_crash_still_shows_what_start_up_wrote(self):
        # GLib traps when it cannot make its wake-up pipe; Qt aborts on a fatal error.
        for sig in (signal.SIGTRAP, signal.SIGABRT):
            with self.subTest(signal=sig.name):
                app = self.starved()
                os.kill(app.pid, sig)
                self.assertEqual(app.wait_exit(), -sig, app.output())
                self.assertIn(PLUGIN_DEBUG_LINE, app.output())


class NoFontTest(unittest.TestCase):
    WARNING = re.compile(r"^charge: warning: .*font", re.MULTILINE)

    def test_no_usable_font_gives_one_warning_line_and_the_window(self):
        with tempfile.NamedTemporaryFile("w", suffix=".conf", delete=False) as config:
            config.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
                         "<fontconfig></fontconfig>\n")
        self.addCleanup(os.remove, config.name)
        for what, env, warnings in (("fonts", {}, 0),
                                    ("no fonts at all", {"FONTCONFIG_FILE": config.name}, 1)):
            with step(what):
                w = Charge(xs, accessible=False, env=env)
                w.stop()
                self.assertEqual(len(self.WARNING.findall(w.app.output())), warnings,
                                 w.app.output())


if __name__ == "__main__":
    unittest.main(verbosity=2)
