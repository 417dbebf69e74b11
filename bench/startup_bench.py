#!/usr/bin/env python3
"""Start-up benchmark: time from exec to the first painted frame, and peak RSS, of the real
window against a bare Qt 6 Widgets window, and of the real window in a session without a
D-Bus session bus, alternating runs under Xvfb with a window manager. Prints a small Markdown
table of medians.

usage: startup_bench.py KESTROVEL_FIRST_FRAME BARE_WINDOW_FIRST_FRAME [RUNS]
"""

import os
import statistics
import subprocess
import sys
import time

from harness.x11 import XSession  # tests/, on PYTHONPATH


def one_run(x, command, without_bus):
    env = dict(x.env)
    if without_bus:
        del env["DBUS_SESSION_BUS_ADDRESS"]
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    line = process.stdout.readline()
    elapsed = time.perf_counter() - start
    _, status, usage = os.wait4(process.pid, 0)
    process.stdout.close()
    if line.strip() != b"first frame" or status != 0:
        raise RuntimeError("%s did not report its first frame" % command)
    return elapsed * 1000, usage.ru_maxrss / 1024  # ms, MiB


def main():
    kestrovel, bare = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    commands = {"kestrovel": ([kestrovel], False),
                "bare Qt 6 Widgets window": ([bare], False),
                "bare window with one label": ([bare, "label"], False),
                "kestrovel, no session bus": ([kestrovel], True)}
    results = {name: [] for name in commands}
    with XSession() as x:
        # The desktop's accessibility bus is up, with no screen reader running, as a desktop
        # session has it: the program registers there all the same.
        x.bus.enable_accessibility(False)
        for command in commands.values():  # warm the page cache and font caches once
            one_run(x, *command)
        for _ in range(runs):
            for name, command in commands.items():
                results[name].append(one_run(x, *command))

    def medians(name):
        times, rss = zip(*results[name])
        return statistics.median(times), statistics.median(rss)

    print("| start-up to first frame (median of %d) | time | peak RSS |" % runs)
    print("|---|---|---|")
    for name in commands:
        print("| %s | %.1f ms | %.1f MiB |" % ((name,) + medians(name)))
    k_time, k_rss = medians("kestrovel")
    b_time, b_rss = medians("bare Qt 6 Widgets window")
    print("| kestrovel / bare window | %.2f x | %+.1f MiB |" % (k_time / b_time, k_rss - b_rss))
    n_time, n_rss = medians("kestrovel, no session bus")
    print("| no session bus / with one | %.2f x | %+.1f MiB |" % (n_time / k_time, n_rss - k_rss))


if __name__ == "__main__":
    main()
