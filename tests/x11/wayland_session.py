"""A private Wayland session for GUI tests: weston on a socket of its own (XDG_RUNTIME_DIR a
private folder, mode 0700), with Xwayland when asked, on one of two of weston's backends:

  "x11"       weston's output is a window that fills a private Xvfb (an XSession, kept in
              `outer`). Input sent to that Xvfb with xdotool reaches weston's seat, and
              weston's output is read from that Xvfb's screen: real pointer and keyboard
              input, real pixels. Output coordinates are that screen's coordinates.
  "headless"  no X server and no seat at all; the output is read with weston-screenshooter,
              which weston serves only with its debug protocol on.

    with WestonSession("x11", xwayland=True) as ws:
        app = ws.launch([exe])                  # a Wayland client: WAYLAND_DISPLAY only
        app = ws.launch([exe], xwayland=True)   # DISPLAY names Xwayland as well
        ws.screenshot().pixel(5, 5) == ws.background
        ws.outer.click(300, 400)

Both kinds of client get XDG_SESSION_TYPE=wayland, as in a desktop's Wayland session. A
weston that is missing or that cannot start raises WestonUnavailable; everything started
here ends on close, whatever happened. Every wait is bounded.
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile

from Xlib import X

from xsession import (DEFAULT_TIMEOUT, SCREEN_SIZE, _SCRUBBED_VARIABLES, Scaffold, Screenshot,
                      XSession, _stop, poll)

BACKENDS = {"x11": "x11-backend.so", "headless": "headless-backend.so"}
SOCKET = "wayland-test"
# The Xvfb under weston's output; weston covers it all once it runs, so that this colour
# showing anywhere means weston's output is not where the tests expect it.
OUTER_BACKGROUND = (0, 0, 0)
PARKED_POINTER = 48  # the side of the square at the output's corner where the pointer rests


class WestonUnavailable(RuntimeError):
    """weston is not installed, or it ended before it served its socket."""


class WestonSession:
    def __init__(self, backend="x11", xwayland=False, background=(40, 110, 60),
                 size=SCREEN_SIZE, timeout=DEFAULT_TIMEOUT):
        if backend not in BACKENDS:
            raise ValueError(f"backend must be one of {sorted(BACKENDS)}, not {backend!r}")
        self.backend = backend
        self.xwayland = xwayland
        self.background = tuple(background)
        self.size = tuple(size)
        self.timeout = timeout
        self.outer = None  # the XSession under weston's output (x11 backend)
        self.runtime_dir = None
        self.env = None  # what a Wayland client gets
        self.xwayland_display = None  # ":N" once Xwayland answers
        self._weston = None
        # Its folder and what it started: the outer session's on the x11 backend.
        self.scaffold = None

    @property
    def work_dir(self):
        """Logs, the runtime folder, screenshots; removed at close."""
        return self.scaffold.work_dir if self.scaffold is not None else None

    # --- start and stop -------------------------------------------------------------

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.close()
        return False

    def start(self):
        if shutil.which("weston") is None:
            raise WestonUnavailable("weston is not installed (Debian package weston)")
        try:
            if self.backend == "x11":
                self.outer = XSession(background=OUTER_BACKGROUND, size=self.size,
                                      timeout=self.timeout).start()
                self.scaffold = self.outer.scaffold
                self.runtime_dir = self.outer.env["XDG_RUNTIME_DIR"]
                server_env = dict(self.outer.env)
            else:
                self.scaffold = Scaffold("weston-").open()
                self.runtime_dir = os.path.join(self.work_dir, "runtime")
                os.mkdir(self.runtime_dir, 0o700)
                # No X server, and no bus: nothing here may reach the caller's desktop.
                server_env = {k: v for k, v in os.environ.items()
                              if k not in _SCRUBBED_VARIABLES
                              and k not in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS")}
                server_env["XDG_RUNTIME_DIR"] = self.runtime_dir
            self.env = {k: v for k, v in server_env.items()
                        if k not in ("DISPLAY", "QT_QPA_PLATFORM")}
            self.env.update(WAYLAND_DISPLAY=SOCKET, XDG_SESSION_TYPE="wayland")
            self._start_weston(server_env)
            if self.xwayland:
                self._start_xwayland()
        except BaseException:
            self.close()
            raise
        return self

    def close(self):
        # Programs first, then weston (the last server started), then the rest.
        if self.outer is not None:
            self.outer.close()
            self.outer = None
        elif self.scaffold is not None:
            self.scaffold.close()
        self.scaffold = None
        self._weston = None

    def end_compositor(self, how):
        """Ends weston under its clients by the signal `how`: SIGKILL as a crash, SIGTERM as
        a user closing it; then waits until it has gone."""
        self._weston.send_signal(how)
        self._weston.wait(self.timeout)

    def _stop_weston(self, weston):
        # Asked alone first, weston shuts Xwayland down and takes its sockets and lock file
        # away; then whatever else it started (the shell's client) goes with its process
        # group, which outlives it.
        weston.send_signal(signal.SIGTERM)
        try:
            weston.wait(self.timeout)
        except subprocess.TimeoutExpired:
            _stop(weston)
        try:
            os.killpg(weston.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass

    def _path(self, name):
        return os.path.join(self.work_dir, name)

    def log(self):
        """What weston has logged so far."""
        try:
            with open(self._path("weston.log"), "rb") as log:
                return log.read().decode("utf-8", "replace")
        except OSError:
            return ""

    def _start_weston(self, env):
        r, g, b = self.background
        config = self._path("weston.ini")
        with open(config, "w") as out:
            # No idle fade or lock, no panel, and no animation that would put a window's
            # pixels anywhere but at its place.
            out.write("[core]\nidle-time=0\n"
                      f"[shell]\nbackground-color=0xff{r:02x}{g:02x}{b:02x}\n"
                      "panel-position=none\nlocking=false\nanimation=none\n"
                      "close-animation=none\nstartup-animation=none\nfocus-animation=none\n")
        argv = ["weston", f"--backend={BACKENDS[self.backend]}", "--use-pixman",
                f"--socket={SOCKET}", f"--config={config}", f"--log={self._path('weston.log')}"]
        width, height = self.size
        argv += [f"--width={width}", f"--height={height}"]
        # On the x11 backend the output fills the outer screen, at 0,0; the size is asked
        # all the same, or the shell would keep the one weston starts with and leave the
        # rest black. Headless, the screenshooter needs the debug protocol.
        argv.append("--fullscreen" if self.backend == "x11" else "--debug")
        if self.xwayland:
            argv.append("--xwayland")
        self._weston = self.scaffold.spawn("weston-output", argv, env, stop=self._stop_weston)
        socket = os.path.join(self.runtime_dir, SOCKET)

        def serving():
            if self._weston.poll() is not None:
                raise WestonUnavailable(f"weston ended with status {self._weston.returncode} "
                                        f"before it served its socket:\n{self.log()}")
            return os.path.exists(socket)
        poll(serving, self.timeout, "weston's socket")
        # Ready once the shell has painted the desktop over the whole output, and (x11
        # backend) weston draws its pointer where the outer pointer is.
        def ready():
            if self.outer is not None:
                self._sync_pointer()
            return self.desktop_bare(self.screenshot())
        try:
            poll(ready, self.timeout, "weston's desktop")
        except TimeoutError as error:
            raise RuntimeError(f"{error}; weston's log:\n{self.log()}") from None

    def desktop_bare(self, shot):
        """Whether the screenshot of the whole output shows nothing but the desktop, and the
        pointer parked where park_pointer puts it (x11 backend)."""
        width, height = shot.rect.width, shot.rect.height
        desktop = bytes(self.background)
        if self.outer is None:
            return shot.rgb == desktop * (width * height)
        left, top = self.parked_area()[:2]
        row = width * 3
        above = shot.rgb[:top * row]
        beside = b"".join(shot.rgb[y * row:y * row + left * 3] for y in range(top, height))
        pointer = b"".join(shot.rgb[y * row + left * 3:(y + 1) * row] for y in range(top, height))
        return (above == desktop * (top * width) and beside == desktop * (left * (height - top))
                and pointer != desktop * ((width - left) * (height - top)))

    def _start_xwayland(self):
        # weston starts Xwayland when the first X client connects; it names the display
        # as soon as it listens for one.
        found = poll(lambda: re.search(r"xserver listening on display (:\d+)", self.log()),
                     self.timeout, "weston to listen for X clients")
        display = found.group(1)

        # X clients are only shown once weston's X window manager runs; xprop's connection
        # itself starts Xwayland.
        def managing():
            answer = subprocess.run(["xprop", "-display", display, "-root",
                                     "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                    stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                    timeout=self.timeout)
            return answer.returncode == 0 and "window id" in answer.stdout
        poll(managing, self.timeout, f"weston's X window manager on {display}")
        self.xwayland_display = display

    # --- programs -------------------------------------------------------------------

    def launch(self, argv, xwayland=False, env=None):
        """Starts argv as a client: of weston, or with `xwayland` of Xwayland as well (both
        WAYLAND_DISPLAY and DISPLAY set, as in a desktop's Wayland session). `env` adds to
        the environment; a None value removes that variable."""
        full_env = dict(self.env)
        if xwayland:
            if self.xwayland_display is None:
                raise RuntimeError("the session was started without Xwayland")
            full_env["DISPLAY"] = self.xwayland_display
        for key, value in (env or {}).items():
            if value is None:
                full_env.pop(key, None)
            else:
                full_env[key] = str(value)
        if self.outer is not None:
            # Through the outer session, whose accessibility reader can then read it.
            changes = {k: full_env.get(k) for k in set(self.outer.env) | set(full_env)}
            return self.outer.launch(argv, env=changes)
        return self.scaffold.launch(self, argv, full_env)

    def xwayland_windows(self, pid):
        """The ids of the shown X windows of Xwayland that say they belong to process `pid`
        (_NET_WM_PID)."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                               env={**self.env, "DISPLAY": self.xwayland_display},
                               stdin=subprocess.DEVNULL, capture_output=True, text=True,
                               timeout=self.timeout)
        return [int(w) for w in found.stdout.split()]

    # --- the screen -----------------------------------------------------------------

    def screenshot(self, x=0, y=0, width=None, height=None):
        """What weston's output shows in the rectangle (the whole output by default)."""
        if self.outer is not None:
            return self.outer.screenshot(x, y, width, height)
        shot = self._screenshooter()
        right = shot.rect.width if width is None else min(x + width, shot.rect.width)
        bottom = shot.rect.height if height is None else min(y + height, shot.rect.height)
        x, y = max(x, 0), max(y, 0)
        row = shot.rect.width * 3
        rgb = b"".join(shot.rgb[top * row + x * 3:top * row + right * 3]
                       for top in range(y, bottom))
        return Screenshot(x, y, right - x, bottom - y, rgb)

    def _screenshooter(self):
        # It writes a PNG named after the second it was taken into the current folder: one
        # fresh folder for each.
        folder = tempfile.mkdtemp(dir=self.work_dir, prefix="shot-")
        try:
            taken = subprocess.run(["weston-screenshooter"], cwd=folder, env=self.env,
                                   stdin=subprocess.DEVNULL, capture_output=True,
                                   timeout=self.timeout)
            files = os.listdir(folder)
            if taken.returncode != 0 or len(files) != 1:
                raise RuntimeError(f"weston-screenshooter failed ({taken.returncode}):\n"
                                   f"{taken.stderr.decode('utf-8', 'replace')}")
            ppm = subprocess.run(["convert", os.path.join(folder, files[0]), "-depth", "8",
                                  "ppm:-"], check=True, capture_output=True,
                                 timeout=self.timeout).stdout
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
        width, height = int(header.group(1)), int(header.group(2))
        return Screenshot(0, 0, width, height, ppm[header.end():])

    def wait_screen(self, condition, rect=None, timeout=None, what="the screen"):
        """Takes screenshots (of `rect`, default the whole output) until condition(shot)
        is true; returns that screenshot."""
        found = []

        def check():
            shot = self.screenshot(*(rect or ()))
            if condition(shot):
                found.append(shot)
                return True
            return False
        poll(check, timeout or self.timeout, what)
        return found[0]

    # --- the pointer (x11 backend; headless has none) ----------------------------------

    def parked_area(self):
        """Where weston draws the pointer parked by park_pointer: the bottom right corner of
        its output (a Rect-like tuple)."""
        width, height = self.size
        return (width - PARKED_POINTER, height - PARKED_POINTER, PARKED_POINTER, PARKED_POINTER)

    def park_pointer(self):
        """Moves the pointer into parked_area(), out of the way of what a test looks at."""
        left, top = self.parked_area()[:2]
        self.outer.move(left + PARKED_POINTER // 2, top + PARKED_POINTER // 2)

    def _sync_pointer(self):
        # weston's x11 backend moves its pointer by the outer pointer's moves, and learns
        # where the outer pointer is only when the pointer enters weston's window. That entry
        # can be lost while weston maps its window, and weston's pointer is then elsewhere for
        # good. A window mapped under the pointer for a moment makes it leave and enter again.
        self.park_pointer()
        outer = self.outer
        x, y = outer.pointer()
        cover = outer.root.create_window(x, y, 1, 1, 0, X.CopyFromParent, X.InputOnly,
                                         X.CopyFromParent, override_redirect=True)
        cover.map()
        outer.display.sync()
        cover.destroy()
        outer.display.sync()
