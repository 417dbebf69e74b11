"""Runs one desktop test module (or class) and turns its outcome into CTest's terms: 0 when
everything passed, 77 (CTest's skip) when every test was skipped for a missing tool, 1 on a
failure. With KESTROVEL_REQUIRE_ALL_TESTS=1 a missing tool is a failure instead.

usage: run.py MODULE[.CLASS]
"""

import importlib
import os
import sys
import unittest

SKIPPED = 77


def main(name):
    try:
        importlib.import_module(name.split(".")[0])
    except ModuleNotFoundError as missing:
        print("skipped: needs the Python module %s" % missing.name)
        return 1 if os.environ.get("KESTROVEL_REQUIRE_ALL_TESTS") == "1" else SKIPPED
    result = unittest.main(module=None, argv=["run.py", "-v", name], exit=False).result
    if not result.wasSuccessful():
        return 1
    # A class whose session cannot start is one skip, with no test run.
    if result.skipped and len(result.skipped) >= result.testsRun:
        for _, reason in result.skipped:
            print("skipped:", reason)
        return SKIPPED
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
