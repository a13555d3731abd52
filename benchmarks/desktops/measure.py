#!/usr/bin/python3
"""Start-up and footprint of the calculator on each desktop and path, paired against X11
with openbox in the same run.

An openbox session stays up beside one desktop session at a time (desktop_session.py:
mutter, KWin, sway, weston nested in a private Xvfb; xfwm4 on one). Each round launches
the calculator once on openbox and once on the desktop, on each path the desktop has: a
Wayland desktop as a user's session starts it (Qt's Wayland plugin) and with
QT_QPA_PLATFORM=xcb (XWayland). For each launch:

  first paint   time from exec until the window shows whole on the screen (its close
                square and panel), polled from the screen
  RSS           VmRSS one idle second after the first paint
  Mesa          whether Mesa's driver (libLLVM, swrast_dri) is mapped then

It prints medians per desktop and path and the median of the per-round ratios against
openbox. The machine may be shared and noisy: only ratios from one run mean anything.

    /usr/bin/python3 benchmarks/desktops/measure.py --build build [--rounds 5]
        [--desktops mutter kwin sway weston xfwm4]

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


def launch_once(session, exe, env):
    session.park_pointer()
    start = time.monotonic()
    app = session.launch([exe], env=env)
    try:
        def shown():
            if not app.running():
                raise RuntimeError(f"the program ended:\n{app.output()[-2000:]}")
            return window_origin(session.screenshot())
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
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--desktops", nargs="+",
                        default=["mutter", "kwin", "sway", "weston", "xfwm4"])
    args = parser.parse_args()
    exe = os.path.abspath(os.path.join(args.build, "charge"))
    rows = []
    with desktop_session("openbox") as openbox:
        for name in args.desktops:
            try:
                desktop = desktop_session(name).start()
            except DesktopUnavailable as error:
                print(f"{name}: cannot start here: {error}", file=sys.stderr)
                continue
            try:
                paths = {"Wayland plugin": {}, "XWayland": {"QT_QPA_PLATFORM": "xcb"}}
                if not desktop.wayland:
                    paths = {"X11": {}}
                for path, env in paths.items():
                    pairs = []
                    for _ in range(args.rounds):
                        pairs.append((launch_once(openbox, exe, {}),
                                      launch_once(desktop, exe, env)))
                    rows.append((name, path, pairs))
            finally:
                desktop.close()

    print(f"{'desktop':8} {'path':15} {'paint ms':>9} {'openbox':>8} {'ratio':>6} "
          f"{'RSS MiB':>8} {'openbox':>8} {'ratio':>6}  Mesa")
    for name, path, pairs in rows:
        paint = statistics.median(d[0] for _, d in pairs)
        paint_x = statistics.median(o[0] for o, _ in pairs)
        paint_ratio = statistics.median(d[0] / o[0] for o, d in pairs)
        rss = statistics.median(d[1] for _, d in pairs)
        rss_x = statistics.median(o[1] for o, _ in pairs)
        rss_ratio = statistics.median(d[1] / o[1] for o, d in pairs)
        mesa = "loaded" if any(d[2] for _, d in pairs) else "no"
        print(f"{name:8} {path:15} {paint:9.0f} {paint_x:8.0f} {paint_ratio:6.2f} "
              f"{rss:8.1f} {rss_x:8.1f} {rss_ratio:6.2f}  {mesa}")


if __name__ == "__main__":
    main()
