"""sway's own account of its windows, and its commands, over its IPC socket (the i3 protocol:
a magic, a length and a type, then JSON), as its status bars and swaymsg talk to it."""

import json
import socket
import struct

MAGIC = b"i3-ipc"
HEADER = struct.Struct("=II")  # the payload's length and the message's type, native order
RUN_COMMAND = 0
GET_TREE = 4


class SwayIpc:
    def __init__(self, path):
        self.path = path

    def ask(self, kind, payload=""):
        body = payload.encode()
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as connection:
            connection.settimeout(10.0)
            connection.connect(self.path)
            connection.sendall(MAGIC + HEADER.pack(len(body), kind) + body)
            length, _ = HEADER.unpack(self.receive(connection, len(MAGIC) + HEADER.size)[
                len(MAGIC):])
            return json.loads(self.receive(connection, length))

    @staticmethod
    def receive(connection, size):
        data = b""
        while len(data) < size:
            chunk = connection.recv(size - len(data))
            if not chunk:
                raise ConnectionError("sway closed its IPC socket mid-reply")
            data += chunk
        return data

    def command(self, text):
        """Runs sway commands, as a key bound to them does; fails naming any it refused."""
        refused = [reply.get("error", "refused") for reply in self.ask(RUN_COMMAND, text)
                   if not reply["success"]]
        if refused:
            raise RuntimeError("sway refused %r: %s" % (text, "; ".join(refused)))

    def windows(self):
        """Every window sway holds (the tree's leaves, tiled and floating), as it describes
        each: its pid, rect, whether it has the focus, its type ("con" tiled, "floating_con")
        and its fullscreen_mode, among others."""
        found = []

        def walk(node):
            children = node.get("nodes", []) + node.get("floating_nodes", [])
            if node.get("pid") and not children:
                found.append(node)
            for child in children:
                walk(child)

        walk(self.ask(GET_TREE))
        return found

    def window_of(self, pid):
        """sway's account of the window of process `pid`; None where it holds none."""
        return next((node for node in self.windows() if node["pid"] == pid), None)
