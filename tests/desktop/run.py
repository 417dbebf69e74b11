"""Runs one desktop test module (or class, or test) and turns its outcome into CTest's terms:
0 when everything passed, 77 (CTest's skip) when every test was skipped for a missing tool,
1 on a failure. With KESTROVEL_REQUIRE_ALL_TESTS=1 a test skipped for a missing tool is a
failure instead: this is the one place of the Python tests that says so.

usage: run.py MODULE[.CLASS[.TEST]]
"""

import importlib
import os
import sys
import unittest

from desktop.base import MissingTool

SKIPPED = 77


def skipped(reasons):
    for reason in reasons:
        print("skipped:", reason)
    return 1 if os.environ.get("KESTROVEL_REQUIRE_ALL_TESTS") == "1" else SKIPPED


def main(name):
    try:
        importlib.import_module(name.split(".")[0])
    except ModuleNotFoundError as missing:
        return skipped([str(MissingTool("the Python module " + missing.name))])
    result = unittest.main(module=None, argv=["run.py", "-v", name], exit=False).result
    if not result.wasSuccessful():
        return 1
    missing = [reason for _, reason in result.skipped if reason.startswith(MissingTool.PREFIX)]
    if missing and os.environ.get("KESTROVEL_REQUIRE_ALL_TESTS") == "1":
        return skipped(missing)
    # A class whose session cannot start is one skip, with no test run.
    if missing and len(result.skipped) >= result.testsRun:
        return skipped(missing)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
