#!/usr/bin/env python3
"""Start-up benchmark: time from exec to the first painted frame, and peak RSS, of the real
window against a bare Qt 6 Widgets window, alternating runs under Xvfb with a window
manager. Prints a small Markdown table of medians.

usage: startup_bench.py KESTROVEL_FIRST_FRAME BARE_WINDOW_FIRST_FRAME [RUNS]
"""

import os
import statistics
import subprocess
import sys
import time

from desktop_sessions import XSession  # tools/, on PYTHONPATH


def one_run(x, command):
    start = time.perf_counter()
    process = subprocess.Popen(command, env=x.env, stdout=subprocess.PIPE,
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
    commands = {"kestrovel": [kestrovel], "bare Qt 6 Widgets window": [bare],
                "bare window with one label": [bare, "label"]}
    results = {name: [] for name in commands}
    with XSession() as x:
        for command in commands.values():  # warm the page cache and font caches once
            one_run(x, command)
        for _ in range(runs):
            for name, command in commands.items():
                results[name].append(one_run(x, command))

    def medians(name):
        times, rss = zip(*results[name])
        return statistics.median(times), statistics.median(rss)

    print("| start-up to first frame (median of %d) | time | peak RSS |" % runs)
    print("|---|---|---|")
    for name in commands:
        print("| %s | %.1f ms | %.1f MiB |" % ((name,) + medians(name)))
    k_time, k_rss = medians("kestrovel")
    b_time, b_rss = medians("bare Qt 6 Widgets window")
    print("| kestrovel / bare window | %.2f x (goal <= 1.15) | +%.1f MiB (goal <= 4) |"
          % (k_time / b_time, k_rss - b_rss))


if __name__ == "__main__":
    main()
