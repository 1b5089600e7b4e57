"""A pointer and a keyboard for a wlroots compositor that has no input devices (sway on its
headless backend): a Wayland client that makes one virtual pointer (zwlr_virtual_pointer_v1) and
one virtual keyboard (zwp_virtual_keyboard_v1), as remote-input tools do, and holds them while
it runs. The seat then has both, as a desktop's has, so that its clients (waybar, XWayland) get
pointer events and keyboard focus. It speaks the Wayland wire protocol itself: Debian has no tool
that holds such devices.

Run by palmora_e2e.panels_wayland as a Child; reads one command a line on standard input:

    move X Y          the pointer to (X, Y) of the output layout
    press BUTTON      a Linux button code: 272 left, 273 right, 274 middle
    release BUTTON
    wheel STEPS       STEPS notches, down positive as Wayland counts them
    key CODE          presses and releases a Linux key code (1 Escape)
    sync              nothing more

Each command is answered "ok" once the compositor has handled it (or "error: ..."), and "ready"
is printed once both devices exist.

    python3 -m palmora_e2e.virtual_input --display /path/to/wayland-1 --width 1280 --height 800
"""

import argparse
import os
import socket
import struct
import sys
import time

from .util import serve_commands

POINTER_MANAGER = "zwlr_virtual_pointer_manager_v1"
KEYBOARD_MANAGER = "zwp_virtual_keyboard_manager_v1"
SEAT = "wl_seat"
# Requests by opcode, in each interface's order.
DISPLAY_SYNC, DISPLAY_GET_REGISTRY = 0, 1
REGISTRY_BIND = 0
CREATE_VIRTUAL_POINTER = 0
CREATE_VIRTUAL_KEYBOARD = 0
POINTER_MOTION_ABSOLUTE, POINTER_BUTTON, POINTER_FRAME = 1, 2, 4
POINTER_AXIS_SOURCE, POINTER_AXIS_DISCRETE = 5, 7
KEYBOARD_KEYMAP, KEYBOARD_KEY = 0, 1
# Events by opcode.
DISPLAY_ERROR = 0
REGISTRY_GLOBAL = 0
CALLBACK_DONE = 0

AXIS_VERTICAL = 0
AXIS_SOURCE_WHEEL = 0
# What one notch of a wheel scrolls, as libinput reports it.
NOTCH = 15.0
PRESSED, RELEASED = 1, 0
KEYMAP_FORMAT_XKB_V1 = 1
# A US keyboard, from the system's XKB rules, which the compositor resolves.
KEYMAP = """xkb_keymap {
    xkb_keycodes { include "evdev+aliases(qwerty)" };
    xkb_types { include "complete" };
    xkb_compat { include "complete" };
    xkb_symbols { include "pc+us+inet(evdev)" };
};
"""


def _uint(value):
    return struct.pack("<I", value & 0xFFFFFFFF)


def _int(value):
    return struct.pack("<i", value)


def _fixed(value):
    return _int(int(round(value * 256)))


def _string(text):
    data = text.encode() + b"\0"
    return _uint(len(data)) + data + b"\0" * (-len(data) % 4)


class WaylandError(RuntimeError):
    pass


class Connection:
    """The few requests and events this client needs, over the compositor's socket."""

    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.next_id = 2  # 1 is wl_display
        self.buffer = b""

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, obj, opcode, payload=b"", fds=()):
        message = _uint(obj) + _uint(((8 + len(payload)) << 16) | opcode) + payload
        if fds:
            socket.send_fds(self.sock, [message], list(fds))
        else:
            self.sock.sendall(message)

    def events(self):
        """Reads the events that have come, as (object, opcode, payload)."""
        chunk = self.sock.recv(65536)
        if not chunk:
            raise WaylandError("the compositor closed the connection")
        self.buffer += chunk
        while len(self.buffer) >= 8:
            obj, word = struct.unpack_from("<II", self.buffer)
            size = word >> 16
            if len(self.buffer) < size:
                break
            payload, self.buffer = self.buffer[8:size], self.buffer[size:]
            if obj == 1 and word & 0xFFFF == DISPLAY_ERROR:
                _, code, length = struct.unpack_from("<III", payload)
                message = payload[12:12 + length - 1].decode(errors="replace")
                raise WaylandError(f"protocol error {code}: {message}")
            yield obj, word & 0xFFFF, payload

    def roundtrip(self, on_event=lambda obj, opcode, payload: None):
        """Sends wl_display.sync and hands every event to `on_event` until its answer comes."""
        callback = self.new_id()
        self.send(1, DISPLAY_SYNC, _uint(callback))
        while True:
            for obj, opcode, payload in self.events():
                if obj == callback and opcode == CALLBACK_DONE:
                    return
                on_event(obj, opcode, payload)

    def globals(self):
        """The registry's id and {interface: (name, version)} of the compositor's globals."""
        registry = self.new_id()
        self.send(1, DISPLAY_GET_REGISTRY, _uint(registry))
        found = {}

        def on_global(obj, opcode, payload):
            if obj != registry or opcode != REGISTRY_GLOBAL:
                return
            name, length = struct.unpack_from("<II", payload)
            interface = payload[8:8 + length - 1].decode()
            version, = struct.unpack_from("<I", payload, 8 + length + (-length % 4))
            found.setdefault(interface, (name, version))
        self.roundtrip(on_global)
        return registry, found

    def bind(self, registry, found, interface, version=1):
        if interface not in found:
            raise WaylandError(f"the compositor offers no {interface}")
        obj = self.new_id()
        self.send(registry, REGISTRY_BIND,
                  _uint(found[interface][0]) + _string(interface) + _uint(version) + _uint(obj))
        return obj


class VirtualInput:
    def __init__(self, path, width, height):
        self.wl = Connection(path)
        self.width, self.height = width, height
        self.start = time.monotonic()
        registry, found = self.wl.globals()
        seat = self.wl.bind(registry, found, SEAT)
        pointers = self.wl.bind(registry, found, POINTER_MANAGER)
        keyboards = self.wl.bind(registry, found, KEYBOARD_MANAGER)
        self.pointer = self.wl.new_id()
        self.wl.send(pointers, CREATE_VIRTUAL_POINTER, _uint(seat) + _uint(self.pointer))
        self.keyboard = self.wl.new_id()
        self.wl.send(keyboards, CREATE_VIRTUAL_KEYBOARD, _uint(seat) + _uint(self.keyboard))
        keymap = KEYMAP.encode() + b"\0"
        fd = os.memfd_create("keymap")
        try:
            os.write(fd, keymap)
            self.wl.send(self.keyboard, KEYBOARD_KEYMAP,
                         _uint(KEYMAP_FORMAT_XKB_V1) + _uint(len(keymap)), fds=[fd])
        finally:
            os.close(fd)
        self.wl.roundtrip()

    def _time(self):
        return int((time.monotonic() - self.start) * 1000)

    def _pointer(self, opcode, payload=b""):
        self.wl.send(self.pointer, opcode, payload)

    def move(self, x, y):
        self._pointer(POINTER_MOTION_ABSOLUTE, _uint(self._time()) + _uint(x) + _uint(y)
                      + _uint(self.width) + _uint(self.height))
        self._pointer(POINTER_FRAME)

    def button(self, code, state):
        self._pointer(POINTER_BUTTON, _uint(self._time()) + _uint(code) + _uint(state))
        self._pointer(POINTER_FRAME)

    def wheel(self, steps):
        self._pointer(POINTER_AXIS_SOURCE, _uint(AXIS_SOURCE_WHEEL))
        self._pointer(POINTER_AXIS_DISCRETE, _uint(self._time()) + _uint(AXIS_VERTICAL)
                      + _fixed(steps * NOTCH) + _int(steps))
        self._pointer(POINTER_FRAME)

    def key(self, code):
        for state in (PRESSED, RELEASED):
            self.wl.send(self.keyboard, KEYBOARD_KEY,
                         _uint(self._time()) + _uint(code) + _uint(state))

    def handle(self, words):
        command, args = words[0], [int(word) for word in words[1:]]
        if command == "move":
            self.move(*args)
        elif command in ("press", "release"):
            self.button(args[0], PRESSED if command == "press" else RELEASED)
        elif command == "wheel":
            self.wheel(args[0])
        elif command == "key":
            self.key(args[0])
        elif command != "sync":
            raise ValueError(f"unknown command {command!r}")
        self.wl.roundtrip()


def main(argv=None):
    parser = argparse.ArgumentParser(prog="python3 -m palmora_e2e.virtual_input")
    parser.add_argument("--display", required=True, help="the compositor's socket, a full path")
    parser.add_argument("--width", type=int, required=True, help="the output layout's width")
    parser.add_argument("--height", type=int, required=True, help="the output layout's height")
    args = parser.parse_args(argv)
    try:
        devices = VirtualInput(os.path.abspath(args.display), args.width, args.height)
        return serve_commands(devices.handle)
    except (OSError, WaylandError) as error:
        print(f"virtual input: {error}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
