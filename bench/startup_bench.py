#!/usr/bin/env python3
"""Start-up benchmark: time from exec to the window's map (as the program sees it, its first
exposure) and to its first painted frame, and peak resident memory, at that frame and once
what follows it is done (two seconds on), and the instructions executed to the first frame
(counted by Valgrind's callgrind, which a busy machine does not move), of the real window against
a Qt 6 Widgets window of the same size showing one label and a bare one, and of the real
window in a session without a D-Bus session bus; and the peak memory of the real window over
the one with a label at the screen scales 1, 1.5 and 2; alternating runs under Xvfb with a
window manager. Prints small Markdown tables of medians, and the program file's size.

usage: startup_bench.py KESTROVEL_FIRST_FRAME BARE_WINDOW_FIRST_FRAME PROGRAM_FILE [RUNS]
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

from harness.x11 import XSession  # tests/, on PYTHONPATH

SETTLED_MS = 2000
SCALES = ("1.5", "2")  # beside 1, Qt's own scale factor, as a high-DPI desktop sets it


def probe_env(x, without_bus, linger_ms, scale=None):
    env = dict(x.env, KESTROVEL_PROBE_LINGER_MS=str(linger_ms))
    if without_bus:
        del env["DBUS_SESSION_BUS_ADDRESS"]
    if scale:
        env["QT_SCALE_FACTOR"] = scale
    return env


def one_run(x, command, without_bus, scale=None, linger_ms=0):
    env = probe_env(x, without_bus, linger_ms, scale)
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    mapped = process.stdout.readline()
    to_map = time.perf_counter() - start
    painted = process.stdout.readline()
    to_frame = time.perf_counter() - start
    _, status, usage = os.wait4(process.pid, 0)
    process.stdout.close()
    if mapped.strip() != b"mapped" or painted.strip() != b"first frame" or status != 0:
        raise RuntimeError("%s did not report its map and its first frame" % command)
    return to_map * 1000, to_frame * 1000, usage.ru_maxrss / 1024  # ms, ms, MiB


def instructions(x, command, without_bus, scale=None):
    """Instructions the program executes to its first frame, from callgrind's summary."""
    env = probe_env(x, without_bus, 0)
    with tempfile.TemporaryDirectory() as folder:
        counts = os.path.join(folder, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + counts] +
                       command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       check=True, timeout=600)
        with open(counts) as summary:
            for line in summary:
                if line.startswith("summary:"):
                    return int(line.split()[1])
    raise RuntimeError("callgrind counted nothing for %s" % command)


def main():
    kestrovel, bare, program_file = sys.argv[1:4]
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 15
    commands = {"kestrovel": ([kestrovel], False),
                "bare window with one label": ([bare, "label"], False),
                "bare Qt 6 Widgets window": ([bare], False),
                "kestrovel, no session bus": ([kestrovel], True)}
    scaled = {}
    for scale in SCALES:
        scaled["kestrovel at %s" % scale] = ([kestrovel], False, scale)
        scaled["bare window with one label at %s" % scale] = ([bare, "label"], False, scale)
    results = {name: [] for name in list(commands) + list(scaled)}
    with XSession() as x:
        # The desktop's accessibility bus is up, with no screen reader running, as a desktop
        # session has it: the program registers there all the same.
        x.bus.enable_accessibility(False)
        everything = dict(commands, **scaled)
        for command in everything.values():  # warm the page cache and font caches once
            one_run(x, *command)
        counted = {name: instructions(x, *command) for name, command in commands.items()}
        for _ in range(runs):
            for name, command in everything.items():
                map_ms, frame_ms, first_rss = one_run(x, *command)
                _, _, settled_rss = one_run(x, *command, linger_ms=SETTLED_MS)
                results[name].append((map_ms, frame_ms, first_rss, settled_rss))

    def medians(name):
        return [statistics.median(column) for column in zip(*results[name])]

    print("| start-up (median of %d) | to the map | to first frame | peak RSS then | %.0f s on |"
          % (runs, SETTLED_MS / 1000))
    print("|---|---|---|---|---|")
    for name in commands:
        print("| %s | %.1f ms | %.1f ms | %.1f MiB | %.1f MiB |" % ((name,) + tuple(medians(name))))

    def ratio(name, anchor):
        mine, theirs = medians(name), medians(anchor)
        print("| %s | %.2f x | %.2f x | %+.1f MiB | %+.1f MiB |" % (
            "%s / %s" % (name, anchor), mine[0] / theirs[0], mine[1] / theirs[1],
            mine[2] - theirs[2], mine[3] - theirs[3]))

    ratio("kestrovel", "bare window with one label")
    ratio("kestrovel", "bare Qt 6 Widgets window")
    ratio("kestrovel, no session bus", "kestrovel")

    print("\n| instructions to the first frame | count | / bare window with one label |")
    print("|---|---|---|")
    for name in commands:
        print("| %s | %.1f M | %.3f x |" % (name, counted[name] / 1e6,
                                           counted[name] / counted["bare window with one label"]))
    print("\n| peak RSS over the window with one label, at the screen's scale | at the first frame "
          "| %.0f s on |" % (SETTLED_MS / 1000))
    print("|---|---|---|")
    for scale in ("1",) + SCALES:
        mine = medians("kestrovel" if scale == "1" else "kestrovel at %s" % scale)
        theirs = medians("bare window with one label" if scale == "1"
                         else "bare window with one label at %s" % scale)
        print("| %s | %+.2f MiB | %+.2f MiB |" % (scale, mine[2] - theirs[2], mine[3] - theirs[3]))
    print("\nprogram file: %.0f KiB" % (os.path.getsize(program_file) / 1024))


if __name__ == "__main__":
    main()
