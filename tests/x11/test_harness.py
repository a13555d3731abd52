"""Checks the X session harness itself before it is trusted with the program, using two
small programs from x11-utils as stand-ins: xev, which reports every event it receives,
and xmessage, a message box with a default button."""

import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from xsession import Rect, XSession, poll, poll_while_working

DESKTOP = (0, 96, 128)  # distinct channels, so a red/blue mix-up shows
XEV_PLACE = Rect(400, 300, 300, 200)  # frame position and client size asked of openbox


def start_xev(xs, place=XEV_PLACE):
    app = xs.launch(["xev", "-name", "standin",
                     "-geometry", f"{place.width}x{place.height}+{place.x}+{place.y}",
                     "-event", "keyboard", "-event", "button", "-event", "structure"])
    return app, app.wait_window(title="standin")


def xev_events(app, kind):
    """The reports xev printed for events of `kind` ('ButtonPress', ...), in order."""
    return [report for report in app.output().split("\n\n")
            if report.lstrip().startswith(kind + " event")]


def buttons(app, kind):
    """(root x, root y, button) of each ButtonPress or ButtonRelease xev saw."""
    found = []
    for report in xev_events(app, kind):
        x, y = re.search(r"root:\((-?\d+),(-?\d+)\)", report).groups()
        found.append((int(x), int(y), int(re.search(r"button (\d+)", report).group(1))))
    return found


def keysyms(app):
    """The keysym names of the key presses xev saw, modifier keys left out."""
    names = [re.search(r"keysym 0x[0-9a-f]+, (\w+)\)", report).group(1)
             for report in xev_events(app, "KeyPress")]
    return [n for n in names if not n.startswith(("Shift", "Control", "Alt"))]


def raw_rgb(argv):
    """Raw 8-bit RGB from an ImageMagick command that writes rgb:- to stdout."""
    return subprocess.run(argv, check=True, capture_output=True, timeout=60).stdout


class HarnessTest(unittest.TestCase):
    def setUp(self):
        self.xs = self.enterContext(XSession(background=DESKTOP))

    def test_desktop_has_openbox_a_bus_and_the_colour_asked(self):
        xs = self.xs
        self.assertEqual(xs.wm_name, "Openbox")
        self.assertEqual(xs.screenshot().colours(), {DESKTOP})
        ask_bus = xs.launch(["dbus-send", "--session", "--print-reply",
                             "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                             "org.freedesktop.DBus.GetId"])
        self.assertEqual(ask_bus.wait_exit(), 0, ask_bus.output())
        self.assertNotEqual(xs.env["DBUS_SESSION_BUS_ADDRESS"],
                            os.environ.get("DBUS_SESSION_BUS_ADDRESS"))

    def test_window_is_found_by_pid_where_it_was_put(self):
        xs = self.xs
        app, win = start_xev(xs)
        self.assertEqual(app.windows(), [win])
        self.assertEqual(xs.clients(), [win])
        self.assertEqual((win.title, win.wm_state), ("standin", "normal"))

        frame, client = win.frame_geometry(), win.geometry()
        # A decorated window: openbox puts the frame's corner where the program asked.
        self.assertEqual(frame[:2], XEV_PLACE[:2])
        self.assertEqual(client[2:], XEV_PLACE[2:])
        self.assertTrue(frame.x <= client.x and client.x + client.width <= frame.x + frame.width
                        and frame.y < client.y
                        and client.y + client.height <= frame.y + frame.height, (frame, client))

        shot = xs.screenshot()
        right, bottom = frame.x + frame.width, frame.y + frame.height
        for x, y in ((frame.x - 1, frame.y + 5), (right, frame.y + 5), (frame.x + 5, bottom),
                     (frame.x + 5, frame.y - 1), (0, 0), (1279, 1023)):
            self.assertEqual(shot.pixel(x, y), DESKTOP, (x, y))
        self.assertIsNone(xs.screenshot(*client).find(DESKTOP))
        self.assertNotEqual(shot.pixel(client.x + client.width // 2, client.y + client.height // 2),
                            DESKTOP)

    def test_screenshot_agrees_with_imagemagick(self):
        xs = self.xs
        start_xev(xs)
        shot = xs.screenshot()
        self.assertEqual(shot.rgb, raw_rgb(["import", "-display", xs.display_name, "-window",
                                            "root", "-depth", "8", "rgb:-"]))
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "screen.png")
            shot.save_png(path)
            self.assertEqual(raw_rgb(["convert", path, "-depth", "8", "rgb:-"]), shot.rgb)
        part = xs.screenshot(390, 290, 20, 30)
        self.assertEqual(part.rect, Rect(390, 290, 20, 30))
        self.assertEqual([part.pixel(x, y) for x in (390, 409) for y in (290, 319)],
                         [shot.pixel(x, y) for x in (390, 409) for y in (290, 319)])

    def test_mouse_and_keyboard_arrive_where_aimed(self):
        xs = self.xs
        app, win = start_xev(xs)
        win.wait_focused()
        c = win.geometry()
        xs.click(c.x + 50, c.y + 30, button=3)
        xs.double_click(c.x + 60, c.y + 40)
        xs.press(c.x + 10, c.y + 150, button=2)
        xs.release(c.x + 250, c.y + 160, button=2)
        xs.drag((c.x + 100, c.y + 100), (c.x + 200, c.y + 20))
        xs.type_text("1100 aZ,.")
        xs.key("Return", "Tab")

        expected_keys = ["1", "1", "0", "0", "space", "a", "Z", "comma", "period",
                         "Return", "Tab"]
        poll(lambda: len(keysyms(app)) >= len(expected_keys), what="xev to see the keys")
        self.assertEqual(keysyms(app), expected_keys)
        self.assertEqual(buttons(app, "ButtonPress"),
                         [(c.x + 50, c.y + 30, 3), (c.x + 60, c.y + 40, 1),
                          (c.x + 60, c.y + 40, 1), (c.x + 10, c.y + 150, 2),
                          (c.x + 100, c.y + 100, 1)])
        self.assertEqual(buttons(app, "ButtonRelease"),
                         [(c.x + 50, c.y + 30, 3), (c.x + 60, c.y + 40, 1),
                          (c.x + 60, c.y + 40, 1), (c.x + 250, c.y + 160, 2),
                          (c.x + 200, c.y + 20, 1)])
        self.assertEqual(xs.pointer(), (c.x + 200, c.y + 20))

    def test_close_through_window_manager_is_a_delete_request(self):
        app, win = start_xev(self.xs)
        win.close()
        self.assertEqual(app.wait_exit(), 0)  # xev ends itself on WM_DELETE_WINDOW
        self.assertIn("(WM_DELETE_WINDOW)", "".join(xev_events(app, "ClientMessage")))

    def test_box_found_by_title_and_answered_with_the_keyboard(self):
        xs = self.xs
        main_app, main_win = start_xev(xs)
        box_app = xs.launch(["xmessage", "-title", "Charge", "-default", "okay",
                             "-geometry", "+700+600", "Something went wrong."])
        box = xs.wait_client(title="Charge")
        self.assertEqual(box.pid, box_app.pid)
        self.assertEqual(xs.clients(), [main_win, box])
        with self.assertRaises(AssertionError):  # two windows: never pick one by chance
            xs.find_client()
        box.wait_focused()
        xs.key("Return")
        self.assertEqual(box_app.wait_exit(), 0)
        box.wait_closed()
        self.assertTrue(main_app.running())

    def test_minimise_and_restore_through_window_manager(self):
        xs = self.xs
        app, win = start_xev(xs)
        c = win.geometry()
        middle = (c.x + c.width // 2, c.y + c.height // 2)

        win.iconify()
        poll(win.is_iconic, what="the window to be iconic")
        self.assertIn("_NET_WM_STATE_HIDDEN", win.net_wm_state)
        xs.wait_screen(lambda shot: shot.pixel(*middle) == DESKTOP, what="the desktop to show")

        win.activate()
        poll(lambda: win.wm_state == "normal" and win.is_viewable(), what="the window back")
        self.assertNotIn("_NET_WM_STATE_HIDDEN", win.net_wm_state)
        xs.wait_screen(lambda shot: shot.pixel(*middle) != DESKTOP, what="the window to show")
        self.assertEqual(win.geometry(), c)


# Runs a session in a separate process that the test then ends in one of several ways.
SESSION_IN_CHILD = """
import sys, time
from xsession import XSession
with XSession() as xs:
    xs.launch(["xev"]).wait_window()
    print(xs.display_name, xs.work_dir, *xs.pids().values(), flush=True)
    if sys.argv[1] == "raise":
        raise RuntimeError("a failing test")
    time.sleep(600)  # until the test ends this process
"""

PR_SET_CHILD_SUBREAPER = 36


def gone(pid):
    """True once pid has ended; reaps it when it was orphaned to this process."""
    try:
        return os.waitpid(pid, os.WNOHANG)[0] == pid
    except ChildProcessError:  # not ours: someone else reaps it
        try:
            with open(f"/proc/{pid}/stat") as stat:
                return stat.read().rsplit(")", 1)[1].split()[0] == "Z"
        except FileNotFoundError:
            return True


class WaitWhileWorkingTest(unittest.TestCase):
    """poll_while_working waits as long as the processes named work, and no longer."""
    IDLE = 1.0

    def child(self, code):
        proc = subprocess.Popen([sys.executable, "-c", code])
        self.addCleanup(proc.wait)
        self.addCleanup(proc.kill)
        return proc

    def test_a_wait_outlasts_idle_while_a_child_of_the_process_works(self):
        # The work is done by a child of the process named, as a compositor's Xwayland.
        done = tempfile.mktemp(prefix="worked-")
        self.addCleanup(lambda: os.path.exists(done) and os.remove(done))
        work = f"import time\nend = time.monotonic() + 4\nwhile time.monotonic() < end: pass\n" \
               f"open({done!r}, 'w').close()\n"
        worker = self.child(f"import subprocess, sys, time\n"
                            f"subprocess.run([sys.executable, '-c', {work!r}])\n"
                            f"time.sleep(60)\n")
        start = time.monotonic()
        poll_while_working(lambda: os.path.exists(done), [worker.pid], "the work",
                           idle=self.IDLE)
        self.assertGreater(time.monotonic() - start, 2 * self.IDLE)

    def test_a_wait_on_processes_that_do_nothing_ends_after_idle(self):
        sleeper = self.child("import time; time.sleep(60)")
        start = time.monotonic()
        with self.assertRaisesRegex(TimeoutError, "did nothing"):
            poll_while_working(lambda: False, [sleeper.pid], "nothing", idle=self.IDLE)
        self.assertLess(time.monotonic() - start, 30)

    def test_the_ceiling_ends_a_wait_on_endless_work(self):
        spinner = self.child("while True: pass")
        with self.assertRaisesRegex(TimeoutError, "after 3 s"):
            poll_while_working(lambda: False, [spinner.pid], "nothing", idle=self.IDLE,
                               ceiling=3)


class TeardownTest(unittest.TestCase):
    def setUp(self):
        # Orphans of a killed session come to this process, which reaps them, instead of
        # lingering as zombies where init does not reap.
        libc = ctypes.CDLL(None)
        libc.prctl(PR_SET_CHILD_SUBREAPER, 1)
        self.addCleanup(libc.prctl, PR_SET_CHILD_SUBREAPER, 0)

    def test_nothing_outlives_the_session(self):
        cases = [("raise", None, 1),
                 ("wait", signal.SIGTERM, 128 + signal.SIGTERM),
                 ("wait", signal.SIGKILL, -signal.SIGKILL)]
        here = os.path.dirname(os.path.abspath(__file__))
        for mode, sig, status in cases:
            with self.subTest(mode=mode, signal=sig):
                child = subprocess.Popen([sys.executable, "-c", SESSION_IN_CHILD, mode],
                                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                         text=True, env={**os.environ, "PYTHONPATH": here})
                try:
                    display, work_dir, *pids = child.stdout.readline().split()
                    self.assertEqual(len(pids), 4, "Xvfb, dbus-daemon, openbox and xev")
                    if sig is not None:
                        child.send_signal(sig)
                    self.assertEqual(child.wait(60), status)
                finally:
                    if child.poll() is None:
                        child.kill()
                        child.wait()
                    child.stdout.close()
                poll(lambda: all(gone(int(p)) for p in pids), what=f"{pids} to end")
                socket = f"/tmp/.X11-unix/X{display.lstrip(':')}"
                poll(lambda: not os.path.exists(socket), what=f"{socket} to go")
                if sig == signal.SIGKILL:  # nobody was left to clean up
                    shutil.rmtree(work_dir)
                else:
                    self.assertFalse(os.path.exists(work_dir))


if __name__ == "__main__":
    unittest.main(verbosity=2)
