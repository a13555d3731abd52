#!/usr/bin/python3
"""Start-up, footprint and idle cost of the calculator against a bare Qt 6 Widgets floor.

On a private X session (Xvfb, openbox, a session bus) the calculator and the floor
program are launched alternately, one at a time.

Start-up rounds (--rounds), for each launch:

  first paint      time from exec until the window is on screen and painted: a few pixels
                   inside the panel, polled straight from the screen, no longer show the
                   desktop colour
  CPU to paint     CPU time the process (all its threads) had used at that moment
  faults to paint  minor page faults of the process by then: on some virtual machines each
                   costs tens of microseconds, so fresh memory touched weighs on start-up
  RSS, anon        VmRSS and RssAnon one idle second after the first paint

Idle rounds (--idle-rounds), for each launch, once the window has been left alone for a
while (--settle seconds after the first paint: the text fields' caret blinks for ten
seconds after the last key or click), three cases one after the other, each over --idle
seconds:

  pointer over     the pointer resting on the window's panel
  pointer away     the pointer resting on the desktop, away from the window
  minimised        the window minimised through the window manager

and in each case:

  wake-ups         context switches (voluntary and not) per second, summed over all
                   threads, and per thread
  CPU              CPU use in % of one core

It prints the medians for both programs, for start-up the median of the per-round ratios
(program / floor), and whether each goal holds: start-up against the floor, idle in
absolute figures (the floor's idle figures are there to compare, with no goal). The
machine may be shared and noisy: only ratios from one run mean anything, absolute
start-up figures do not carry from one run to another. Wake-up counts and CPU time are
hurt least by noise.

    /usr/bin/python3 benchmarks/startup/measure.py --build build [--rounds 15] [--idle-rounds 3]

This is a benchmark to run by hand, never a timed test. Its exit status is 1 when a goal
is missed, so a script can tell without parsing the table.
"""

import argparse
import collections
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
PANEL_POINT = (60, 250)  # where the pointer rests over either window
AWAY_POINT = (4, 4)  # on the desktop, far from either window
DESKTOP = (0, 96, 128)
LAUNCH_TIMEOUT = 30.0
NS_PER_TICK = 1e9 / os.sysconf("SC_CLK_TCK")

# (key, heading, unit, goal as the highest allowed ratio program / floor, or None)
METRICS = (
    ("paint_ms", "first paint", "ms", 1.00),
    ("cpu_paint_ms", "CPU until painted", "ms", 1.00),
    ("cpu_paint_ticks_ms", "  same from /proc/pid/stat", "ms", None),
    ("faults_paint", "page faults until painted", "", None),
    ("rss_mib", "RSS after 1 s idle", "MiB", None),
    ("anon_mib", "RssAnon after 1 s idle", "MiB", 1.25),
)

# (key, heading) of the idle cases, in the order they are measured
IDLE_CASES = (
    ("over", "pointer resting over the window"),
    ("away", "pointer resting away from the window"),
    ("minimised", "window minimised"),
)
# (key, heading, unit, goal as the highest allowed figure for the program)
IDLE_METRICS = (
    ("wakeups_per_s", "wake-ups", "/s", 1.0),
    ("cpu_pct", "CPU", "% core", 0.05),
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


def _stat_fields(pid):
    with open(f"/proc/{pid}/stat") as f:
        # fields[0] is the state, field 3 of proc(5); field n is fields[n - 3].
        return f.read().rsplit(")", 1)[1].split()


def cpu_ticks_ns(pid):
    """utime + stime of the whole process (ended threads included), in ns; its
    resolution is one clock tick (10 ms at 100 Hz)."""
    fields = _stat_fields(pid)
    return (int(fields[11]) + int(fields[12])) * NS_PER_TICK


def minor_faults(pid):
    """Minor page faults of the whole process so far (field 10, minflt)."""
    return int(_stat_fields(pid)[7])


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


def threads(pid):
    """{tid: (name, context switches, CPU ns)} of the live threads."""
    found = {}
    for tid in _tasks(pid):
        base = f"/proc/{pid}/task/{tid}"
        try:
            with open(f"{base}/comm") as f:
                name = f.read().strip()
            switches = sum(status_fields(f"{base}/status", ("voluntary_ctxt_switches",
                                                            "nonvoluntary_ctxt_switches")).values())
            with open(f"{base}/schedstat") as f:
                cpu = int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            continue  # the thread ended meanwhile
        found[tid] = (name, switches, cpu)
    return found


def idle_sample(pid, seconds):
    """Wake-ups a second and CPU in % of a core over `seconds`, in all and per thread name
    (a thread that started meanwhile counts from zero)."""
    before, t_before = threads(pid), time.monotonic()
    time.sleep(seconds)
    after, t_after = threads(pid), time.monotonic()
    elapsed = t_after - t_before
    per_thread = collections.Counter()
    cpu_ns = 0
    for tid, (name, switches, cpu) in after.items():
        _, switches_before, cpu_before = before.get(tid, (name, 0, 0))
        per_thread[name] += (switches - switches_before) / elapsed
        cpu_ns += cpu - cpu_before
    return {"wakeups_per_s": sum(per_thread.values()),
            "cpu_pct": cpu_ns / 1e9 / elapsed * 100,
            "threads": dict(per_thread)}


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
    def __init__(self, session, probes, desktop, exe, poll_interval):
        self.session, self.probes, self.desktop = session, probes, desktop
        self.exe, self.poll_interval = exe, poll_interval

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
        faults = minor_faults(pid)

        time.sleep(max(0.0, painted_at + 1.0 - time.monotonic()))
        rss_kib, anon_kib = memory_kib(pid)

        if not program.running():
            raise RuntimeError(f"{self.exe} ended while measured:\n{program.output()}")
        return {
            "paint_ms": (painted_at - started) * 1e3,
            # How late the paint may have been seen: the gap between the last poll that
            # still showed the desktop and the first that did not.
            "paint_uncertainty_ms": (painted_at - last_desktop_at) * 1e3,
            "cpu_paint_ms": cpu / 1e6,
            "cpu_paint_ticks_ms": cpu_ticks / 1e6,
            "faults_paint": faults,
            "rss_mib": rss_kib / 1024,
            "anon_mib": anon_kib / 1024,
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


class IdleLaunch:
    """One launch left alone: the three idle cases, one after the other."""

    def __init__(self, session, exe, settle_seconds, idle_seconds):
        self.session, self.exe = session, exe
        self.settle_seconds, self.idle_seconds = settle_seconds, idle_seconds

    def run(self):
        program = self.session.launch([self.exe])
        try:
            window = program.wait_window()
            painted_at = time.monotonic()
            origin = window.geometry()
            self.session.move(origin.x + PANEL_POINT[0], origin.y + PANEL_POINT[1])
            time.sleep(max(0.0, painted_at + self.settle_seconds - time.monotonic()))
            found = {"over": idle_sample(program.pid, self.idle_seconds)}

            self.session.move(*AWAY_POINT)
            time.sleep(1.0)
            found["away"] = idle_sample(program.pid, self.idle_seconds)

            window.iconify()
            poll(window.is_iconic, what=f"{self.exe} minimised")
            time.sleep(1.0)
            found["minimised"] = idle_sample(program.pid, self.idle_seconds)
            if not program.running():
                raise RuntimeError(f"{self.exe} ended while measured:\n{program.output()}")
            return found
        finally:
            program.stop()


# --- report --------------------------------------------------------------------------

def median_ratio(program_runs, floor_runs, key):
    ratios = [p[key] / f[key] for p, f in zip(program_runs, floor_runs) if f[key] > 0]
    return statistics.median(ratios) if ratios else float("nan")


def median(runs, key):
    return statistics.median(r[key] for r in runs)


def report(program_runs, floor_runs, args):
    print(f"\nStart-up: {len(program_runs)} rounds, launches alternating (order swapped every "
          f"round)")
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
        label = f"{heading} ({unit})" if unit else heading
        print(f"{label:32} {median(program_runs, key):10.2f} "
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


def report_idle(program_runs, floor_runs, args):
    if not program_runs:
        return False
    print(f"\nIdle: {len(program_runs)} launches of each, alternating; each case over "
          f"{args.idle:g} s, the first from {args.settle:g} s after the first paint")
    print(f"\n{'case / metric':40} {'program':>10} {'floor':>10}  goal (program)")
    failed = False
    for case, heading in IDLE_CASES:
        print(heading)
        for key, metric, unit, goal in IDLE_METRICS:
            value = statistics.median(r[case][key] for r in program_runs)
            floor = statistics.median(r[case][key] for r in floor_runs)
            held = value <= goal
            failed |= not held
            print(f"  {metric + ' (' + unit + ')':38} {value:10.3f} {floor:10.3f}  "
                  f"<= {goal:g}  {'pass' if held else 'FAIL'}")
        for name, runs in (("program", program_runs), ("floor", floor_runs)):
            names = sorted({n for r in runs for n in r[case]["threads"]})
            per_thread = ", ".join(
                f"{n} {statistics.median(r[case]['threads'].get(n, 0.0) for r in runs):.2f}"
                for n in names)
            print(f"    wake-ups by thread, {name}: {per_thread}")
    print("wake-ups: context switches of all threads a second (/proc/<pid>/task/*/status); "
          "figures are medians over the launches.")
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
    parser.add_argument("--idle-rounds", type=int, default=3,
                        help="launches of each program left alone for the idle cases "
                             "(default 3; 0 leaves them out)")
    parser.add_argument("--settle", type=float, default=12.0,
                        help="seconds from the first paint until the first idle case "
                             "(default 12: the caret blinks for 10 s after the last input)")
    parser.add_argument("--idle", type=float, default=5.0,
                        help="seconds over which each idle case is taken (default 5)")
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
        programs = (("program", args.program), ("floor", args.floor))
        launches = {name: Launch(session, probes, desktop, exe, args.interval / 1e3)
                    for name, exe in programs}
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

        idle_launches = {name: IdleLaunch(session, exe, args.settle, args.idle)
                         for name, exe in programs}
        idle_runs = {"program": [], "floor": []}
        for round_number in range(args.idle_rounds):
            order = ("program", "floor") if round_number % 2 == 0 else ("floor", "program")
            for name in order:
                result = idle_launches[name].run()
                idle_runs[name].append(result)
                wait_for_desktop(probes, desktop)
                if args.verbose:
                    print(f"idle {round_number + 1} {name:7} " + " ".join(
                        f"{case}={result[case]['wakeups_per_s']:.2f}/s,"
                        f"{result[case]['cpu_pct']:.3f}%" for case, _ in IDLE_CASES), flush=True)
            if not args.verbose:
                print(f"idle round {round_number + 1}/{args.idle_rounds}", file=sys.stderr,
                      flush=True)
    failed = report(runs["program"], runs["floor"], args)
    failed |= report_idle(idle_runs["program"], idle_runs["floor"], args)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
