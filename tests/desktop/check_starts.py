"""Starts a kestrovel binary in a real X server, waits for its window and closes it:
exits 0 when the window showed and closing it ended the program normally."""

import sys

from desktop_sessions import XSession


def main(binary):
    with XSession() as x:
        program = x.start(binary)
        try:
            window = x.wait_for_window("Kestrovel")[0]
            x.run("wmctrl", "-i", "-c", hex(window))
            status = program.wait(timeout=10)
        finally:
            if program.poll() is None:
                program.kill()
        print("%s showed its window and ended with status %d" % (binary, status))
        return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
