#!/usr/bin/python3
"""Start-up and footprint of the calculator against a bare Qt 6 Widgets floor.

On a private X session (Xvfb, openbox, a session bus) the calculator and the floor
program are launched alternately, one at a time, for a number of rounds. For each launch:

  first paint      time from exec until the window is on screen and painted: a few pixels
                   inside the panel, polled straight from the screen, no longer show the
                   desktop colour
  CPU to paint     CPU time the process (all its threads) had used at that moment
  RSS, anon        VmRSS and RssAnon one idle second after the first paint
  idle CPU         CPU use over a few idle seconds, in % of one core
  wake-ups         context switches (voluntary and not) per second over those seconds,
                   summed over all threads

It prints the medians for both programs, the median of the per-round ratios (program /
floor) and whether each goal holds. The machine may be shared and noisy: only ratios from
one run mean anything, absolute figures do not carry from one run to another.

    /usr/bin/python3 benchmarks/startup/measure.py --build build-bench [--rounds 15]

This is a benchmark to run by hand, never a timed test. Its exit status is 1 when a goal
is missed, so a script can tell without parsing the table.
"""

import argparse
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPOSITORY = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(REPOSITORY, "tests", "x11"))

from Xlib import X  # noqa: E402
from xsession import XSession, poll  # noqa: E402

WINDOW_ORIGIN = (238, 299)  # where both programs place their window
# Inside the calculator's panel and clear of its labels and fields; in the floor's window
# these show its plain background.
PROBES = ((100, 150), (60, 250))
DESKTOP = (0, 96, 128)
LAUNCH_TIMEOUT = 30.0
NS_PER_TICK = 1e9 / os.sysconf("SC_CLK_TCK")

# (key, heading, unit, goal as the highest allowed ratio or None)
METRICS = (
    ("paint_ms", "first paint", "ms", 1.10),
    ("cpu_paint_ms", "CPU until painted", "ms", 1.10),
    ("cpu_paint_ticks_ms", "  same from /proc/pid/stat", "ms", None),
    ("rss_mib", "RSS after 1 s idle", "MiB", None),
    ("anon_mib", "RssAnon after 1 s idle", "MiB", 1.25),
    ("idle_cpu_pct", "idle CPU", "% core", 1.10),
    ("wakeups_per_s", "wake-ups", "/s", None),
)


# --- what /proc says about a process ---------------------------------------------------

def _tasks(pid):
    try:
        return os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        return []


def cpu_ns(pid):
    """CPU time of all live threads, in ns, from the scheduler's own account
    (schedstat): exact, where /proc/pid/stat counts in clock ticks."""
    total = 0
    for tid in _tasks(pid):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass  # the thread ended meanwhile
    return total


def cpu_ticks_ns(pid):
    """utime + stime of the whole process (ended threads included), in ns; its
    resolution is one clock tick (10 ms at 100 Hz)."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # fields[0] is the state (field 3); utime and stime are fields 14 and 15.
    return (int(fields[11]) + int(fields[12])) * NS_PER_TICK


def status_fields(path, names):
    found = {}
    with open(path) as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in names:
                found[key] = int(value.split()[0])
    return found


def memory_kib(pid):
    fields = status_fields(f"/proc/{pid}/status", ("VmRSS", "RssAnon"))
    return fields["VmRSS"], fields["RssAnon"]


def context_switches(pid):
    total = 0
    for tid in _tasks(pid):
        try:
            fields = status_fields(f"/proc/{pid}/task/{tid}/status",
                                   ("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches"))
        except (FileNotFoundError, ProcessLookupError):
            continue
        total += sum(fields.values())
    return total


# --- the screen ----------------------------------------------------------------------

class Probes:
    """A few screen pixels, read as the X server holds them (one 1x1 GetImage each)."""

    def __init__(self, session):
        self.root = session.root
        self.display = session.display
        self.points = [(WINDOW_ORIGIN[0] + x, WINDOW_ORIGIN[1] + y) for x, y in PROBES]

    def read(self):
        return tuple(bytes(self.root.get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF).data[:3])
                     for x, y in self.points)


def wait_for_desktop(probes, desktop, timeout=10.0):
    poll(lambda: probes.read() == desktop, timeout, "the desktop to show again")


# --- one launch ----------------------------------------------------------------------

class Launch:
    def __init__(self, session, probes, desktop, exe, poll_interval, idle_seconds):
        self.session, self.probes, self.desktop = session, probes, desktop
        self.exe, self.poll_interval, self.idle_seconds = exe, poll_interval, idle_seconds

    def run(self):
        program = self.session.launch([self.exe])
        # Popen returns once exec has succeeded: the clock starts at exec.
        started = time.monotonic()
        try:
            return self._measure(program, started)
        finally:
            program.stop()

    def _measure(self, program, started):
        pid = program.pid
        painted_at, first_seen, last_desktop_at = self._watch(program, started)
        cpu = cpu_ns(pid)
        cpu_ticks = cpu_ticks_ns(pid)

        time.sleep(max(0.0, painted_at + 1.0 - time.monotonic()))
        rss_kib, anon_kib = memory_kib(pid)

        cpu_before, switches_before, t_before = cpu_ns(pid), context_switches(pid), time.monotonic()
        time.sleep(self.idle_seconds)
        cpu_after, switches_after, t_after = cpu_ns(pid), context_switches(pid), time.monotonic()
        idle = t_after - t_before

        if not program.running():
            raise RuntimeError(f"{self.exe} ended while measured:\n{program.output()}")
        return {
            "paint_ms": (painted_at - started) * 1e3,
            # How late the paint may have been seen: the gap between the last poll that
            # still showed the desktop and the first that did not.
            "paint_uncertainty_ms": (painted_at - last_desktop_at) * 1e3,
            "cpu_paint_ms": cpu / 1e6,
            "cpu_paint_ticks_ms": cpu_ticks / 1e6,
            "rss_mib": rss_kib / 1024,
            "anon_mib": anon_kib / 1024,
            "idle_cpu_pct": (cpu_after - cpu_before) / 1e9 / idle * 100,
            "wakeups_per_s": (switches_after - switches_before) / idle,
            # A first colour unlike the settled one would mean something other than the
            # window's own painting (a frame, a background) was taken for it.
            "first_colour_settled": first_seen == self.probes.read(),
        }

    def _watch(self, program, started):
        last_desktop_at = started
        next_poll = started
        while True:
            now = time.monotonic()
            seen = self.probes.read()
            if all(s != d for s, d in zip(seen, self.desktop)):
                return now, seen, last_desktop_at
            last_desktop_at = now
            if not program.running():
                raise RuntimeError(f"{self.exe} exited with status {program.proc.returncode} "
                                   f"before painting:\n{program.output()}")
            if now - started > LAUNCH_TIMEOUT:
                raise TimeoutError(f"{self.exe} did not paint within {LAUNCH_TIMEOUT:g} s")
            next_poll += self.poll_interval
            delay = next_poll - time.monotonic()
            if delay > 0:
                time.sleep(delay)
            else:
                next_poll = time.monotonic()


# --- report --------------------------------------------------------------------------

def median_ratio(program_runs, floor_runs, key):
    ratios = [p[key] / f[key] for p, f in zip(program_runs, floor_runs) if f[key] > 0]
    return statistics.median(ratios) if ratios else float("nan")


def median(runs, key):
    return statistics.median(r[key] for r in runs)


def report(program_runs, floor_runs, args):
    print(f"\n{len(program_runs)} rounds, launches alternating (order swapped every round); "
          f"idle window {args.idle:g} s")
    print(f"program: {args.program}\nfloor:   {args.floor}\n")
    print(f"{'metric':32} {'program':>10} {'floor':>10} {'ratio':>7}  goal")
    failed = False
    for key, heading, unit, goal in METRICS:
        ratio = median_ratio(program_runs, floor_runs, key)
        verdict = ""
        if goal is not None:
            held = ratio <= goal
            failed |= not held
            verdict = f"<= {goal:.2f}x  {'pass' if held else 'FAIL'}"
        print(f"{heading + ' (' + unit + ')':32} {median(program_runs, key):10.2f} "
              f"{median(floor_runs, key):10.2f} {ratio:6.2f}x  {verdict}")
    intervals = [r["paint_uncertainty_ms"] for r in program_runs + floor_runs]
    print("\nratio: median of the per-round ratios program / floor.")
    print(f"first paint resolution: the screen was polled every {args.interval:g} ms; the paint "
          f"was seen within {statistics.median(intervals):.1f} ms (median, "
          f"max {max(intervals):.1f} ms) of the last poll that showed the desktop.")
    print(f"CPU: from the scheduler's account of each live thread (/proc/<pid>/task/*/schedstat, "
          f"ns); /proc/<pid>/stat counts whole {NS_PER_TICK / 1e6:g} ms ticks.")
    unsettled = sum(not r["first_colour_settled"] for r in program_runs + floor_runs)
    if unsettled:
        print(f"note: in {unsettled} launches the first colour seen at the probes was not the "
              f"final one (something else was drawn there first).")
    return failed


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(REPOSITORY, "build"),
                        help="CMake build directory holding both programs (default: build)")
    parser.add_argument("--program", help="the calculator (default: <build>/charge)")
    parser.add_argument("--floor", help="the floor program "
                        "(default: <build>/benchmarks/startup/charge_startup_floor)")
    parser.add_argument("--rounds", type=int, default=15,
                        help="launches of each program, alternating (default 15)")
    parser.add_argument("--idle", type=float, default=3.0,
                        help="seconds over which idle CPU and wake-ups are taken (default 3)")
    parser.add_argument("--interval", type=float, default=2.0,
                        help="screen poll interval in ms (default 2)")
    parser.add_argument("--verbose", "-v", action="store_true", help="print every launch")
    args = parser.parse_args()
    args.program = args.program or os.path.join(args.build, "charge")
    args.floor = args.floor or os.path.join(args.build, "benchmarks", "startup",
                                            "charge_startup_floor")
    for exe in (args.program, args.floor):
        if not os.access(exe, os.X_OK):
            parser.error(f"{exe} is not an executable; build the targets charge and "
                         "charge_startup_floor, or name the programs with --program/--floor")

    with XSession(background=DESKTOP) as session:
        probes = Probes(session)
        desktop = probes.read()
        launches = {name: Launch(session, probes, desktop, exe, args.interval / 1e3, args.idle)
                    for name, exe in (("program", args.program), ("floor", args.floor))}
        runs = {"program": [], "floor": []}
        # One launch of each, not counted: fills the page cache and the font caches and
        # starts whatever the session bus starts on a first request.
        for launch in launches.values():
            launch.run()
            wait_for_desktop(probes, desktop)
        for round_number in range(args.rounds):
            order = ("program", "floor") if round_number % 2 == 0 else ("floor", "program")
            for name in order:
                result = launches[name].run()
                runs[name].append(result)
                wait_for_desktop(probes, desktop)
                if args.verbose:
                    print(f"round {round_number + 1:2} {name:7} " + " ".join(
                        f"{key}={result[key]:.2f}" for key, *_ in METRICS), flush=True)
            if not args.verbose:
                print(f"round {round_number + 1}/{args.rounds}", file=sys.stderr, flush=True)
    failed = report(runs["program"], runs["floor"], args)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
