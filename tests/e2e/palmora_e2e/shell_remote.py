"""Input and screenshots for a headless GNOME Shell, through its own D-Bus services: a remote
desktop session of Mutter's (org.gnome.Mutter.RemoteDesktop, as remote-desktop servers use it)
for the pointer and the keyboard, and the Shell's screenshot service (org.gnome.Shell.Screenshot,
which answers only the names of GNOME's own screenshot tools: this process owns one of them on
the desktop's private bus). A session belongs to the connection that made it, so one process
holds it for the whole run.

Run by palmora_e2e.panels_wayland as a Child, with the same commands as
palmora_e2e.virtual_input (move, press, release, wheel, key, sync) plus

    screenshot PATH CURSOR    the whole screen into PATH (CURSOR 1: with the pointer drawn)
    keysym KEYSYM             presses and releases an X keysym (0xff1b Escape)

Each command is answered "ok" (or "error: ..."), and "ready" is printed once the session runs.
A session's pointer moves by steps only: the first `move` pushes it into the bottom right corner
(the top left one is the shell's hot corner, which opens the overview), and each one after steps
from where the last one left it.

    python3 -m palmora_e2e.shell_remote --address BUS --width 1280 --height 800
"""

import argparse
import sys

import dbus

from .util import serve_commands

REMOTE_DESKTOP = "org.gnome.Mutter.RemoteDesktop"
REMOTE_DESKTOP_PATH = "/org/gnome/Mutter/RemoteDesktop"
SESSION = "org.gnome.Mutter.RemoteDesktop.Session"
SCREENSHOT = "org.gnome.Shell.Screenshot"
SCREENSHOT_PATH = "/org/gnome/Shell/Screenshot"
# The screenshot service serves these callers only.
SCREENSHOT_CALLER = "org.gnome.Screenshot"
FAR = 100000.0
AXIS_VERTICAL = 0
PRESSED = True


class ShellRemote:
    def __init__(self, address, width, height):
        self.corner = (width - 1, height - 1)
        self.pointer = None
        self.bus = dbus.bus.BusConnection(address)
        self.bus.request_name(SCREENSHOT_CALLER, dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
        manager = self.bus.get_object(REMOTE_DESKTOP, REMOTE_DESKTOP_PATH)
        path = manager.CreateSession(dbus_interface=REMOTE_DESKTOP)
        self.session = dbus.Interface(self.bus.get_object(REMOTE_DESKTOP, path), SESSION)
        self.session.Start()
        self.screenshots = dbus.Interface(self.bus.get_object(SCREENSHOT, SCREENSHOT_PATH),
                                          SCREENSHOT)

    def handle(self, words):
        command, args = words[0], words[1:]
        session = self.session
        if command == "move":
            if self.pointer is None:
                session.NotifyPointerMotionRelative(FAR, FAR)
                self.pointer = self.corner
            x, y = int(args[0]), int(args[1])
            session.NotifyPointerMotionRelative(float(x - self.pointer[0]),
                                                float(y - self.pointer[1]))
            self.pointer = (x, y)
        elif command in ("press", "release"):
            session.NotifyPointerButton(int(args[0]), command == "press")
        elif command == "wheel":
            session.NotifyPointerAxisDiscrete(AXIS_VERTICAL, int(args[0]))
        elif command == "keysym":
            keysym = int(args[0], 0)
            session.NotifyKeyboardKeysym(keysym, PRESSED)
            session.NotifyKeyboardKeysym(keysym, not PRESSED)
        elif command == "key":
            session.NotifyKeyboardKeycode(int(args[0]), PRESSED)
            session.NotifyKeyboardKeycode(int(args[0]), not PRESSED)
        elif command == "screenshot":
            done, _ = self.screenshots.Screenshot(args[1] == "1", False, args[0])
            if not done:
                raise RuntimeError(f"the Shell took no screenshot into {args[0]}")
        elif command != "sync":
            raise ValueError(f"unknown command {command!r}")


def main(argv=None):
    parser = argparse.ArgumentParser(prog="python3 -m palmora_e2e.shell_remote")
    parser.add_argument("--address", required=True, help="the desktop's session bus")
    parser.add_argument("--width", type=int, required=True, help="the screen's width")
    parser.add_argument("--height", type=int, required=True, help="the screen's height")
    args = parser.parse_args(argv)
    try:
        remote = ShellRemote(args.address, args.width, args.height)
    except dbus.exceptions.DBusException as error:
        print(f"shell remote: {error}", file=sys.stderr)
        return 1
    return serve_commands(remote.handle, (dbus.exceptions.DBusException, RuntimeError,
                                          ValueError, IndexError))


if __name__ == "__main__":
    sys.exit(main())
