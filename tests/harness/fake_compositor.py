"""A Wayland socket that misbehaves as a broken or hostile compositor does, for the program's
question about the outputs (runtime/qt/desktop/wayland_outputs.h): it speaks just enough of
the Wayland wire protocol to answer that question, or stops answering part way.

The wire format: each message is its object's id and a word holding its size (high half)
and opcode (low half), then its arguments, each 32 bits; a string is its length with the
terminating zero, then its bytes padded to a multiple of four."""

import os
import socket
import struct
import threading

DISPLAY_ID = 1  # wl_display, the one object every connection starts with

# What the compositor does: accept and never answer; answer the first round trip (the
# globals) and no other; or answer everything.
SILENT, ANSWERS_ONCE, ANSWERS = "silent", "answers once", "answers"


def message(object_id, opcode, *words):
    body = b"".join(words)
    return struct.pack("=II", object_id, (8 + len(body)) << 16 | opcode) + body


def uint(value):
    return struct.pack("=I", value)


def string(text):
    data = text.encode() + b"\0"
    return uint(len(data)) + data + b"\0" * (-len(data) % 4)


def read_string(body, at):
    length, = struct.unpack_from("=I", body, at)
    text = body[at + 4:at + 4 + length - 1].decode()
    return text, at + 4 + (length + 3) // 4 * 4


class FakeCompositor:
    """Listens on `name` in `folder` (as WAYLAND_DISPLAY and XDG_RUNTIME_DIR name it) and
    behaves as `mode` says, offering `globals`: (interface, version) pairs. An output it
    offers has a current mode of `pixels` and a size in the layout of `layout`."""

    def __init__(self, folder, name, mode, globals_=(), pixels=(2048, 1536),
                 layout=(1024, 768)):
        self.mode = mode
        self.globals = list(globals_)
        self.pixels = pixels
        self.layout = layout
        self.listener = socket.socket(socket.AF_UNIX)
        self.listener.bind(os.path.join(folder, name))
        self.listener.listen()
        self.connections = []
        threading.Thread(target=self.serve, daemon=True).start()

    def close(self):
        self.listener.close()
        for connection in self.connections:
            connection.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def serve(self):
        while True:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            self.connections.append(connection)
            threading.Thread(target=self.converse, args=(connection,), daemon=True).start()

    def converse(self, connection):
        pending = b""
        kinds = {}  # object id: interface, as the client bound or made it
        round_trips = 0
        try:
            while True:
                data = connection.recv(4096)
                if not data:
                    return
                pending += data
                while len(pending) >= 8:
                    object_id, word = struct.unpack_from("=II", pending)
                    size, opcode = word >> 16, word & 0xFFFF
                    if len(pending) < size:
                        break
                    body, pending = pending[8:size], pending[size:]
                    if self.mode == SILENT:
                        continue
                    if self.mode == ANSWERS_ONCE and round_trips >= 1:
                        continue
                    round_trips += self.answer(connection, kinds, object_id, opcode, body)
        except OSError:
            return

    def answer(self, connection, kinds, object_id, opcode, body):
        """Answers one request; 1 where it ended a round trip, else 0."""
        kind = "wl_display" if object_id == DISPLAY_ID else kinds.get(object_id)
        if kind == "wl_display" and opcode == 1:  # get_registry
            registry, = struct.unpack("=I", body)
            kinds[registry] = "wl_registry"
            for name, (interface, version) in enumerate(self.globals, 1):
                connection.sendall(message(registry, 0, uint(name), string(interface),
                                           uint(version)))
        elif kind == "wl_display" and opcode == 0:  # sync
            callback, = struct.unpack("=I", body)
            connection.sendall(message(callback, 0, uint(0)))
            return 1
        elif kind == "wl_registry" and opcode == 0:  # bind
            interface, at = read_string(body, 4)  # after the global's name
            _, new_id = struct.unpack_from("=II", body, at)
            kinds[new_id] = interface
            if interface == "wl_output":
                width, height = self.pixels
                connection.sendall(message(new_id, 1, uint(1), uint(width), uint(height),
                                           uint(60000)))  # mode: the current one
        elif kind == "zxdg_output_manager_v1" and opcode == 1:  # get_xdg_output
            new_id, _ = struct.unpack("=II", body)
            kinds[new_id] = "zxdg_output_v1"
            width, height = self.layout
            connection.sendall(message(new_id, 1, uint(width), uint(height)))  # logical_size
        return 0
