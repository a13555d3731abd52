"""A private X session for GUI tests: Xvfb, openbox and a session bus, with helpers to
find windows, read what the screen shows and drive the mouse and keyboard as a user.

    with XSession(background=(0, 96, 128)) as xs:
        app = xs.launch([exe])
        win = app.wait_window()
        assert win.geometry() == Rect(238, 299, 707, 369)
        assert xs.screenshot().pixel(5, 5) == xs.background
        xs.click(300, 400)
        win.close()
        assert app.wait_exit() == 0

Every wait polls with a bounded timeout. The timeouts only guard against hangs and are
deliberately generous: nothing here judges how fast a program is.

What a program shows as text can also be read from its accessibility tree, as a screen
reader does (AT-SPI; needs python3-pyatspi and at-spi2-core). A Qt program offers its tree
only when started with ACCESSIBILITY_ENV:

    app = xs.launch([exe], env=ACCESSIBILITY_ENV)
    labels = [a.name for a in app.accessible_tree() if a.role == "label"]

CTest runs each script with CHARGE_EXE naming the built program and PYTHONPATH naming this
folder; by hand:  CHARGE_EXE=build/charge PYTHONPATH=tests/x11 /usr/bin/python3 tests/x11/<test>.py
"""

import ctypes
import json
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib
from collections import namedtuple

from Xlib import X, Xatom, display as xdisplay, error as xerror, protocol
from Xlib.ext import res

# CHARGE_X11_TIMEOUT stretches every wait for a program that starts slowly by nature (the
# arm64 build under qemu's emulator, scripts/cross-test).
DEFAULT_TIMEOUT = float(os.environ.get("CHARGE_X11_TIMEOUT", "20"))
POLL_INTERVAL = 0.05
SCREEN_SIZE = (1280, 1024)

Rect = namedtuple("Rect", "x y width height")

# Variables that would make a launched program bypass this session, or change how its
# window looks or scales.
_SCRUBBED_VARIABLES = ("WAYLAND_DISPLAY", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                       "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING",
                       "QT_FONT_DPI", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE",
                       "DBUS_SESSION_BUS_PID")

# The X window managers a session can run, with their command lines: openbox, and xfwm4
# (with its compositor on, as a desktop runs it, or off).
WINDOW_MANAGERS = {"openbox": ["openbox", "--sm-disable"],
                   "xfwm4": ["xfwm4", "--compositor=on", "--sm-client-disable"],
                   "xfwm4-uncomposited": ["xfwm4", "--compositor=off", "--sm-client-disable"]}

_WM_STATE_NAMES = {0: "withdrawn", 1: "normal", 3: "iconic"}
_SOURCE_PAGER = 2  # EWMH source indication: the request comes from a pager or taskbar

# Added to a Qt program's environment, makes it offer its accessibility tree on the session
# bus even though no desktop asked for one.
ACCESSIBILITY_ENV = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}

# One object of an accessibility tree: its role ('label', 'push button', 'text', ...), its
# name, its extents on the screen (a Rect, None when it has none), its state names
# ('focused', 'checked', ...), the text it holds when it is a text (else None), its depth
# (0 for the application, 1 for its top-level windows) and the names of its actions
# ('Press', 'Toggle', ...).
Accessible = namedtuple("Accessible", "role name rect states text depth actions")


def accessible_windows(tree):
    """An accessibility tree split by top-level window: [(window, [what it holds])]."""
    windows = []
    for node in tree:
        if node.depth == 1:
            windows.append((node, []))
        elif node.depth > 1 and windows:
            windows[-1][1].append(node)
    return windows


# One event a screen reader heard from a program: its type (such as
# 'object:property-change:accessible-name'), the role and name of the object it came from as
# they were when the event was heard, and the text the event carries, if any (None for a
# name change from Qt: the name is read from the object).
AccessibleEvent = namedtuple("AccessibleEvent", "type role name detail")

# Events the accessibility reader listens for unless told others. A Qt program sends only
# those that some listener has registered for, and learns of a new listener a moment after
# it registers. (Every event a program sends costs it memory for a while: listening for
# more than a test needs makes its memory harder to judge.)
_ACCESSIBLE_EVENT_TYPES = ("object:property-change:accessible-name",)

# A reader of accessibility trees, run as a child process with the session's environment so
# that the test process never ties itself to one session's accessibility bus. It serves one
# JSON request per line on stdin with one JSON line on stdout, {"error": ...} on failure:
#   {"pid": P}                        that program's tree
#   {"pid": P, "act": A, "role": R, "name": N}
#                                     does action A (a name, or an index) of the one object
#                                     with role R and name N
#   {"pid": P, "role": R, "name": N, "interface": I, "call": C, "args": [...]}
#                                     calls method C of that object's AT-SPI interface I
#                                     ('EditableText', 'Component', ...) with the args
#   {"pid": P, "events": true}        the events heard from that program since last asked
#   {"pid": P, "ping": true}          one call that the program answers: its child count
# It listens for events from its start. Nothing is cached between requests: every answer is
# read afresh.
_ACCESSIBILITY_READER_SCRIPT = r"""
import json, sys
import pyatspi
from gi.repository import Atspi, GLib

EVENT_TYPES = json.loads(sys.argv[1])
heard = []  # [pid, type, role, name, detail]

def on_event(event):
    try:
        source = event.source
        heard.append([source.get_process_id(), event.type, source.getRoleName(), source.name,
                      event.any_data if isinstance(event.any_data, str) else None])
    except Exception:  # the object went away before it could be read
        pass

def walk(node, depth, out):
    try:
        e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        rect = [e.x, e.y, e.width, e.height]
    except NotImplementedError:
        rect = None
    try:
        text = node.queryText().getText(0, -1)
    except NotImplementedError:
        text = None
    try:
        action = node.queryAction()
        actions = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        actions = []
    states = sorted(Atspi.StateType(s).value_nick for s in node.getState().getStates())
    out.append([node.getRoleName(), node.name, rect, states, text, depth, actions])
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, out)

def application(desktop, pid):
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            app.clear_cache()
            return app
    return None

def tree(desktop, pid):
    out = []
    app = application(desktop, pid)
    if app is not None:
        walk(app, 0, out)
    return out

def matching(node, role, name, out):
    if node.getRoleName() == role and node.name == name:
        out.append(node)
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            matching(child, role, name, out)
    return out

def the_one(desktop, request):
    app = application(desktop, request["pid"])
    found = matching(app, request["role"], request["name"], []) if app is not None else []
    if len(found) != 1:
        raise LookupError(f"{len(found)} objects with role {request['role']!r} and "
                          f"name {request['name']!r}")
    return found[0]

def answered(call):
    try:
        return {"done": call()}
    except GLib.Error as error:
        if "Did not receive a reply" in error.message:  # AT-SPI's own timeout
            return {"done": None}
        raise

def act(desktop, request):
    try:
        action = the_one(desktop, request).queryAction()
    except LookupError as error:
        return {"error": str(error)}
    names = [action.getName(i) for i in range(action.nActions)]
    if isinstance(request["act"], int):  # by its place, whatever the program names there
        index = request["act"]
    elif request["act"] in names:
        index = names.index(request["act"])
    else:
        return {"error": f"no action {request['act']!r}, only {names}"}
    return answered(lambda: bool(action.doAction(index)))

def call(desktop, request):
    try:
        node = the_one(desktop, request)
    except LookupError as error:
        return {"error": str(error)}
    interface = getattr(node, "query" + request["interface"])()
    method = getattr(interface, request["call"])
    return answered(lambda: method(*request["args"]))

def events(pid):
    mine = [e[1:] for e in heard if e[0] == pid]
    heard[:] = [e for e in heard if e[0] != pid]
    return mine

# A program gets this long to answer each call (AT-SPI waits 15 s for a program that
# started lately, 0.8 s for others): generous, and well within the harness's own timeout.
Atspi.set_timeout(8000, 8000)
for event_type in EVENT_TYPES:
    pyatspi.Registry.registerEventListener(on_event, event_type)
desktop = pyatspi.Registry.getDesktop(0)
desktop.set_cache_mask(Atspi.Cache.NONE)
context = GLib.MainContext.default()
print(json.dumps("listening"), flush=True)
for line in sys.stdin:
    while context.pending():  # news of programs that came or went, and their events
        context.iteration(False)
    request = json.loads(line)
    if "act" in request or "call" in request:  # done at most once: a second try could
        try:                                     # press twice
            answer = (act if "act" in request else call)(desktop, request)
        except Exception as error:
            answer = {"error": f"{type(error).__name__}: {error}"}
    elif request.get("events"):
        answer = events(request["pid"])
    elif request.get("ping"):
        try:
            app = application(desktop, request["pid"])
            answer = app.childCount if app is not None else {"error": "no such program"}
        except Exception as error:
            answer = {"error": f"{type(error).__name__}: {error}"}
    else:
        for attempt in range(3):  # a window may go away while it is read
            try:
                answer = tree(desktop, request["pid"])
                break
            except Exception as error:
                answer = {"error": f"{type(error).__name__}: {error}"}
    print(json.dumps(answer), flush=True)
"""


def poll(condition, timeout=DEFAULT_TIMEOUT, what="condition"):
    """Calls condition() until it returns something truthy and returns that value;
    raises TimeoutError naming `what` when it never does within timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise TimeoutError(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(POLL_INTERVAL)


def _work_of(pids):
    """{pid: processor ticks} of the processes `pids` and their descendants, and whether one
    of them is running or waiting for a processor."""
    parents, stats = {}, {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:  # ended since it was listed
            continue
        parents[int(entry)] = int(fields[1])
        stats[int(entry)] = (fields[0], int(fields[11]) + int(fields[12]))  # state, utime + stime
    watched = set(pids) & set(stats)
    while True:
        found = {pid for pid, parent in parents.items() if parent in watched} - watched
        if not found:
            break
        watched |= found
    return ({pid: stats[pid][1] for pid in watched},
            any(stats[pid][0] == "R" for pid in watched))


def poll_while_working(condition, pids, what="condition", idle=DEFAULT_TIMEOUT,
                       ceiling=6 * DEFAULT_TIMEOUT):
    """poll() for a wait that lasts as long as some programs' work, however slowly a busy
    machine lets it go (a program laying out a long text, a compositor starting up): it
    fails once none of the processes `pids` (and their children) has run for `idle`
    seconds with the condition still unmet, or after `ceiling` seconds in all."""
    interval = 0.25
    seen = {}
    last_work = start = time.monotonic()
    while True:
        value = condition()
        if value:
            return value
        now = time.monotonic()
        ticks, running = _work_of(pids)
        if running or any(seen.get(pid) != t for pid, t in ticks.items()):
            last_work = now
        seen = ticks
        if now - last_work >= idle:
            raise TimeoutError(f"timed out waiting for {what}: its programs did nothing for "
                               f"{idle:g} s")
        if now - start >= ceiling:
            raise TimeoutError(f"timed out after {ceiling:g} s waiting for {what}")
        time.sleep(interval)


def environment_with(base, changes):
    """`base` with `changes` applied: a value sets its variable, None removes it."""
    full_env = dict(base)
    for key, value in (changes or {}).items():
        if value is None:
            full_env.pop(key, None)
        else:
            full_env[key] = str(value)
    return full_env


def charge_exe():
    """The program under test, as CTest passes it."""
    exe = os.environ.get("CHARGE_EXE")
    if not exe or not os.access(exe, os.X_OK):
        raise SystemExit(f"CHARGE_EXE must name the built charge program (got {exe!r})")
    return exe


def _end_with_parent():
    # Runs in the child between fork and exec. Should the test process be killed outright
    # (say by a runner's timeout), the kernel asks the servers and programs to end too.
    parent = os.getppid()
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
    if os.getppid() != parent:
        os._exit(1)


def _spawn(argv, env, log_path, pass_fds=()):
    with open(log_path, "ab") as log:
        return subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                stderr=subprocess.STDOUT, pass_fds=pass_fds,
                                start_new_session=True, preexec_fn=_end_with_parent)


def _stop(proc, grace=5.0):
    """Ends a process started here, with its process group, and reaps it."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        if proc.poll() is not None:
            return
        try:
            os.killpg(proc.pid, sig)
        except ProcessLookupError:
            pass
        try:
            proc.wait(grace)
        except subprocess.TimeoutExpired:
            pass


class SigtermAsExit:
    """While caught, a polite kill from a test runner becomes SystemExit, so `with` blocks
    and close() still clean up. Sessions catch it from start to close."""

    def __init__(self):
        self._caught = False
        self._previous = None

    def catch(self):
        def exit_on_sigterm(signum, frame):
            raise SystemExit(128 + signum)
        try:
            self._previous = signal.signal(signal.SIGTERM, exit_on_sigterm)
            self._caught = True
        except ValueError:  # not the main thread: leave signals alone
            pass

    def release(self):
        if self._caught:
            signal.signal(signal.SIGTERM, self._previous or signal.SIG_DFL)
            self._caught = False


class Scaffold:
    """What a test session starts and must end, whatever happens: a private work folder
    (logs, sockets, runtime folders), the servers and the programs started in it, and a
    polite kill turned into SystemExit meanwhile. The X and the Wayland sessions both stand
    on one; a session nested in another (weston's on an Xvfb) shares the outer one's.

        scaffold = Scaffold("xsession-").open()
        proc = scaffold.spawn("Xvfb", argv, env)
        ...
        scaffold.close()   # programs, then servers (the last started first), the folder
    """

    def __init__(self, prefix):
        self.prefix = prefix
        self.work_dir = None
        self.servers = []  # [name, Popen, how to stop it], the last stopped first
        self.programs = []  # LaunchedProgram, stopped before every server
        self._sigterm = SigtermAsExit()

    def open(self):
        self.work_dir = tempfile.mkdtemp(prefix=self.prefix)
        self._sigterm.catch()
        return self

    def log(self, name):
        return os.path.join(self.work_dir, name + ".log")

    def read_log(self, name):
        try:
            with open(self.log(name), "rb") as log:
                return log.read().decode("utf-8", "replace")
        except OSError:
            return ""

    def spawn(self, name, argv, env, pass_fds=(), stop=None):
        """Starts a server (its output in the log `name`) that close() ends, by `stop(proc)`
        when given, else with its process group."""
        proc = _spawn(argv, env, self.log(name), pass_fds=pass_fds)
        self.add_server(name, proc, stop)
        return proc

    def add_server(self, name, proc, stop=None):
        self.servers.append([name, proc, stop or _stop])

    def remove_server(self, proc):
        self.servers = [entry for entry in self.servers if entry[1] is not proc]

    def launch(self, session, argv, env):
        """Starts a program of `session`, its output in a log of its own; close() ends it
        first."""
        log_path = self.log(f"program-{len(self.programs)}")
        program = LaunchedProgram(session, _spawn([str(a) for a in argv], env, log_path),
                                  log_path)
        self.programs.append(program)
        return program

    def stop_programs(self):
        for program in reversed(self.programs):
            program.stop()
        self.programs = []

    def stop_servers(self):
        for _, proc, stop in reversed(self.servers):
            stop(proc)
        self.servers = []

    def close(self):
        self.stop_programs()
        self.stop_servers()
        if self.work_dir is not None:
            shutil.rmtree(self.work_dir, ignore_errors=True)
            self.work_dir = None
        self._sigterm.release()


class Screenshot:
    """An RGB copy of a rectangle of the screen; coordinates are root (screen) ones."""

    def __init__(self, x, y, width, height, rgb):
        self.rect = Rect(x, y, width, height)
        self.rgb = bytes(rgb)

    def pixel(self, x, y):
        left, top, width, height = self.rect
        if not (left <= x < left + width and top <= y < top + height):
            raise IndexError(f"({x}, {y}) lies outside the screenshot {self.rect}")
        offset = ((y - top) * width + (x - left)) * 3
        return tuple(self.rgb[offset:offset + 3])

    def find(self, colour):
        """The root coordinates of the first pixel of exactly `colour`, or None."""
        pattern = bytes(colour)
        start = 0
        while (offset := self.rgb.find(pattern, start)) >= 0:
            if offset % 3 == 0:
                index = offset // 3
                return (self.rect.x + index % self.rect.width,
                        self.rect.y + index // self.rect.width)
            start = offset + 1
        return None

    def colours(self, limit=None):
        """The distinct colours shown; stops looking once it has found `limit` of them."""
        found = set()
        for offset in range(0, len(self.rgb), 3):
            found.add(self.rgb[offset:offset + 3])
            if limit is not None and len(found) >= limit:
                break
        return {tuple(c) for c in found}

    def save_png(self, path):
        width, height = self.rect.width, self.rect.height
        row = width * 3
        raw = b"".join(b"\0" + self.rgb[y * row:(y + 1) * row] for y in range(height))

        def chunk(kind, payload):
            return (struct.pack(">I", len(payload)) + kind + payload
                    + struct.pack(">I", zlib.crc32(kind + payload)))

        header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                      + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


class Client:
    """A top-level client window, as the window manager manages it."""

    def __init__(self, session, window_id):
        self.session = session
        self.id = window_id
        self._window = session.display.create_resource_object("window", window_id)

    def __eq__(self, other):
        return isinstance(other, Client) and other.id == self.id

    def __hash__(self):
        return hash(self.id)

    def __repr__(self):
        try:
            return f"<Client 0x{self.id:x} {self.title!r} class={self.wm_class} pid={self.pid}>"
        except xerror.XError:
            return f"<Client 0x{self.id:x} (gone)>"

    def _property(self, name, kind=X.AnyPropertyType):
        prop = self._window.get_full_property(self.session.atom(name), kind)
        return None if prop is None else prop.value

    def _atom_names(self, name):
        value = self._property(name, Xatom.ATOM)
        return {self.session.atom_name(a) for a in value} if value is not None else set()

    @property
    def title(self):
        """_NET_WM_NAME, or WM_NAME for programs that set only that."""
        name = self._property("_NET_WM_NAME", self.session.atom("UTF8_STRING"))
        if name is None:
            name = self._property("WM_NAME")
        if isinstance(name, bytes):
            return name.decode("utf-8", "replace")
        return name

    @property
    def wm_name(self):
        """WM_NAME alone, the title as older taskbars read it; None when it is not set."""
        name = self._property("WM_NAME")
        return name.decode("latin-1") if isinstance(name, bytes) else name

    @property
    def wm_class(self):
        """(instance, class) from WM_CLASS, or None."""
        return self._window.get_wm_class()

    @property
    def pid(self):
        """The process that owns the window as the X server knows it (X-Resource), or
        _NET_WM_PID where the server cannot tell."""
        return self.session.owner_pid(self.id) or self.net_wm_pid

    @property
    def net_wm_pid(self):
        """The pid the program itself announced in _NET_WM_PID, or None."""
        value = self._property("_NET_WM_PID", Xatom.CARDINAL)
        return int(value[0]) if value is not None and len(value) else None

    @property
    def window_types(self):
        """_NET_WM_WINDOW_TYPE as atom names, e.g. {'_NET_WM_WINDOW_TYPE_DIALOG'}."""
        return self._atom_names("_NET_WM_WINDOW_TYPE")

    @property
    def transient_for(self):
        """The id of the window this one is a dialog of, or None."""
        value = self._property("WM_TRANSIENT_FOR", Xatom.WINDOW)
        return int(value[0]) if value is not None and len(value) else None

    def geometry(self):
        """Position and size of the client window itself, in root coordinates."""
        size = self._window.get_geometry()
        origin = self.session.root.translate_coords(self._window, 0, 0)
        return Rect(origin.x, origin.y, size.width, size.height)

    def frame(self):
        """The window manager's frame: the client's ancestor that is a child of the root."""
        window = self._window
        while (parent := window.query_tree().parent).id != self.session.root.id:
            window = parent
        return window

    def frame_geometry(self):
        """Outer position and size of the window manager's frame, in root coordinates."""
        geom = self.frame().get_geometry()
        border = geom.border_width
        return Rect(geom.x, geom.y, geom.width + 2 * border, geom.height + 2 * border)

    @property
    def wm_state(self):
        """'normal', 'iconic' or 'withdrawn' from WM_STATE; None before it is managed."""
        value = self._property("WM_STATE")
        if value is None or not len(value):
            return None
        return _WM_STATE_NAMES.get(int(value[0]), str(value[0]))

    @property
    def allowed_actions(self):
        """What the window manager lets the user do with the window (_NET_WM_ALLOWED_ACTIONS)
        as atom names, e.g. {'_NET_WM_ACTION_CLOSE'}."""
        return self._atom_names("_NET_WM_ALLOWED_ACTIONS")

    @property
    def net_wm_state(self):
        """_NET_WM_STATE as atom names, e.g. {'_NET_WM_STATE_HIDDEN'}."""
        return self._atom_names("_NET_WM_STATE")

    def icons(self):
        """The icons the window offers a taskbar (_NET_WM_ICON): {(width, height): pixels},
        each pixel a 32-bit ARGB value, row by row."""
        value = self._property("_NET_WM_ICON", Xatom.CARDINAL)
        found, data, i = {}, list(value) if value is not None else [], 0
        while i + 2 <= len(data):
            width, height = int(data[i]), int(data[i + 1])
            found[(width, height)] = [int(p) & 0xFFFFFFFF
                                      for p in data[i + 2:i + 2 + width * height]]
            i += 2 + width * height
        return found

    def is_iconic(self):
        return self.wm_state == "iconic"

    def is_viewable(self):
        """False also for a window destroyed meanwhile: it can go between any two calls."""
        try:
            return self._window.get_attributes().map_state == X.IsViewable
        except xerror.XError:
            return False

    def is_focused(self):
        return self.session.focused_client() == self

    def exists(self):
        try:
            self._window.get_attributes()
            return True
        except xerror.XError:
            return False

    def screenshot(self):
        return self.session.screenshot(*self.geometry())

    def close(self):
        """Asks to close the window as a taskbar's Close does: openbox passes the request to
        the program as WM_DELETE_WINDOW (a user's close, not a destruction of the window)."""
        self.session.send_wm_message(self.id, "_NET_CLOSE_WINDOW", [X.CurrentTime, _SOURCE_PAGER])

    def activate(self):
        """Restores (when iconic), raises and focuses the window, as a taskbar click does."""
        self.session.send_wm_message(self.id, "_NET_ACTIVE_WINDOW",
                                     [_SOURCE_PAGER, X.CurrentTime, 0])

    def move_by_window_manager(self, x, y):
        """Asks the window manager to move the window's top-left corner to (x, y), as a
        pager or a tiling shortcut does (EWMH _NET_MOVERESIZE_WINDOW, static gravity: the
        coordinates are the window's own)."""
        static_gravity, x_and_y_given = 10, (1 << 8) | (1 << 9)
        flags = static_gravity | x_and_y_given | (_SOURCE_PAGER << 12)
        self.session.send_wm_message(self.id, "_NET_MOVERESIZE_WINDOW", [flags, x, y, 0, 0])

    def iconify(self):
        """Minimises the window through the window manager (ICCCM WM_CHANGE_STATE)."""
        self.session.send_wm_message(self.id, "WM_CHANGE_STATE", [3])

    def wait_painted(self, timeout=DEFAULT_TIMEOUT):
        self.session.wait_painted(self, timeout)
        return self

    def wait_focused(self, timeout=DEFAULT_TIMEOUT):
        """Waits until the window manager has given this window the keyboard focus."""
        poll(self.is_focused, timeout, f"{self} to have the focus")
        return self

    def wait_closed(self, timeout=DEFAULT_TIMEOUT):
        """Waits until the window is gone or no longer shown."""
        poll(lambda: not self.exists() or not self.is_viewable(), timeout, f"{self} to close")


class LaunchedProgram:
    """A program started in the session; its stdout and stderr go to a log file."""

    def __init__(self, session, proc, log_path):
        self.session = session
        self.proc = proc
        self.pid = proc.pid
        self.log_path = log_path

    @property
    def name(self):
        return os.path.basename(self.proc.args[0])

    def output(self):
        try:
            with open(self.log_path, "rb") as log:
                return log.read().decode("utf-8", "replace")
        except FileNotFoundError:  # the session has ended and cleaned up
            return ""

    def running(self):
        return self.proc.poll() is None

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """The exit status (negative: the signal that ended it); TimeoutError if it keeps
        running."""
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise TimeoutError(f"{self.name} still running after {timeout:g} s") from None

    def stop(self):
        _stop(self.proc)

    def accessible_tree(self):
        """The program's accessibility tree; see XSession.accessible_tree."""
        return self.session.accessible_tree(self.pid)

    def accessible_action(self, role, name, action="Press"):
        """See XSession.accessible_action."""
        return self.session.accessible_action(self.pid, role, name, action)

    def accessible_call(self, role, name, interface, call, *args):
        """See XSession.accessible_call."""
        return self.session.accessible_call(self.pid, role, name, interface, call, *args)

    def accessible_events(self):
        """See XSession.accessible_events."""
        return self.session.accessible_events(self.pid)

    def status(self, field):
        """A field of /proc/<pid>/status as its text, e.g. status('VmRSS') -> '41236 kB'."""
        with open(f"/proc/{self.pid}/status") as status:
            for line in status:
                name, _, value = line.partition(":")
                if name == field:
                    return value.strip()
        raise KeyError(field)

    def windows(self, **filters):
        """The program's top-level client windows; see XSession.clients."""
        return self.session.clients(pid=self.pid, **filters)

    def wait_window(self, timeout=DEFAULT_TIMEOUT, painted=True, **filters):
        """The program's one shown top-level client window matching `filters` (see
        XSession.clients), once it has painted. Fails at once if the program exits."""
        def found():
            if not self.running():
                raise AssertionError(f"{self.name} exited with status {self.proc.returncode} "
                                     f"before showing a window; its output:\n{self.output()}")
            return self.session.find_client(pid=self.pid, **filters)
        client = poll(found, timeout, f"a window of {self.name} {filters or ''}")
        if painted:
            self.session.wait_painted(client, timeout)
        return client


class XSession:
    """Xvfb + openbox + a private session bus; everything started here ends on exit,
    whatever happened inside the `with` block. `window_manager` names another window
    manager of WINDOW_MANAGERS, or None for none (a nested compositor's window then fills
    the screen alone)."""

    def __init__(self, background=(0, 96, 128), size=SCREEN_SIZE, timeout=DEFAULT_TIMEOUT,
                 window_manager="openbox"):
        if window_manager is not None and window_manager not in WINDOW_MANAGERS:
            raise ValueError(f"window_manager must be one of {sorted(WINDOW_MANAGERS)} or None")
        self.window_manager = window_manager
        self.background = tuple(background)
        self.size = tuple(size)
        self.timeout = timeout
        self.display = None  # this harness's own Xlib connection
        self.display_name = None
        self.root = None
        self.env = None  # the environment launched programs get
        self.wm_name = None
        # Its private folder (logs, runtime dir, bus socket) and everything it started.
        self.scaffold = Scaffold("xsession-")
        self._atoms = {}
        self._reader = None  # the accessibility reader, started when first needed
        self._display_lock = None  # the lock file held for the Xvfb's display number
        self._reader_events = _ACCESSIBLE_EVENT_TYPES

    @property
    def work_dir(self):
        """The session's private folder; removed at close."""
        return self.scaffold.work_dir

    # --- start and stop -------------------------------------------------------------

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.close()
        return False

    def start(self):
        """Starts the session; returns it. For a session that several tests share:

            xs = XSession(background=DESKTOP)
            setUpModule, tearDownModule = xs.start, xs.close
        """
        self.scaffold.open()
        try:
            self._start_xvfb()
            self._paint_root()
            self._start_bus()
            if self.window_manager is not None:
                self._start_window_manager()
        except BaseException:
            self.close()
            raise
        return self

    def close(self):
        self.scaffold.stop_programs()
        if self.display is not None:
            try:
                self.display.close()
            except Exception:
                pass
            self.display = None
        self.scaffold.stop_servers()
        if self._display_lock is not None:
            try:
                os.remove(self._display_lock)
            except FileNotFoundError:
                pass
            self._display_lock = None
        if self._reader is not None:
            self._reader.stdin.close()
            self._reader.stdout.close()
            self._reader = None
        self.scaffold.close()

    def pids(self):
        """{name: pid} of every process this session started that has not been stopped."""
        named = dict((name, proc.pid) for name, proc, _ in self.scaffold.servers)
        named.update((f"{p.name}#{i}", p.pid) for i, p in enumerate(self.scaffold.programs))
        return named

    def kill_server(self, name):
        """Kills one of the session's servers outright ('Xvfb', 'openbox'), as a crash or a
        hard end of the session would, and reaps it. close() still ends the rest."""
        for server_name, proc, _ in self.scaffold.servers:
            if server_name == name and proc.poll() is None:
                try:
                    os.killpg(proc.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                proc.wait(self.timeout)
                return
        raise KeyError(f"no running server named {name!r}")

    def _log(self, name):
        return self.scaffold.log(name)

    def _read_log(self, name):
        return self.scaffold.read_log(name)

    def _start_announcing(self, name, argv_with_fd, env):
        """Starts a server that writes one line (its display or address) to the descriptor
        it is given; returns that line. argv_with_fd is a function of the descriptor."""
        read_fd, write_fd = os.pipe()
        try:
            self.scaffold.spawn(name, argv_with_fd(write_fd), env, pass_fds=(write_fd,))
            os.close(write_fd)
            write_fd = None
            line = b""
            deadline = time.monotonic() + self.timeout
            while not line.endswith(b"\n"):
                remaining = deadline - time.monotonic()
                if remaining <= 0 or not select.select([read_fd], [], [], remaining)[0]:
                    raise RuntimeError(f"{name} did not start within {self.timeout:g} s:\n"
                                       f"{self._read_log(name)}")
                chunk = os.read(read_fd, 256)
                if not chunk:
                    raise RuntimeError(f"{name} failed to start:\n{self._read_log(name)}")
                line += chunk
            return line.decode().strip()
        finally:
            os.close(read_fd)
            if write_fd is not None:
                os.close(write_fd)

    def _start_xvfb(self):
        width, height = self.size
        number = self._start_announcing("Xvfb", lambda fd: [
            "Xvfb", "-displayfd", str(fd), "-screen", "0", f"{width}x{height}x24",
            "-dpi", "96", "-nolisten", "tcp", "-noreset"], os.environ.copy())
        self.display_name = f":{number}"
        self._hold_display_number(number)
        self.display = xdisplay.Display(self.display_name)
        self.root = self.display.screen().root
        self._check_visual()

        runtime_dir = os.path.join(self.work_dir, "runtime")
        os.mkdir(runtime_dir, 0o700)
        self.env = {k: v for k, v in os.environ.items() if k not in _SCRUBBED_VARIABLES}
        # Desktop settings (GSettings) in memory: the accessibility bus launcher records that
        # a screen reader turned accessibility on, and would do so in the user's own dconf.
        self.env.update(DISPLAY=self.display_name, XDG_RUNTIME_DIR=runtime_dir,
                        QT_QPA_PLATFORM="xcb", GSETTINGS_BACKEND="memory")

    def _hold_display_number(self, number):
        # Xvfb started with -displayfd takes no lock file for its display. A compositor that
        # starts an Xwayland (KWin) then takes the number for free, and removes the Xvfb's
        # socket file on its way: programs connecting through the file could no longer reach
        # this server while another test runs KWin. The lock an X server holds keeps it off.
        path = f"/tmp/.X{number}-lock"
        try:
            with open(path, "x") as lock:
                lock.write(f"{self.pids()['Xvfb']:10d}\n")
            self._display_lock = path
        except FileExistsError:
            pass

    def _check_visual(self):
        # screenshot() reads each pixel as 8-bit blue, green, red in a 32-bit unit.
        screen = self.display.screen()
        for depth in screen.allowed_depths:
            for visual in depth.visuals:
                if visual.visual_id == screen.root_visual:
                    masks = (visual.red_mask, visual.green_mask, visual.blue_mask)
                    if depth.depth == 24 and masks == (0xFF0000, 0xFF00, 0xFF):
                        return
        raise RuntimeError("the X server's root window is not 24-bit TrueColor")

    def _paint_root(self):
        r, g, b = self.background
        colormap = self.display.screen().default_colormap
        pixel = colormap.alloc_color(r * 257, g * 257, b * 257).pixel
        self.root.change_attributes(background_pixel=pixel)
        self.root.clear_area()
        # A compositing window manager (xfwm4's compositor) draws the desktop's picture as
        # desktops publish it, and black without one.
        width, height = self.size
        picture = self.root.create_pixmap(width, height, self.display.screen().root_depth)
        picture.fill_rectangle(picture.create_gc(foreground=pixel), 0, 0, width, height)
        for name in ("_XROOTPMAP_ID", "ESETROOT_PMAP_ID"):
            self.root.change_property(self.atom(name), Xatom.PIXMAP, 32, [picture.id])
        self.display.sync()

    def _start_bus(self):
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._start_announcing("dbus-daemon", lambda fd: [
            "dbus-daemon", "--session", "--nofork", "--nopidfile",
            f"--address=unix:dir={self.work_dir}", f"--print-address={fd}"], self.env)

    def _start_window_manager(self):
        # Private XDG homes, so a user's own configuration cannot change the tests.
        name = self.window_manager
        env = dict(self.env)
        for variable, folder in (("XDG_CONFIG_HOME", "config"), ("XDG_CACHE_HOME", "cache"),
                                 ("XDG_DATA_HOME", "data")):
            env[variable] = os.path.join(self.work_dir, folder)
            os.mkdir(env[variable])
        if shutil.which(WINDOW_MANAGERS[name][0]) is None:
            raise RuntimeError(f"{name} is not installed")
        proc = self.scaffold.spawn(name, WINDOW_MANAGERS[name], env)

        def ready():
            if proc.poll() is not None:
                raise RuntimeError(f"{name} exited with status {proc.returncode}:\n"
                                   f"{self._read_log(name)}")
            return self.window_manager_name()
        self.wm_name = poll(ready, self.timeout, f"{name} to announce itself")
        self._wait_until_managing(proc)

    def _wait_until_managing(self, wm_proc):
        # openbox announces itself before its event loop runs, and a window mapped in
        # between can stay unmanaged for good (seen with openbox 3.6). So ask about an
        # unmapped probe window, again and again, until the window manager answers: only
        # its event loop does.
        probe = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        extents = self.atom("_NET_FRAME_EXTENTS")

        def answered():
            if wm_proc.poll() is not None:
                raise RuntimeError(f"{self.window_manager} ended:\n"
                                   f"{self._read_log(self.window_manager)}")
            if probe.get_full_property(extents, Xatom.CARDINAL) is not None:
                return True
            self.send_wm_message(probe.id, "_NET_REQUEST_FRAME_EXTENTS", [])
            return False
        try:
            poll(answered, self.timeout, f"{self.window_manager} to handle requests")
        finally:
            probe.destroy()
            self.display.sync()

    def work_area(self):
        """The part of the screen the window manager leaves to windows (_NET_WORKAREA of the
        first desktop), the whole screen where it says nothing."""
        area = self.root.get_full_property(self.atom("_NET_WORKAREA"), Xatom.CARDINAL)
        if area is None or len(area.value) < 4:
            return Rect(0, 0, *self.size)
        return Rect(*(int(v) for v in area.value[:4]))

    def window_manager_name(self):
        """The name the running window manager announces (EWMH), or None while none runs."""
        check = self.root.get_full_property(self.atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW)
        if check is None or not len(check.value):
            return None
        child = self.display.create_resource_object("window", int(check.value[0]))
        try:
            own = child.get_full_property(self.atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW)
            if own is None or not len(own.value) or int(own.value[0]) != child.id:
                return None
            name = child.get_full_property(self.atom("_NET_WM_NAME"), self.atom("UTF8_STRING"))
        except xerror.XError:
            return None
        return name.value.decode("utf-8", "replace") if name is not None else "(unnamed)"

    # --- programs -------------------------------------------------------------------

    def launch(self, argv, env=None):
        """Starts argv in the session. `env` adds to the session's environment; a None
        value removes that variable."""
        return self.scaffold.launch(self, argv, environment_with(self.env, env))

    # --- windows --------------------------------------------------------------------

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = self.display.intern_atom(name)
        return self._atoms[name]

    def atom_name(self, atom):
        return self.display.get_atom_name(atom)

    def owner_pid(self, resource_id):
        """The pid of the local X client that created a resource, or None."""
        if not self.display.has_extension("X-Resource"):
            return None
        try:
            reply = self.display.res_query_client_ids(
                [{"client": resource_id, "mask": res.LocalClientPIDMask}])
        except xerror.XError:
            return None
        for client_id in reply.ids:
            if client_id.spec.mask & res.LocalClientPIDMask and client_id.value:
                return int(client_id.value[0])
        return None

    def clients(self, pid=None, title=None, wm_class=None, window_type=None, exclude=(),
                viewable=False):
        """The top-level client windows the window manager manages (_NET_CLIENT_LIST, in
        the order it took them on), filtered: `title` exactly; `wm_class` the instance or
        the class name; `window_type` a suffix such as 'DIALOG'; `exclude` Clients or ids;
        `viewable` only those shown now (not iconic, not withdrawn)."""
        listed = self.root.get_full_property(self.atom("_NET_CLIENT_LIST"), Xatom.WINDOW)
        skip = {c.id if isinstance(c, Client) else int(c) for c in exclude}
        found = []
        for window_id in (listed.value if listed is not None else []):
            if int(window_id) in skip:
                continue
            client = Client(self, int(window_id))
            try:
                if ((pid is not None and client.pid != pid)
                        or (title is not None and client.title != title)
                        or (wm_class is not None and wm_class not in (client.wm_class or ()))
                        or (window_type is not None and f"_NET_WM_WINDOW_TYPE_{window_type}"
                            not in client.window_types)
                        or (viewable and not client.is_viewable())):
                    continue
            except xerror.XError:  # it went away while we looked
                continue
            found.append(client)
        return found

    def find_client(self, **filters):
        """The one shown client matching `filters` (see clients), None if there is none.
        More than one is an error, so that a test never picks a window by chance."""
        matches = self.clients(viewable=True, **filters)
        if len(matches) > 1:
            raise AssertionError(f"several windows match {filters}: {matches}")
        return matches[0] if matches else None

    def wait_client(self, timeout=DEFAULT_TIMEOUT, painted=True, working=(), **filters):
        """Waits for find_client(**filters) and, unless painted=False, for its painting.
        With `working` (pids), as long as those processes work (poll_while_working)
        instead, for a window whose making takes a loaded machine long."""
        what = f"a window {filters}"
        if working:
            client = poll_while_working(lambda: self.find_client(**filters), working, what)
        else:
            client = poll(lambda: self.find_client(**filters), timeout, what)
        if painted:
            self.wait_painted(client, timeout, working)
        return client

    def focused_client(self):
        """The client window with the keyboard focus, as the window manager says."""
        active = self.root.get_full_property(self.atom("_NET_ACTIVE_WINDOW"), Xatom.WINDOW)
        if active is None or not len(active.value) or int(active.value[0]) == 0:
            return None
        return Client(self, int(active.value[0]))

    def wait_painted(self, client, timeout=DEFAULT_TIMEOUT, working=()):
        """Waits until the client's area shows a picture that holds still and is not one flat
        colour. Before its first paint a window shows one flat colour: its background or,
        when it has none (as Qt's windows), the desktop it covers. A window that really
        paints one flat colour never counts as painted: pass painted=False for it.
        With `working` (pids), as long as those processes work (poll_while_working)."""
        previous = []

        def settled():
            shot = self.screenshot(*client.geometry())
            same = bool(previous) and previous[0].rect == shot.rect and previous[0].rgb == shot.rgb
            previous[:] = [shot]
            return same and len(shot.colours(limit=2)) >= 2
        if working:
            poll_while_working(settled, working, f"{client} to be painted")
        else:
            poll(settled, timeout, f"{client} to be painted")

    def send_wm_message(self, window_id, message, data):
        """Sends a client message about a window to the root, as pagers and taskbars do."""
        event = protocol.event.ClientMessage(
            window=self.display.create_resource_object("window", window_id),
            client_type=self.atom(message), data=(32, (list(data) + [0] * 5)[:5]))
        self.root.send_event(event, event_mask=X.SubstructureRedirectMask
                             | X.SubstructureNotifyMask)
        self.display.sync()

    def window_manager_round_trip(self):
        """Returns once the window manager has handled every request sent before (it handles
        them in order): it answers a request about an unmapped probe window. For telling
        that a request was ignored from one not handled yet."""
        probe = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        extents = self.atom("_NET_FRAME_EXTENTS")
        try:
            self.send_wm_message(probe.id, "_NET_REQUEST_FRAME_EXTENTS", [])
            poll(lambda: probe.get_full_property(extents, Xatom.CARDINAL) is not None,
                 self.timeout, "the window manager to answer")
        finally:
            probe.destroy()
            self.display.sync()

    # --- accessibility --------------------------------------------------------------

    def accessible_tree(self, pid):
        """The accessibility tree (AT-SPI) of the program with process id `pid`, as a list of
        Accessible in depth-first order: the application, then each of its top-level windows
        followed by what it holds. Empty while the program has not registered (yet), or when
        it was started without ACCESSIBILITY_ENV."""
        answer = self._ask_reader({"pid": pid})
        return [Accessible(role, name, Rect(*rect) if rect is not None else None,
                           frozenset(states), text, depth, tuple(actions))
                for role, name, rect, states, text, depth, actions in answer]

    def accessible_action(self, pid, role, name, action="Press"):
        """Does an accessible action, as a screen reader user does, on the one object of the
        program's tree with that role and name (an error when there is not exactly one).
        `action` is the action's name, or its index, which a reader may ask for whatever
        the program names there. Returns whether the program says it did it, or None when
        the program did not answer within 8 s: one that runs a modal dialog inside the
        action answers only once the dialog is closed."""
        return self._ask_reader({"pid": pid, "act": action, "role": role, "name": name})["done"]

    def accessible_call(self, pid, role, name, interface, call, *args):
        """Calls a method of an AT-SPI interface of the one object of the program's tree with
        that role and name, as a screen reader does: ('EditableText', 'setTextContents',
        text), ('Component', 'grabFocus'). Returns what the call returned (None when the
        program did not answer within 8 s)."""
        return self._ask_reader({"pid": pid, "role": role, "name": name, "interface": interface,
                                 "call": call, "args": list(args)})["done"]

    def accessible_events(self, pid):
        """The events (AccessibleEvent) heard from the program since the previous call, in
        the order they came. The reader hears events from its start; a program learns only
        a moment later that someone listens, so start the reader (start_accessibility_reader)
        before launching a program whose every event counts."""
        return [AccessibleEvent(*event) for event in self._ask_reader({"pid": pid,
                                                                       "events": True})]

    def accessible_round_trip(self, pid):
        """Returns once the program has answered one accessibility call from its event loop,
        so it has most probably handled the input it had been sent before."""
        self._ask_reader({"pid": pid, "ping": True})

    def start_accessibility_reader(self, event_types=_ACCESSIBLE_EVENT_TYPES):
        """Starts the accessibility reader now, listening for events of `event_types` (such
        as 'object:state-changed:showing'), if it is not running; it keeps listening for
        those when it has to start again."""
        if self._reader is not None and tuple(event_types) != self._reader_events:
            raise RuntimeError(f"the accessibility reader listens for {self._reader_events}")
        self._reader_events = tuple(event_types)
        self._accessibility_reader()

    def _ask_reader(self, request):
        reader = self._accessibility_reader()
        try:
            reader.stdin.write(json.dumps(request) + "\n")
            reader.stdin.flush()
        except BrokenPipeError:
            pass  # reported below
        answer = self._reader_line(reader)
        if isinstance(answer, dict) and "error" in answer:
            raise RuntimeError(f"accessibility request {request} failed: {answer['error']}")
        return answer

    def _reader_line(self, reader):
        ready = select.select([reader.stdout], [], [], self.timeout)[0]
        line = reader.stdout.readline() if ready else ""
        if not line:
            # A late answer would be taken for the next request's: start afresh next time.
            self.scaffold.remove_server(reader)
            _stop(reader)
            reader.stdin.close()
            reader.stdout.close()
            self._reader = None
            raise RuntimeError("the accessibility reader did not answer (are python3-pyatspi "
                               "and at-spi2-core installed?):\n"
                               f"{self._read_log('accessibility-reader')}")
        return json.loads(line)

    def _accessibility_reader(self):
        if self._reader is None:
            with open(self._log("accessibility-reader"), "ab") as log:
                reader = subprocess.Popen(
                    [sys.executable, "-c", _ACCESSIBILITY_READER_SCRIPT,
                     json.dumps(self._reader_events)], env=self.env,
                    stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log, text=True,
                    start_new_session=True, preexec_fn=_end_with_parent)
            self._reader = reader
            self.scaffold.add_server("accessibility-reader", reader)
            self._reader_line(reader)  # it listens for events once it says so
        return self._reader

    # --- the screen -----------------------------------------------------------------

    def screenshot(self, x=0, y=0, width=None, height=None):
        """What the screen shows in the rectangle (clipped to the screen; the whole screen
        by default), read from the root window: exactly what a user would see."""
        right = self.size[0] if width is None else min(x + width, self.size[0])
        bottom = self.size[1] if height is None else min(y + height, self.size[1])
        x, y = max(x, 0), max(y, 0)
        width, height = right - x, bottom - y
        if width <= 0 or height <= 0:
            raise ValueError("the rectangle lies outside the screen")
        data = self.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF).data
        if len(data) != width * height * 4:
            raise RuntimeError(f"unexpected image layout: {len(data)} bytes for {width}x{height}")
        rgb = bytearray(width * height * 3)
        if self.display.display.info.image_byte_order == X.LSBFirst:
            rgb[0::3], rgb[1::3], rgb[2::3] = data[2::4], data[1::4], data[0::4]
        else:
            rgb[0::3], rgb[1::3], rgb[2::3] = data[1::4], data[2::4], data[3::4]
        return Screenshot(x, y, width, height, rgb)

    def wait_screen(self, condition, rect=None, timeout=DEFAULT_TIMEOUT, what="the screen"):
        """Takes screenshots (of `rect`, default the whole screen) until condition(shot) is
        true, and returns that screenshot: for checking what a program draws in reply."""
        found = []

        def check():
            shot = self.screenshot(*(rect or ()))
            if condition(shot):
                found.append(shot)
                return True
            return False
        poll(check, timeout, what)
        return found[0]

    def save_screenshot(self, path):
        self.screenshot().save_png(path)

    # --- input, through xdotool (XTEST: the server sees a real device) ---------------

    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True,
                       stdin=subprocess.DEVNULL, timeout=self.timeout)
        self.display.sync()

    def move(self, x, y):
        self.xdotool("mousemove", x, y)

    def press(self, x, y, button=1):
        """Moves to (x, y) and presses the button without releasing it."""
        self.xdotool("mousemove", x, y, "mousedown", button)

    def release(self, x, y, button=1):
        """Moves to (x, y) and releases the button."""
        self.xdotool("mousemove", x, y, "mouseup", button)

    def click(self, x, y, button=1):
        self.xdotool("mousemove", x, y, "click", button)

    def double_click(self, x, y, button=1):
        # 50 ms between the clicks: well inside any toolkit's double-click interval.
        self.xdotool("mousemove", x, y, "click", "--repeat", 2, "--delay", 50, button)

    def drag(self, start, end, button=1, steps=10):
        """Presses at start, moves to end in even steps, releases there."""
        (x0, y0), (x1, y1) = start, end
        args = ["mousemove", x0, y0, "mousedown", button]
        for i in range(1, steps + 1):
            args += ["mousemove", x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps]
        self.xdotool(*args, "mouseup", button)

    def pointer(self):
        reply = self.root.query_pointer()
        return (reply.root_x, reply.root_y)

    def type_text(self, text, delay_ms=20):
        """Types text into whatever has the keyboard focus."""
        self.xdotool("type", "--delay", delay_ms, "--", text)

    def set_clipboard(self, text):
        """Puts text on the clipboard, as a program that copied it does (xclip serves it until
        something else takes the clipboard), so that ctrl+v pastes it: much faster than
        typing long texts."""
        clipboard = self.atom("CLIPBOARD")

        def owner():
            window = self.display.get_selection_owner(clipboard)
            return getattr(window, "id", window)
        before = owner()
        path = os.path.join(self.work_dir, "clipboard.txt")
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)
        proc = self.scaffold.spawn("xclip", ["xclip", "-selection", "clipboard", "-quiet", "-i",
                                             path], self.env)

        def taken():
            if proc.poll() is not None:
                raise RuntimeError(f"xclip ended:\n{self._read_log('xclip')}")
            now = owner()
            return now != X.NONE and now != before
        poll(taken, self.timeout, "xclip to own the clipboard")

    def clipboard_text(self):
        """What the clipboard's owner gives as UTF-8 text, as a program pasting it gets it."""
        run = subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=self.env,
                             stdin=subprocess.DEVNULL, capture_output=True, timeout=self.timeout)
        return run.stdout.decode("utf-8", errors="replace") if run.returncode == 0 else None

    def key(self, *keys):
        """Presses and releases keys by keysym name: key('Tab'), key('ctrl+a', 'BackSpace')."""
        self.xdotool("key", "--", *keys)
