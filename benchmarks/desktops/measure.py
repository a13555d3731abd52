#!/usr/bin/python3
"""Start-up and footprint of the calculator on each desktop and path, paired against X11
with openbox in the same run, beside a peer: a bare Qt window measured the same way.

An openbox session stays up beside one desktop session at a time (desktop_session.py:
mutter, KWin, sway, weston nested in a private Xvfb; xfwm4 on one). Each round launches
the calculator once on openbox and once on the desktop, on each path the desktop has: a
Wayland desktop as a user's session starts it (Qt's Wayland plugin) and with
QT_QPA_PLATFORM=xcb (XWayland), and the peer likewise: the start-up benchmark's floor
(benchmarks/startup/floor.cpp), a bare frameless Qt 6 Widgets window of the calculator's
size with as many labels, fields and boxes, given the environment the calculator gives
itself (the platform, and no OpenGL). What the peer's figures share with the calculator's
is the desktop's; the calculator's own cost is the ratio of the two. For each launch:

  first paint   time from exec until the window shows whole on the screen (its close
                square and panel), polled from the screen
  RSS           VmRSS one idle second after the first paint
  Mesa          whether Mesa's driver (libLLVM, swrast_dri) is mapped then

It prints medians per desktop and path and the median of the per-round ratios against
openbox. The machine may be shared and noisy: only ratios from one run mean anything.

    /usr/bin/python3 benchmarks/desktops/measure.py --build build [--rounds 5]
        [--desktops mutter kwin sway weston xfwm4]

(the peer is build/benchmarks/startup/charge_startup_floor: configured with benchmarks on,
`cmake --build build --target charge_startup_floor`).

A benchmark to run by hand, never a timed test.
"""

import argparse
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPOSITORY = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(REPOSITORY, "tests", "x11"))

from desktop_session import DesktopUnavailable, desktop_session  # noqa: E402
from test_wayland import window_origin  # noqa: E402
from xsession import poll  # noqa: E402

MESA = ("libLLVM", "swrast_dri", "libEGL_mesa")
# The peer's window: its size, and the colour of its background (Qt's window colour).
PEER_SIZE = (707, 369)
PEER_FACE = bytes((239, 239, 239))
# What the calculator sets for itself before Qt starts, given to the peer: in a Wayland
# session Qt's Wayland plugin; no GL integration on X11, no title bars (drawn through EGL)
# on Wayland.
PEER_ENV = {"QT_XCB_GL_INTEGRATION": "none", "QT_WAYLAND_DISABLE_WINDOWDECORATION": "1"}


def peer_origin(shot):
    """Where the peer's window is, once it shows whole: its top and bottom rows, which hold
    no control, of the background colour across its width; else None."""
    width, height = PEER_SIZE
    row = shot.rect.width * 3
    run = PEER_FACE * width
    for y in range(shot.rect.height - height + 1):
        line = shot.rgb[y * row:(y + 1) * row]
        start = line.find(run)
        while start >= 0:
            if start % 3 == 0:
                x = start // 3
                bottom = (y + height - 1) * row + start
                edges = (x == 0 or line[start - 3:start] != PEER_FACE) and \
                    line[start + width * 3:start + width * 3 + 3] != PEER_FACE
                if edges and shot.rgb[bottom:bottom + width * 3] == run:
                    return (shot.rect.x + x, shot.rect.y + y)
            start = line.find(run, start + 1)
    return None


def launch_once(session, argv, env, origin=window_origin):
    session.park_pointer()
    start = time.monotonic()
    app = session.launch(argv, env=env)
    try:
        def shown():
            if not app.running():
                raise RuntimeError(f"the program ended:\n{app.output()[-2000:]}")
            return origin(session.screenshot())
        poll(shown, 60, "the window painted")
        painted = time.monotonic() - start
        time.sleep(1)
        rss = int(app.status("VmRSS").split()[0]) / 1024
        with open(f"/proc/{app.pid}/maps") as maps:
            mapped = maps.read()
        mesa = any(name in mapped for name in MESA)
    finally:
        app.stop()
        session.park_pointer()
    return painted * 1000, rss, mesa


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--peer", help="the peer's executable (default: the build's "
                        "benchmarks/startup/charge_startup_floor)")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--desktops", nargs="+",
                        default=["mutter", "kwin", "sway", "weston", "xfwm4"])
    args = parser.parse_args()
    exe = os.path.abspath(os.path.join(args.build, "charge"))
    peer = os.path.abspath(args.peer or os.path.join(args.build, "benchmarks", "startup",
                                                     "charge_startup_floor"))
    if not os.access(peer, os.X_OK):
        parser.error(f"no peer at {peer}: build the target charge_startup_floor")
    rows = []
    with desktop_session("openbox") as openbox:
        for name in args.desktops:
            try:
                desktop = desktop_session(name).start()
            except DesktopUnavailable as error:
                print(f"{name}: cannot start here: {error}", file=sys.stderr)
                continue
            try:
                # The platform the calculator chooses itself, chosen for the peer.
                paths = {"Wayland plugin": ({}, {"QT_QPA_PLATFORM": "wayland"}),
                         "XWayland": ({"QT_QPA_PLATFORM": "xcb"}, {"QT_QPA_PLATFORM": "xcb"})}
                if not desktop.wayland:
                    paths = {"X11": ({}, {"QT_QPA_PLATFORM": "xcb"})}
                for path, (env, peer_env) in paths.items():
                    rounds = []
                    for _ in range(args.rounds):
                        peer_env = {**PEER_ENV, **peer_env}
                        rounds.append({
                            "program": (launch_once(openbox, [exe], {}),
                                        launch_once(desktop, [exe], env)),
                            "peer": (launch_once(openbox, [peer], {**PEER_ENV,
                                                                   "QT_QPA_PLATFORM": "xcb"},
                                                 peer_origin),
                                     launch_once(desktop, [peer], peer_env, peer_origin))})
                    rows.append((name, path, rounds))
            finally:
                desktop.close()

    print("first paint in ms and RSS in MiB on the desktop, and as a ratio to openbox in the "
          "same round; program/peer: the calculator's figure over the peer's")
    print(f"{'desktop':8} {'path':15} {'paint':>6} {'x ob':>5} {'peer':>6} {'x ob':>5} "
          f"{'p/peer':>6} {'RSS':>6} {'x ob':>5} {'peer':>6} {'x ob':>5} {'p/peer':>6}  Mesa")
    for name, path, rounds in rows:
        def med(who, key, ratio=False):
            if ratio:
                return statistics.median(r[who][1][key] / r[who][0][key] for r in rounds)
            return statistics.median(r[who][1][key] for r in rounds)

        def own(key):
            return statistics.median(r["program"][1][key] / r["peer"][1][key] for r in rounds)
        mesa = "loaded" if any(r[w][1][2] for r in rounds for w in r) else "no"
        print(f"{name:8} {path:15} {med('program', 0):6.0f} {med('program', 0, True):5.2f} "
              f"{med('peer', 0):6.0f} {med('peer', 0, True):5.2f} {own(0):6.2f} "
              f"{med('program', 1):6.1f} {med('program', 1, True):5.2f} "
              f"{med('peer', 1):6.1f} {med('peer', 1, True):5.2f} {own(1):6.2f}  {mesa}")


if __name__ == "__main__":
    main()
