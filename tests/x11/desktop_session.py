"""The desktops people run, each as a private session for GUI tests: a Wayland compositor on
its X11 backend, its one output a window that fills a private Xvfb (mutter, KWin, sway,
weston), or an X window manager on the Xvfb itself (openbox, xfwm4 with its compositor on
and off). Input goes to the Xvfb through xdotool and reaches the compositor's seat as a
real pointer and keyboard; what the screen shows is read from the Xvfb. Every Wayland
session runs Xwayland, and a program is started as a user's desktop starts it: with
DISPLAY and WAYLAND_DISPLAY both set (DISPLAY alone on X11), XDG_SESSION_TYPE naming the
session, and no QT_QPA_PLATFORM.

    with desktop_session("kwin") as ds:
        app = ds.launch([exe])
        ds.screenshot().pixel(5, 5)
        ds.input.click(300, 400)

A desktop that is not installed, or that cannot start here, raises DesktopUnavailable;
everything started here ends on close, whatever happened. Every wait is bounded.

What each needs to run nested here, as root in a container:
- mutter and KWin want a session bus (the Xvfb session's);
- KWin's binary carries a file capability that a container cannot grant: a plain copy of
  it, keeping its name, runs;
- sway refuses to run as root: it runs as `nobody` (setpriv), whose Xwayland lets root's
  programs in (xhost +si:localuser:root), its socket linked into root's runtime folder.
"""

import os
import pwd
import re
import shutil
import subprocess

from wayland_session import PARKED_POINTER, WestonSession, WestonUnavailable
from xsession import DEFAULT_TIMEOUT, SCREEN_SIZE, XSession, environment_with, poll

# What the Xvfb under a compositor shows until the compositor's output covers it: a colour
# no compositor's desktop has.
OUTER_BACKGROUND = (3, 5, 7)
SOCKET = "wayland-desktop"

WAYLAND_DESKTOPS = ("mutter", "kwin", "sway", "weston")
X11_DESKTOPS = ("openbox", "xfwm4", "xfwm4-uncomposited")
# The desktop entry name each desktop's session sets (XDG_CURRENT_DESKTOP).
CURRENT_DESKTOP = {"mutter": "GNOME", "kwin": "KDE", "sway": "sway", "weston": "weston",
                   "openbox": "openbox", "xfwm4": "XFCE", "xfwm4-uncomposited": "XFCE"}


class DesktopUnavailable(RuntimeError):
    """The desktop is not installed, or it did not start."""


def desktop_session(name, timeout=DEFAULT_TIMEOUT, scale=1):
    """A session of the desktop `name` (WAYLAND_DESKTOPS or X11_DESKTOPS), not started. Its
    output's scale is `scale` (sway alone here: nested, weston --scale=2 shows no client's
    first window)."""
    if scale != 1 and name != "sway":
        raise ValueError(f"only sway's output is scaled here, not {name}'s")
    if name == "weston":
        return WestonDesktop(timeout)
    if name in WAYLAND_DESKTOPS:
        return NestedCompositor(name, timeout, scale)
    if name in X11_DESKTOPS:
        return X11Desktop(name, timeout)
    raise ValueError(f"no desktop {name!r}; there are {WAYLAND_DESKTOPS + X11_DESKTOPS}")


class _Desktop:
    """What every desktop session offers; `input` is the XSession that takes input."""

    name = None
    wayland = False
    size = SCREEN_SIZE

    def __init__(self, timeout):
        self.timeout = timeout
        self.input = None
        self.env = None  # what a program started on the desktop gets

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.close()
        return False

    @property
    def scaffold(self):
        return self.input.scaffold

    @property
    def work_dir(self):
        return self.input.work_dir

    def launch(self, argv, env=None):
        """Starts argv as a user's desktop starts a program. `env` adds to the environment;
        a None value removes that variable."""
        return self.scaffold.launch(self.input, [str(a) for a in argv],
                                    environment_with(self.env, env))

    def screenshot(self, x=0, y=0, width=None, height=None):
        return self.input.screenshot(x, y, width, height)

    def wait_screen(self, condition, rect=None, timeout=None, what="the screen"):
        return self.input.wait_screen(condition, rect, timeout or self.timeout, what)

    def park_pointer(self):
        """Moves the pointer into pointer_area(), out of the way."""
        x, y, width, height = self.pointer_area()
        self.input.move(x + width // 2, y + height // 2)

    def pointer_area(self):
        """The square at the screen's bottom right corner where the pointer rests when
        parked: a compositor may draw it into its output (a Rect-like tuple)."""
        width, height = self.size
        return (width - PARKED_POINTER, height - PARKED_POINTER, PARKED_POINTER, PARKED_POINTER)

    def same_but_pointer(self, shot, other, tolerance=0):
        """Whether two screenshots of the whole screen show the same outside pointer_area(),
        each channel of each pixel within `tolerance`."""
        left, top = self.pointer_area()[:2]
        row = shot.rect.width * 3
        parts = [slice(y * row, y * row + (row if y < top else left * 3))
                 for y in range(shot.rect.height)]
        return all(shot.rgb[part] == other.rgb[part]
                   or all(abs(a - b) <= tolerance
                          for a, b in zip(shot.rgb[part], other.rgb[part]))
                   for part in parts)


class X11Desktop(_Desktop):
    def __init__(self, name, timeout, scale=1):
        super().__init__(timeout)
        self.name = name
        self.scale = scale

    def start(self):
        self.input = XSession(timeout=self.timeout, window_manager=self.name).start()
        self.env = {k: v for k, v in self.input.env.items() if k != "QT_QPA_PLATFORM"}
        self.env.update(XDG_SESSION_TYPE="x11", XDG_CURRENT_DESKTOP=CURRENT_DESKTOP[self.name])
        return self

    def close(self):
        if self.input is not None:
            self.input.close()
            self.input = None


class WestonDesktop(_Desktop):
    name = "weston"
    wayland = True

    def __init__(self, timeout):
        super().__init__(timeout)
        self.weston = None

    def start(self):
        try:
            self.weston = WestonSession("x11", xwayland=True, timeout=self.timeout).start()
        except WestonUnavailable as error:
            raise DesktopUnavailable(str(error)) from None
        self.input = self.weston.outer
        self.env = dict(self.weston.env, DISPLAY=self.weston.xwayland_display,
                        XDG_CURRENT_DESKTOP=CURRENT_DESKTOP[self.name])
        return self

    def close(self):
        if self.weston is not None:
            self.weston.close()
            self.weston = None
        self.input = None

    def park_pointer(self):
        self.weston.park_pointer()

    def pointer_area(self):
        return self.weston.parked_area()


class NestedCompositor(_Desktop):
    """mutter, KWin or sway, nested in a private Xvfb without a window manager."""

    wayland = True

    def __init__(self, name, timeout, scale=1):
        super().__init__(timeout)
        self.name = name
        self.scale = scale
        self.runtime_dir = None  # where the compositor makes its socket
        self.xwayland_display = None
        self._compositor = None

    def start(self):
        binary = {"mutter": "mutter", "kwin": "kwin_wayland", "sway": "sway"}[self.name]
        if shutil.which(binary) is None:
            raise DesktopUnavailable(f"{binary} is not installed")
        self.input = XSession(background=OUTER_BACKGROUND, timeout=self.timeout,
                              window_manager=None)
        try:
            self.input.start()
            self._start_compositor(shutil.which(binary))
            self._wait_xwayland()
            self._wait_output()
        except BaseException:
            self.close()
            raise
        return self

    def close(self):
        if self.input is not None:
            self.input.close()  # programs, then the compositor, then the Xvfb
            self.input = None
        self._compositor = None

    def log(self):
        return self.scaffold.read_log(self.name)

    def _server_env(self):
        env = {k: v for k, v in self.input.env.items() if k != "QT_QPA_PLATFORM"}
        for variable, folder in (("XDG_CONFIG_HOME", "config"), ("XDG_CACHE_HOME", "cache"),
                                 ("XDG_DATA_HOME", "data")):
            env[variable] = os.path.join(self.work_dir, f"{self.name}-{folder}")
            os.makedirs(env[variable], exist_ok=True)
        return env

    def _start_compositor(self, binary):
        env = self._server_env()
        width, height = self.size
        own_runtime = env["XDG_RUNTIME_DIR"]
        if self.name == "mutter":
            env["MUTTER_DEBUG_DUMMY_MODE_SPECS"] = f"{width}x{height}"
            argv = [binary, "--nested", "--wayland", f"--wayland-display={SOCKET}"]
        elif self.name == "kwin":
            # The installed binary carries a file capability a container cannot grant.
            copy_dir = os.path.join(self.work_dir, "kwin-bin")
            os.mkdir(copy_dir)
            binary = shutil.copy(binary, os.path.join(copy_dir, "kwin_wayland"))
            argv = [binary, "--x11-display", self.input.display_name, "--socket", SOCKET,
                    "--xwayland", "--width", str(width), "--height", str(height),
                    "--no-lockscreen"]
        else:
            argv = self._sway_argv(binary, env)
        self.runtime_dir = env["XDG_RUNTIME_DIR"]
        self._compositor = self.scaffold.spawn(self.name, argv, env)

        def serving():
            if self._compositor.poll() is not None:
                raise DesktopUnavailable(f"{self.name} ended with status "
                                         f"{self._compositor.returncode}:\n{self.log()}")
            # sway names its socket itself: wayland-1 or the next free one.
            names = [n for n in os.listdir(self.runtime_dir)
                     if n == SOCKET or re.fullmatch(r"wayland-\d+", n)]
            return os.path.join(self.runtime_dir, names[0]) if names else None
        socket = poll(serving, self.timeout, f"{self.name}'s socket")
        if self.runtime_dir != own_runtime:
            os.symlink(socket, os.path.join(own_runtime, SOCKET))
        self.env = {k: v for k, v in self.input.env.items() if k != "QT_QPA_PLATFORM"}
        self.env.update(WAYLAND_DISPLAY=SOCKET, XDG_SESSION_TYPE="wayland",
                        XDG_CURRENT_DESKTOP=CURRENT_DESKTOP[self.name])

    def _sway_argv(self, binary, env):
        # sway refuses root: it runs as nobody, in a runtime folder of nobody's.
        nobody = pwd.getpwnam("nobody")
        runtime = os.path.join(self.work_dir, "sway-runtime")
        os.mkdir(runtime, 0o700)
        os.chown(runtime, nobody.pw_uid, nobody.pw_gid)
        os.chmod(self.work_dir, 0o711)  # nobody reaches its folder and its configuration
        width, height = self.size
        config = os.path.join(self.work_dir, "sway.config")
        with open(config, "w") as out:
            # A plain desktop of one colour, no borders or title bars, and Xwayland at once.
            out.write(f"output * mode {width}x{height} position 0 0 scale {self.scale} "
                      "bg #336699 solid_color\n"
                      "default_border none\ndefault_floating_border none\n"
                      "xwayland force\n")
        os.chmod(config, 0o644)
        env.clear()
        env.update(PATH=os.environ.get("PATH", "/usr/bin:/bin"), HOME=runtime,
                   XDG_RUNTIME_DIR=runtime, DISPLAY=self.input.display_name,
                   WLR_BACKENDS="x11", WLR_RENDERER="pixman", WLR_X11_OUTPUTS="1")
        return ["setpriv", f"--reuid={nobody.pw_uid}", f"--regid={nobody.pw_gid}",
                "--clear-groups", binary, "--config", config, "--unsupported-gpu"]

    def _descendants(self, pid):
        children = {}
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open(f"/proc/{entry}/stat") as stat:
                        parent = int(stat.read().rsplit(")", 1)[1].split()[1])
                except (OSError, IndexError, ValueError):
                    continue
                children.setdefault(parent, []).append(int(entry))
        found, queue = [], [pid]
        while queue:
            for child in children.get(queue.pop(), []):
                found.append(child)
                queue.append(child)
        return found

    def _xwayland(self):
        """(display, authority file or None) of the compositor's Xwayland once it runs."""
        for pid in self._descendants(self._compositor.pid):
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                    args = cmdline.read().decode("utf-8", "replace").split("\0")
            except OSError:
                continue
            if os.path.basename(args[0]) != "Xwayland":
                continue
            display = next((a for a in args[1:] if re.fullmatch(r":\d+", a)), None)
            auth = args[args.index("-auth") + 1] if "-auth" in args else None
            if display is not None:
                return display, auth
        return None

    def _wait_xwayland(self):
        def found():
            if self._compositor.poll() is not None:
                raise DesktopUnavailable(f"{self.name} ended with status "
                                         f"{self._compositor.returncode}:\n{self.log()}")
            return self._xwayland()
        display, auth = poll(found, self.timeout, f"{self.name}'s Xwayland")
        self.env["DISPLAY"] = display
        if auth is not None:
            self.env["XAUTHORITY"] = auth
        if self.name == "sway":
            # Its Xwayland lets in its own user alone.
            nobody = pwd.getpwnam("nobody")
            subprocess.run(["setpriv", f"--reuid={nobody.pw_uid}", f"--regid={nobody.pw_gid}",
                            "--clear-groups", "xhost", "+si:localuser:root"],
                           env={"DISPLAY": display, "PATH": os.environ.get("PATH", "")},
                           stdin=subprocess.DEVNULL, capture_output=True, timeout=self.timeout)

        # X programs are shown once the compositor's X window manager runs.
        def managing():
            answer = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                    env=self.env, stdin=subprocess.DEVNULL,
                                    capture_output=True, text=True, timeout=self.timeout)
            return answer.returncode == 0 and "window id" in answer.stdout
        poll(managing, self.timeout, f"{self.name}'s X window manager on {display}")
        self.xwayland_display = display

    def _wait_output(self):
        # Ready once the output covers the whole Xvfb and holds still.
        last = []

        def ready():
            shot = self.screenshot()
            still = bool(last) and last[0].rgb == shot.rgb
            last[:] = [shot]
            return still and shot.find(OUTER_BACKGROUND) is None
        try:
            poll(ready, self.timeout, f"{self.name}'s output over the whole screen")
        except TimeoutError as error:
            raise DesktopUnavailable(f"{error}; its log:\n{self.log()}") from None
