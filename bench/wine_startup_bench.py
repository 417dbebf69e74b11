#!/usr/bin/env python3
"""The Windows build under Wine: the size of kestrovel.exe against a bare Qt window built the
same way (static, stripped), and the time from starting each under Wine to its first painted
frame, alternating runs in one Wine prefix under Xvfb with openbox. Prints a Markdown table.

usage: wine_startup_bench.py KESTROVEL_EXE KESTROVEL_FIRST_FRAME_EXE BARE_WINDOW_EXE [RUNS]
"""

import os
import statistics
import subprocess
import sys
import time

from harness.wine import WineSession  # tests/, on PYTHONPATH


def one_run(session, exe):
    start = time.perf_counter()
    process = subprocess.Popen(["wine", exe], env=session.env, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    lines = [process.stdout.readline() for _ in ("mapped", "first frame")]
    elapsed = time.perf_counter() - start
    process.wait()
    process.stdout.close()
    if [line.strip() for line in lines] != [b"mapped", b"first frame"]:
        raise RuntimeError("%s did not report its map and its first frame" % exe)
    return elapsed * 1000


def main():
    shipped, kestrovel, bare = sys.argv[1:4]
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 15
    times = {kestrovel: [], bare: []}
    with WineSession() as session:
        for exe in times:  # Wine's own start-up and the page cache, once
            one_run(session, exe)
        for _ in range(runs):
            for exe in times:
                times[exe].append(one_run(session, exe))
    k_time, b_time = statistics.median(times[kestrovel]), statistics.median(times[bare])
    k_size, b_size = os.path.getsize(shipped), os.path.getsize(bare)
    print("| under Wine (median of %d) | file size | start-up to first frame |" % runs)
    print("|---|---|---|")
    print("| kestrovel.exe | %.1f MiB | %.0f ms |" % (k_size / 2**20, k_time))
    print("| bare Qt 6 Widgets window, built the same way | %.1f MiB | %.0f ms |"
          % (b_size / 2**20, b_time))
    print("| kestrovel / bare window | %.2f x | %.2f x |" % (k_size / b_size, k_time / b_time))


if __name__ == "__main__":
    main()
