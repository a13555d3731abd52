"""Start-up where the process is starved, on a real X server: under low limits of file
descriptors and address space the program shows its window or ends with status 0 and one last
line that names the limit, never hanging and never blaming the display; while it waits on an X
server that does not answer, the session's signals end it with status 0; whatever start-up
wrote reaches standard error, however the process ends; and without any usable font it says
so in one warning line."""

import os
import re
import select
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time
import unittest

from Xlib.error import XError

from charge_window import CALCULATE_RIM, CAPACITY_FIELD, CURRENT_FIELD, Charge, step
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
    # How a start ends that a limit stopped before any code of the program ran: the
    # dynamic loader could not load a library (127), or a library's own initialiser could
    # not allocate (std::bad_alloc, SIGABRT). Where that happens depends on the build's
    # memory map (an address space of 80 MB is enough for a RelWithDebInfo build to reach
    # its own code, not for a Release one); the manual page lists it under BUGS.
    BEFORE_ITS_CODE = {127, -signal.SIGABRT}

    def start(self, limit, env=None):
        if limit.startswith("--as="):
            # The dynamic loader logs each program whose initialisers it starts; the log
            # says whether the program's own code began. (It holds the log's descriptor
            # open, so the rows of descriptors go without.)
            loader_log = tempfile.mkdtemp(prefix="loader-")
            self.addCleanup(shutil.rmtree, loader_log, ignore_errors=True)
            env = dict(env or {}, LD_DEBUG="files",
                       LD_DEBUG_OUTPUT=os.path.join(loader_log, "ld"))
        else:
            loader_log = None
        app = xs.launch(["prlimit", limit, "--", charge_exe()], env=env)
        app.loader_log = loader_log
        self.addCleanup(app.stop)
        return app, window_or_end(app, xs)

    @staticmethod
    def ended_before_its_code(app):
        if app.loader_log is None:
            return False
        logged = ""
        for name in os.listdir(app.loader_log):
            with open(os.path.join(app.loader_log, name), errors="replace") as log:
                logged += log.read()
        return f"initialize program: {charge_exe()}" not in logged

    def test_a_starved_start_shows_the_window_or_names_the_limit(self):
        for limit, named in self.STARVED:
            with self.subTest(limit=limit):
                app, (what, result) = self.start(limit)
                output = app.output()
                if what == "window":
                    os.kill(app.pid, signal.SIGTERM)
                    self.assertEqual(app.wait_exit(), 0, output)
                    continue
                if result in self.BEFORE_ITS_CODE and self.ended_before_its_code(app):
                    print(f"{limit}: ended ({result}) before its own code began: "
                          f"{last_line(output)}", flush=True)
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


def threads(pid):
    return len(os.listdir(f"/proc/{pid}/task"))


class LateLimitsTest(unittest.TestCase):
    """Limits that let the program start must not stop it later: the largest paints it
    makes (a box quoting two full fields, every pixel doubled) start no thread."""
    DIGITS = "7" * 40_000  # pasted into both fields; each keeps what a field holds

    def start(self, limit, env=None):
        w = Charge(xs, accessible=False, env=env, wrapper=["prlimit", limit, "--"])
        self.addCleanup(w.app.stop)
        return w

    def end(self, w):
        os.kill(w.app.pid, signal.SIGTERM)
        self.assertEqual(w.app.wait_exit(), 0, w.app.output())

    def test_a_box_quoting_two_full_fields_under_a_tight_address_space(self):
        for limit in ("--as=122683392", "--as=126877696", "--as=131072000"):  # 117, 121, 125 MiB
            with step(limit):
                w = self.start(limit)
                started_with = threads(w.app.pid)
                xs.set_clipboard(self.DIGITS)
                for field in (CAPACITY_FIELD, CURRENT_FIELD):
                    xs.click(*w.at((field[0] + 30, field[1] + 10)))
                    xs.key("ctrl+a", "ctrl+v")
                xs.click(*w.at(CALCULATE_RIM))
                # Laying out two full fields takes a loaded machine long.
                box = xs.wait_client(pid=w.app.pid, window_type="DIALOG",
                                     working=[w.app.pid])
                self.assertEqual(threads(w.app.pid), started_with)
                w.answer(box)
                w.settle(DESKTOP)  # the window answers again
                self.end(w)

    def test_the_first_paint_at_twice_the_size_under_a_tight_address_space(self):
        w = self.start("--as=122683392", env={"QT_SCALE_FACTOR": "2"})  # 117 MiB, painted
        self.end(w)


class StandardStreamsTest(unittest.TestCase):
    def test_with_standard_error_closed_the_window_shows(self):
        # Without a runtime folder Qt warns once the display is open.
        app = xs.launch(["sh", "-c", 'exec "$0" 2>&-', charge_exe()],
                        env={"XDG_RUNTIME_DIR": None})
        self.addCleanup(app.stop)
        app.wait_window()
        os.kill(app.pid, signal.SIGTERM)
        self.assertEqual(app.wait_exit(), 0, app.output())

    def test_a_reader_gone_from_standard_error_does_not_end_it_by_a_signal(self):
        read_end, write_end = os.pipe()
        os.close(read_end)  # as `charge 2>&1 | true` once true has ended
        try:
            env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
            run = subprocess.run([charge_exe()], env=env, stdin=subprocess.DEVNULL,
                                 stdout=write_end, stderr=write_end, timeout=60)
        finally:
            os.close(write_end)
        self.assertEqual(run.returncode, 0)  # -13: SIGPIPE ended it


class CutConnection:
    """A display of its own in front of the session's X server that passes everything on
    until the server has sent `replies` pieces, then goes away as a killed server does: the
    connections end and nobody listens on its socket any more. `replies` None passes
    everything and counts."""

    def __init__(self, session, replies=None):
        self.replies = replies
        self.sent = 0
        number = 3000
        while os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(
                f"/tmp/.X11-unix/X{number}"):
            number += 1
        self.display = f":{number}"
        self.lock = f"/tmp/.X{number}-lock"
        with open(self.lock, "x") as lock:
            lock.write(f"{os.getpid():10d}\n")
        self.path = f"/tmp/.X11-unix/X{number}"
        self.server_path = "/tmp/.X11-unix/X" + session.display_name.lstrip(":")
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(self.path)
        self.listener.listen(8)
        self.closing = threading.Event()
        self.gone = threading.Event()
        self.go_now = threading.Event()
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        pairs = []
        listening = [self.listener]
        while not self.closing.is_set():
            if self.go_now.is_set():
                self._go_away(pairs)
                return
            ready = select.select(listening + [s for pair in pairs for s in pair], [], [], 0.05)[0]
            for sock in ready:
                if sock is self.listener:
                    client, _ = self.listener.accept()
                    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                    server.connect(self.server_path)
                    pairs.append((client, server))
                    continue
                pair = next((p for p in pairs if sock in p), None)
                if pair is None:  # closed with its pair earlier in this round
                    continue
                try:
                    data = sock.recv(65536)
                    if sock is pair[1] and data:
                        if self.replies is not None and self.sent >= self.replies:
                            self._go_away(pairs)
                            return
                        self.sent += 1
                    if data:
                        (pair[0] if sock is pair[1] else pair[1]).sendall(data)
                        continue
                except OSError:  # one end went away
                    pass
                for s in pair:
                    s.close()
                pairs.remove(pair)
        self._go_away(pairs)

    def _go_away(self, pairs):
        self.listener.close()  # the socket file stays, as a killed server leaves it
        for pair in pairs:
            for s in pair:
                s.close()
        self.gone.set()

    def close(self):
        self.closing.set()
        self.thread.join()
        for path in (self.path, self.lock):
            if os.path.exists(path):
                os.remove(path)


class ServerGoneWhileStartingTest(unittest.TestCase):
    @staticmethod
    def shown(app):
        """Whether the program shows a window; through the stand-in display the server takes
        the stand-in for its owner, so the program's own word is asked."""
        for client in xs.clients(viewable=True):
            try:
                if client.net_wm_pid == app.pid:
                    return True
            except XError:  # gone since it was listed: a start cut short takes its window
                pass
        return False

    def launch(self, replies):
        proxy = CutConnection(xs, replies)
        self.addCleanup(proxy.close)
        # Shared memory comes with descriptors passed over the socket, which the stand-in
        # does not pass on.
        app = xs.launch([charge_exe()], env={"DISPLAY": proxy.display, "QT_XCB_NO_MITSHM": "1"})
        self.addCleanup(app.stop)
        return proxy, app

    def test_the_x_server_going_away_at_any_moment_of_start_up_ends_it_with_status_0(self):
        proxy, app = self.launch(None)
        poll(lambda: self.shown(app), what="the window through the stand-in display")
        os.kill(app.pid, signal.SIGTERM)
        self.assertEqual(app.wait_exit(), 0, app.output())
        through_start_up = proxy.sent
        cuts = sorted(set(range(0, through_start_up + 1, max(1, through_start_up // 40))))
        print(f"{through_start_up} pieces from the server until the window showed; cut after "
              f"{cuts}", flush=True)
        for replies in cuts:
            with self.subTest(replies=replies):
                proxy, app = self.launch(replies)
                try:
                    poll(lambda: proxy.gone.is_set() or not app.running()
                         or self.shown(app), what="the server to go away, the program "
                         "to end or its window to show")
                except TimeoutError:
                    # On a busy machine the window manager may not have mapped the window
                    # yet while the server has nothing more to say: the program waits, and
                    # the server going away now is as good a moment as any.
                    pass
                proxy.go_now.set()  # this start needed fewer pieces, if it had not gone
                self.assertEqual(app.wait_exit(), 0, app.output())  # negative: a signal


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
