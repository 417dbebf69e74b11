"""Starts a kestrovel binary in a real X server, waits for its window and closes it:
exits 0 when the window showed and closing it ended the program normally, 77 (a skip) when
a tool it needs is missing."""

import os
import sys

from desktop_sessions import MissingTool, XSession


def main(binary):
    try:
        session = XSession().__enter__()
    except MissingTool as missing:
        print("skipped:", missing)
        return 1 if os.environ.get("KESTROVEL_REQUIRE_ALL_TESTS") == "1" else 77
    try:
        program = session.start(binary)
        try:
            window = session.wait_for_window("Kestrovel")[0]
            session.run("wmctrl", "-i", "-c", hex(window))
            status = program.wait(timeout=10)
        finally:
            if program.poll() is None:
                program.kill()
    finally:
        session.__exit__(None, None, None)
    print("%s showed its window and ended with status %d" % (binary, status))
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
